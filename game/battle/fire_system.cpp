/*
 * Moves firing tanks, missile calls, muzzle flashes, shells and explosions through their attack
 * states and runs down power-up timers, once per frame. A tank's shot creates shell and flash
 * entities, which join their groups once they have a view and are then driven through start,
 * update and over by their own logic objects. Each step copies its group into the shared buffer_
 * before walking it, because the work adds and removes components and so changes group membership.
 * The steps therefore must not be nested.
 */
#include "game/battle/fire_system.h"

#include <string>

#include "engine/core/error.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ecs/group.h"
#include "engine/scene/scene_object.h"
#include "game/battle/entity_service.h"
#include "game/battle/i_boom_logic.h"
#include "game/battle/i_bullet_logic.h"
#include "game/battle/i_pot_logic.h"
#include "game/battle/weapon_logic_util.h"
#include "game/camera/camera_service.h"
#include "game/config/game_config.h"
#include "game/config/table_row.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/profile/temp_tank_data.h"
#include "game/shell/services.h"

using namespace WeaponLogicUtil;

namespace {

// Counts a timed power-up; true when it expired (and was removed) this frame.
template <typename Tool, typename Remove>
bool Expired(Tool* tool, float dt, Remove remove) {
  // A tank without this power-up reports false, so the caller goes on to the next timer.
  if (tool == nullptr) return false;
  tool->time += dt;
  if (tool->time < tool->delay) return false;
  // The component is gone after this call, so tool must not be read again.
  remove();
  return true;
}

// The result is null when the named logic is not of the requested kind. The entity is still
// created, and DriveBehaviours passes over it because its logic is null.
template <typename Logic>
Logic* Spawn(Services* services, const std::string& name) {
  return dynamic_cast<Logic*>(SpawnLogic(services, name));
}

}  // namespace

FireSystem::FireSystem(Contexts* contexts, Services* services)
    : _contexts(contexts), _services(services) {
  engine::ecs::Context& game = contexts->game;
  _fireGroup = game.GetGroup(GameMatcher::AllOf({GameMatcher::Fire(), GameMatcher::View()}));
  _missileFireGroup =
      game.GetGroup(GameMatcher::AllOf({GameMatcher::MissileFire(), GameMatcher::View()}));
  _bulletGroup = game.GetGroup(GameMatcher::AllOf({GameMatcher::Bullet(), GameMatcher::View()}));
  _boomGroup = game.GetGroup(GameMatcher::AllOf({GameMatcher::Boom(), GameMatcher::View()}));
  _potGroup = game.GetGroup(GameMatcher::AllOf({GameMatcher::Pot(), GameMatcher::View()}));
  // Unlike the other groups this one does not ask for a view, so power-ups keep running down on a
  // tank that has none.
  _toolGroup =
      game.GetGroup(GameMatcher::AnyOf({GameMatcher::AtkRangeTool(), GameMatcher::AtkSpeedTool(),
                                        GameMatcher::MutiWeaponTool(), GameMatcher::SpeedTool()}));
}

// Looked up on demand, so the system may be built before the services are registered.
Services* FireSystem::services() {
  if (_services == nullptr) _services = ServicesOf(_contexts);
  return _services;
}

void FireSystem::Execute() {
  // Read once, so all steps of a frame advance by the same time.
  const float dt = engine::Time::Shared().deltaTime();
  ShotCycle(dt);
  MissileCycle(dt);
  DrivePots(dt);
  DriveBullets(dt);
  DriveBooms(dt);
  CountPowerUps(dt);
}

void FireSystem::ShotCycle(float dt) {
  _fireGroup->GetEntities(buffer_);
  for (GameEntity* e : buffer_) {
    if (e->hasDestroyed() || !e->hasFire()) continue;
    FireComponent* fire = e->fire();
    switch (fire->state) {
      case AttackState::START:
        e->ReplaceAnimalName("fire", false);
        fire->state = AttackState::WAIT_SHOOT;
        break;
      case AttackState::WAIT_SHOOT:
        break;  // the view's "shoot" signal moves it on
      case AttackState::SHOOT:
        CreateShot(e);
        // The state moves on even when CreateShot returned early, so a tank that could not fire
        // still waits out its delay instead of trying again each frame.
        fire->state = AttackState::ATTACKING;
        break;
      case AttackState::ATTACKING:
        fire->delay -= dt;
        // Strictly below zero: a delay of 0.5 with frames of 0.25 gives 0.25, 0 and -0.25, so OVER
        // is set on the third frame and Fire is removed on the fourth.
        if (fire->delay < 0.0f) fire->state = AttackState::OVER;
        break;
      case AttackState::OVER:
        e->RemoveFire();
        return;  // the group changed: the others wait for the next frame
    }
  }
}

void FireSystem::MissileCycle(float dt) {
  _missileFireGroup->GetEntities(buffer_);
  for (GameEntity* e : buffer_) {
    if (e->hasDestroyed() || !e->hasMissileFire()) continue;
    MissileFireComponent* call = e->missileFire();
    switch (call->state) {
      case AttackState::START:
        // A missile call has no animation to wait for, so it skips WAIT_SHOOT and calls the plane
        // on the next frame.
        call->state = AttackState::SHOOT;
        break;
      case AttackState::SHOOT:
        CallMissilePlane(e);
        call->state = AttackState::ATTACKING;
        break;
      case AttackState::ATTACKING:
        call->delay -= dt;
        if (call->delay < 0.0f) call->state = AttackState::OVER;
        break;
      case AttackState::OVER:
        e->RemoveMissileFire();
        return;
      case AttackState::WAIT_SHOOT:
        break;
    }
  }
}

// Steps 3 to 5 share one shape: START -> start (then ATTACKING), ATTACKING -> update,
// OVER -> over.
template <typename Comp>
void DriveBehaviours(engine::ecs::Group* group, std::vector<GameEntity*>& buffer,
                     Contexts* contexts, float dt, Comp* (GameEntity::*get)() const) {
  group->GetEntities(buffer);
  for (GameEntity* e : buffer) {
    // Fetched from the entity at its turn rather than when the group was copied, since an earlier
    // entity's logic may have removed the component or marked this entity destroyed.
    Comp* c = (e->*get)();
    if (e->hasDestroyed() || c == nullptr || c->logic == nullptr) continue;
    switch (c->state) {
      case AttackState::START:
        c->logic->start(contexts, e);
        // Fetched again because start may have removed or replaced the component, which would
        // leave c stale. A state that start sets itself is overwritten here.
        if (Comp* after = (e->*get)()) after->state = AttackState::ATTACKING;
        break;
      case AttackState::ATTACKING:
        // The return value is not used. A behaviour ends by setting its state to OVER, and its
        // over step then runs on the next frame.
        c->logic->update(contexts, e, dt);
        break;
      case AttackState::OVER:
        c->logic->over(contexts, e);
        break;
      default:
        break;
    }
  }
}

void FireSystem::DrivePots(float dt) {
  DriveBehaviours(_potGroup, buffer_, _contexts, dt, &GameEntity::pot);
}

void FireSystem::DriveBullets(float dt) {
  DriveBehaviours(_bulletGroup, buffer_, _contexts, dt, &GameEntity::bullet);
}

void FireSystem::DriveBooms(float dt) {
  DriveBehaviours(_boomGroup, buffer_, _contexts, dt, &GameEntity::boom);
}

void FireSystem::CountPowerUps(float dt) {
  _toolGroup->GetEntities(buffer_);
  for (GameEntity* e : buffer_) {
    if (e->hasDestroyed()) continue;
    // An expiry ends this entity's turn, so at most one power-up is removed per entity and frame,
    // and the timers after it do not advance in that frame.
    if (Expired(e->atkSpeedTool(), dt, [e] { e->RemoveAtkSpeedTool(); })) continue;
    if (Expired(e->atkRangeTool(), dt, [e] { e->RemoveAtkRangeTool(); })) continue;
    if (Expired(e->mutiWeaponTool(), dt, [e] { e->RemoveMutiWeaponTool(); })) continue;
    Expired(e->speedTool(), dt, [e] { e->RemoveSpeedTool(); });
  }
}

// Leaves at least one entry in muzzles_, so CreateShot always has a place to fire from. With
// anchors null, A and B, a normal shot uses A alone and a shot with everyMuzzle uses A and B.
void FireSystem::CollectMuzzles(GameEntity* who, bool everyMuzzle) {
  muzzles_.clear();
  if (who->hasFort()) {
    for (engine::SceneObject* anchor : who->fort()->value) {
      if (anchor == nullptr) continue;
      muzzles_.push_back({anchor->position(), anchor->rotation()});
      if (!everyMuzzle) break;
    }
  }
  // A tank whose view has set no muzzle anchors fires from its centre along its turret.
  if (muzzles_.empty()) {
    const engine::Vector2 pos = who->hasPosition() ? who->position()->value : engine::Vector2{};
    // The turret angle is preferred, then the hull angle, then 0 for an entity that has neither.
    const float heading = who->hasBoneAngle() ? who->boneAngle()->value
                          : who->hasAngle()   ? who->angle()->value
                                              : 0.0f;
    muzzles_.push_back({pos, heading});
  }
}

void FireSystem::CreateShot(GameEntity* who) {
  Services* s = services();
  // Missing services or a missing record drop the shot quietly, while an unknown BulletID throws,
  // because it means that the record and the shell table disagree.
  if (s == nullptr || s->entityService == nullptr || s->config == nullptr) return;
  TempTankData* record = who->hasVehiclePlayingData() ? who->vehiclePlayingData()->value : nullptr;
  if (record == nullptr) return;
  const TableRow* row = s->config->bulletDataDict.TryGet(record->BulletID);
  if (row == nullptr)
    throw engine::Error("The shell table has no row " + std::to_string(record->BulletID) +
                        " for a tank's BulletID");

  CollectMuzzles(who, who->hasMutiWeaponTool());
  // Power-ups add to the record's value at the moment of firing and leave the record unchanged: a
  // speed of 10 with an addValue of 3 launches the shell at 13.
  const float speed =
      record->AtkSpd + (who->hasAtkSpeedTool() ? who->atkSpeedTool()->addValue : 0.0f);
  const float range =
      record->AtkRange + (who->hasAtkRangeTool() ? who->atkRangeTool()->addValue : 0.0f);
  const int hashCode = ViewIdentity(who);
  const bool isPlayer = who->isPlayerVehicle();
  const std::string bulletLogic = TableRead::Text(*row, "BulletLogicName");
  const std::string potLogic = TableRead::Text(*row, "PotLogicName");
  const std::string bulletAsset = TableRead::Text(*row, "AssetName");
  const std::string potAsset = TableRead::Text(*row, "PotAssetName");
  const std::optional<std::string> sound = TableRead::OptionalText(*row, "BulletSound");
  engine::SceneObject* layer = ObjLayer(s);

  // Each muzzle gets its own shell, flash and sound, so three muzzles mean three shells with full
  // damage each.
  for (const Muzzle& m : muzzles_) {
    GameEntity* shell = s->entityService->CreateBulletEntity();
    shell->AddConfigData(row);
    // Logic is requested per shell because a behaviour such as BulletLogic3 stores its own launch
    // point and strike lists.
    shell->AddBullet(AttackState::START, Spawn<IBulletLogic>(s, bulletLogic));
    shell->AddViewParent(layer);
    shell->AddPosition(m.position);
    shell->AddAngle(m.heading);
    // Range and damage are fixed at launch, so a power-up that ends later does not shorten the
    // flight of this shell.
    shell->AddAttackProp(hashCode, range, static_cast<float>(record->Atk), isPlayer);
    shell->AddSpeed(speed);
    shell->AddTempAsset(bulletAsset);

    GameEntity* flash = s->entityService->CreatePotEntity();
    flash->AddConfigData(row);
    flash->AddPot(AttackState::START, Spawn<IPotLogic>(s, potLogic));
    flash->AddViewParent(layer);
    flash->AddPosition(m.position);
    flash->AddTempAsset(potAsset);

    if (isPlayer && sound) PlaySound(s, *sound);
  }
}

void FireSystem::CallMissilePlane(GameEntity* e) {
  Services* s = services();
  if (s == nullptr || s->entityService == nullptr || !e->hasPosition()) return;
  const int theta = engine::Random::Shared().Range(0, 360);
  const engine::Vector2 pos = e->position()->value;
  // Without a camera service both ends stay at the caller's own position.
  engine::Vector2 start = pos;
  engine::Vector2 end = pos;
  if (s->cameraService != nullptr) {
    start = s->cameraService->GetOutCameraPosition(pos, static_cast<float>(theta));
    // Opposite angles put the caller between the two ends: a theta of 30 starts the plane on the
    // 30 degree side and ends it on the 210 degree side.
    end = s->cameraService->GetOutCameraPosition(pos, static_cast<float>(theta + 180));
  }
  GameEntity* plane = s->entityService->CreateEmptyEntity();
  // The heading is the angle of the end point, so the plane faces its exit. It is not wrapped: a
  // theta of 300 gives 480.
  plane->AddAngle(static_cast<float>(theta + 180));
  plane->AddSpeed(14.0f);
  plane->AddTempAsset("plane_2");
  plane->AddViewParent(ObjLayer(s));
  plane->AddPosition(start);
  plane->AddAirMissilePlane(start, end, e);
}
