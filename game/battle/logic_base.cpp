/*
 * Assembles effect entities from parts. Each creator finds the entity service through the contexts
 * and returns null before creating anything if a needed input is missing, so a refusal leaves no
 * half-built entity behind. Explosions and auras get a Boom component in START with a pooled
 * behaviour, which FireSystem then drives; the floating text has no Boom and stays outside that
 * cycle. TempAsset is the last component added, so the others are already in place when it
 * appears.
 */
#include "game/battle/logic_base.h"

#include <nlohmann/json.hpp>

#include "engine/scene/scene_object.h"
#include "game/battle/entity_service.h"
#include "game/battle/i_boom_logic.h"
#include "game/battle/view_access.h"
#include "game/battle/weapon_logic_util.h"
#include "game/config/table_row.h"
#include "game/entity/contexts.h"
#include "game/profile/temp_tank_data.h"
#include "game/shell/services.h"

using namespace WeaponLogicUtil;

namespace {

// The small fixed rows the effects carry as their ConfigData; they live for the whole run.
const TableRow& AssetRow(const char* asset) {
  // ConfigData stores a pointer to its row, so these rows are static; a local row would dangle
  // once the function returned.
  static const TableRow boxBoom = {{"ExplodeAssetName", "boom_30"}};
  static const TableRow buffers[] = {
      {{"ExplodeAssetName", "buffer_1"}}, {{"ExplodeAssetName", "buffer_2"}},
      {{"ExplodeAssetName", "buffer_3"}}, {{"ExplodeAssetName", "buffer_4"}},
      {{"ExplodeAssetName", "buffer_5"}}, {{"ExplodeAssetName", "buffer_6"}},
  };
  for (const TableRow& row : buffers) {
    // Compares characters, not pointers, so equal text from any literal matches; `asset` must not
    // be null.
    if (row["ExplodeAssetName"].get_ref<const std::string&>() == asset) return row;
  }
  // Any name outside the six aura rows ends here; "boom_30" gets its row this way.
  return boxBoom;
}

// Gives null when the pooled object is not an explosion behaviour, so a wrong class name in a
// table row does not put a foreign type into Boom.
IBoomLogic* SpawnBoomLogic(Services* services, const std::string& name) {
  return dynamic_cast<IBoomLogic*>(SpawnLogic(services, name));
}

EntityService* Entities(Services* services) {
  return services != nullptr ? services->entityService : nullptr;
}

}  // namespace

// The numbers in the asset names do not follow the order of the cases, so a new type needs its own
// pair. Types without an aura fall through to the null pair, and callers must test the asset
// before using either string.
LogicBase::BufferEffectLook LogicBase::BufferEffectLookOf(BufferType type) {
  switch (type) {
    case BufferType::MEDICAL:
      return {"buffer_1", "cureSound"};
    case BufferType::LEVELUP:
      return {"buffer_2", "levelupSound"};
    case BufferType::ATKSPD:
      return {"buffer_5", "levelupSound"};
    case BufferType::ATKRANGE:
      return {"buffer_4", "levelupSound"};
    case BufferType::MUTIWEAPON:
      return {"buffer_3", "levelupSound"};
    case BufferType::SPEED:
      return {"buffer_6", "levelupSound"};
    case BufferType::ATK:
    case BufferType::AIRPLANE:
      break;
  }
  return {nullptr, nullptr};
}

// The other two overloads end up here after choosing a position. The shell must still have its
// ConfigData, because the behaviour, the look and the sound are all read from that row.
GameEntity* LogicBase::CreateBulletBoom(Contexts* contexts, GameEntity* e, engine::Vector2 pos) {
  Services* services = ServicesOf(contexts);
  EntityService* entities = Entities(services);
  if (entities == nullptr || e == nullptr || !e->hasConfigData() ||
      e->configData()->value == nullptr)
    return nullptr;
  const TableRow& row = *e->configData()->value;
  GameEntity* boom = entities->CreateBoomEntity();
  // The explosion points to the same table row as the shell, so the row must outlive both.
  boom->AddConfigData(&row);
  // A shell without AttackProp gives an explosion without one, which also keeps it silent below.
  if (const AttackPropComponent* prop = e->attackProp())
    boom->AddAttackProp(prop->hashCode, prop->attackDist, prop->atk, prop->isPlayer);
  boom->AddPosition(pos);
  boom->AddViewParent(ObjLayer(services));
  boom->AddBoom(AttackState::START,
                SpawnBoomLogic(services, TableRead::Text(row, "BoomLogicName")));
  boom->AddTempAsset(TableRead::Text(row, "ExplodeAssetName"));
  if (e->hasAttackProp() && e->attackProp()->isPlayer) {
    // The sound column is optional; a row without it plays nothing.
    if (auto sound = TableRead::OptionalText(row, "BoomSound")) PlaySound(services, *sound);
  }
  return boom;
}

GameEntity* LogicBase::CreateBulletBoom(Contexts* contexts, GameEntity* e) {
  if (e == nullptr || !e->hasPosition()) return nullptr;
  return CreateBulletBoom(contexts, e, e->position()->value);
}

GameEntity* LogicBase::CreateBulletBoom(Contexts* contexts, GameEntity* e, GameEntity* collision) {
  // The struck entity may be null or have no position; the explosion then appears at the shell.
  if (collision != nullptr && collision->hasPosition())
    return CreateBulletBoom(contexts, e, collision->position()->value);
  return CreateBulletBoom(contexts, e);
}

// Needs only a point, not the crate, so the caller can pass on a position it read earlier. Without
// an AttackProp the explosion carries no attack value.
GameEntity* LogicBase::CreateBoxBoom(Contexts* contexts, engine::Vector2 pos) {
  Services* services = ServicesOf(contexts);
  EntityService* entities = Entities(services);
  if (entities == nullptr) return nullptr;
  GameEntity* boom = entities->CreateBoomEntity();
  boom->AddConfigData(&AssetRow("boom_30"));
  boom->AddPosition(pos);
  boom->AddViewParent(ObjLayer(services));
  boom->AddBoom(AttackState::START, SpawnBoomLogic(services, "BoomLogic1"));
  boom->AddTempAsset("boom_30");
  return boom;
}

// Unlike the crate's explosion it carries no ConfigData; the asset name and behaviour are fixed
// here.
GameEntity* LogicBase::CreateDeadBoom(Contexts* contexts, GameEntity* e) {
  Services* services = ServicesOf(contexts);
  EntityService* entities = Entities(services);
  if (entities == nullptr || e == nullptr || !e->hasPosition()) return nullptr;
  GameEntity* boom = entities->CreateBoomEntity();
  boom->AddPosition(e->position()->value);
  boom->AddViewParent(ObjLayer(services));
  boom->AddBoom(AttackState::START, SpawnBoomLogic(services, "BoomLogic1"));
  boom->AddTempAsset("boom_31");
  return boom;
}

// The damage is read from the owner's record at the moment of impact, not at launch, so an attack
// upgrade gained during the flight counts.
GameEntity* LogicBase::CreateMissileBoom(Contexts* contexts, GameEntity* e,
                                         const std::string& assetName) {
  Services* services = ServicesOf(contexts);
  EntityService* entities = Entities(services);
  if (entities == nullptr || e == nullptr || !e->hasOwner() || !e->hasPosition()) return nullptr;
  GameEntity* owner = e->owner()->gameEntity;
  // A recycled owner has no round record any more: the missile then does no harm.
  if (owner == nullptr || !owner->hasVehiclePlayingData() ||
      owner->vehiclePlayingData()->value == nullptr)
    return nullptr;
  engine::SceneObject* ownerObject = e->owner()->gameObject;
  // Prefers the object recorded in Owner over the owner entity's present view, which is asked only
  // when no object was recorded.
  const int hashCode = ownerObject != nullptr ? ownerObject->instanceId() : ViewIdentity(owner);
  // An Atk of 40 gives an explosion of 120.
  const float atk = 3.0f * static_cast<float>(owner->vehiclePlayingData()->value->Atk);
  GameEntity* boom = entities->CreateBoomEntity();
  boom->AddPosition(e->position()->value);
  // The last argument is the isPlayer flag, which stays false here even when the player called the
  // plane.
  boom->AddAttackProp(hashCode, 10.0f, atk, false);
  boom->AddViewParent(ObjLayer(services));
  boom->AddBoom(AttackState::START, SpawnBoomLogic(services, "BoomLogic2"));
  boom->AddTempAsset(assetName);
  return boom;
}

// Sets no Position, because the effect hangs under the tank's view object; this is why a tank
// without a view gets none.
GameEntity* LogicBase::CreateBufferEffectEntity(Contexts* contexts, GameEntity* e,
                                                BufferType type) {
  Services* services = ServicesOf(contexts);
  EntityService* entities = Entities(services);
  if (entities == nullptr || e == nullptr || !e->hasView()) return nullptr;
  const BufferEffectLook look = BufferEffectLookOf(type);
  // Tested before the sound is played, since the sound is null as well for these types.
  if (look.asset == nullptr) return nullptr;
  PlaySound(services, look.sound);
  GameEntity* effect = entities->CreateBoomEntity();
  effect->AddConfigData(&AssetRow(look.asset));
  effect->AddViewParent(ViewObjectOf(*e));
  effect->AddBoom(AttackState::START, SpawnBoomLogic(services, "BoomLogic1"));
  effect->AddTempAsset(look.asset);
  return effect;
}

GameEntity* LogicBase::CreateFlyScoreEntity(Contexts* contexts, engine::Vector2 pos,
                                            const std::string& info) {
  EntityService* entities = Entities(ServicesOf(contexts));
  if (entities == nullptr) return nullptr;
  // Starts from an empty entity, and the text to show travels in SkinName.
  GameEntity* text = entities->CreateEmptyEntity();
  text->AddSkinName(info);
  text->AddPosition(pos);
  text->AddTempAsset("FlyScore");
  return text;
}
