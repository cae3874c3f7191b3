/*
 * Draws one tank and keeps its picture, physics body and entity in step. Link subscribes the view
 * to its entity and to skeleton events; from then on entity changes arrive through the On...
 * callbacks, while Update sends the body's position back to the entity. A shot passes from
 * OnAnimalName through the skeleton's "shoot" event to the entity's fire state, and a hit passes
 * from UnderAttack through the hit rules to the health bar and the tint. Objects are pooled, so
 * UnLink has to undo what Link set up before another entity uses the same object.
 */
#include "game/presentation/vehicle_view.h"

#include "engine/anim/skeleton.h"
#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider_2d.h"
#include "engine/world/rigid_body_2d.h"
#include "engine/world/skeleton_animation.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/text_label_renderer.h"
#include "engine/world/world.h"
#include "game/battle/exp_award.h"
#include "game/battle/hit_rules.h"
#include "game/entity/game_entity.h"
#include "game/presentation/path_seeker.h"
#include "game/presentation/view_math.h"
#include "game/profile/user_data.h"

namespace {

constexpr engine::Tint kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Tint kHitTint{1.0f, 0.0f, 0.0f, 0.6f};

// Gives null both when the template names no such object and when the object lacks a T, so a
// template may leave parts out; the code below tests each pointer before using it.
template <typename T>
T* ComponentOf(const engine::TemplateFields& fields, std::string_view key) {
  engine::SceneObject* o = fields.Object(key);
  return o == nullptr ? nullptr : o->GetBehaviour<T>();
}

}  // namespace

void VehicleView::Configure(const engine::TemplateFields& fields) {
  boneName = fields.String("boneName");
  skeletonAni = ComponentOf<engine::SkeletonAnimation>(fields, "skeletonAni");
  fortObj = fields.Object("fortObj");
  father = ComponentOf<engine::Collider2D>(fields, "father");
  child = ComponentOf<engine::Collider2D>(fields, "child");
  hg = fields.Object("hg");
  ghuan = fields.Object("ghuan");
  nameText = ComponentOf<engine::TextLabelRenderer>(fields, "nameText");
  hpText = ComponentOf<engine::TextLabelRenderer>(fields, "hpText");
  levelText = ComponentOf<engine::TextLabelRenderer>(fields, "levelText");
  hpSlider = ComponentOf<engine::SpriteRenderer>(fields, "hpSlider");
  // The full scale is captured once, before the bar is ever resized. Scaling from the current
  // value instead would shrink the bar cumulatively: at half health a width of 2 would become 1,
  // then 0.5 on the next refresh.
  if (hpSlider != nullptr) hpSliderScale = hpSlider->scale;
}

// Link passes true and UnLink passes false, so the two colliders of one tank do not push against
// each other while it is in use. It does nothing unless both colliders have physics handles and
// the object is in a world.
void VehicleView::SetFatherChildIgnored(bool ignore) {
  if (father == nullptr || child == nullptr) return;
  engine::World* w = world();
  if (w == nullptr || father->collider().IsNull() || child->collider().IsNull()) return;
  w->physics().IgnoreCollision(father->collider(), child->collider(), ignore);
}

// Unlike the base version, this needs a non-null entity, because its components are read right
// after the base call.
void VehicleView::Link(GameEntity* entity) {
  if (hg != nullptr) hg->SetActive(false);
  SetFatherChildIgnored(true);

  if (skeletonAni == nullptr) {
    skeletonAni = sceneObject()->GetBehaviourInChildren<engine::SkeletonAnimation>(true);
  }
  if (skeletonAni != nullptr && skeletonAni->hasSkeleton()) {
    engine::Skeleton& skeleton = skeletonAni->skeleton();
    // Clears a red tint left behind when the object was pooled in the middle of a flash.
    skeleton.SetColor(kWhite);
    bone = skeleton.FindBone(boneName);
    ta = skeleton.FindBone("barbette");
    // Zero means no subscription. The test keeps a second Link without an UnLink from adding
    // another listener, which would handle each "shoot" event twice.
    if (eventListener_ == 0) {
      eventListener_ = skeleton.AddEventListener(
          [this](int, const engine::EventKey& event) { OnSkeletonEvent(event.name); });
    }
  }

  ViewControler::Link(entity);
  if (entity->hasPosition()) SetPosition(entity->position()->value);
  if (entity->hasAngle() && skeletonAni != nullptr) {
    skeletonAni->sceneObject()->SetLocalRotation(entity->angle()->value);
  }

  const bool isPlayer = entity->isPlayerVehicle();
  if (ghuan != nullptr) ghuan->SetActive(isPlayer);
  if (!isPlayer) {
    // Opponents get a path seeker, the player does not. It is looked up before being added, so a
    // pooled object that comes back reuses the one it has.
    auto* seeker = sceneObject()->GetBehaviour<PathSeeker>();
    if (seeker == nullptr) seeker = sceneObject()->AddBehaviour<PathSeeker>();
    seeker->AddRequester();
  }

  // The class inherits several listener interfaces, each at its own address within the object. The
  // casts pick the right one, and UnLink repeats them so that the pointers match on removal.
  entity->AddAnimalNameListener(static_cast<IAnimalNameListener*>(this));
  entity->AddMoveToPositionListener(static_cast<IMoveToPositionListener*>(this));
  entity->AddRotateToAngleListener(static_cast<IRotateToAngleListener*>(this));
  entity->AddConfigDataListener(static_cast<IConfigDataListener*>(this));
  entity->AddUpdateVehicleUIListener(static_cast<IUpdateVehicleUIListener*>(this));
  entity->AddBoneAngleListener(static_cast<IBoneAngleListener*>(this));

  // Rebuilt from the holder's children on each link, otherwise a reused object would list its
  // muzzles twice. Without a holder the entity receives an empty list.
  FortList.clear();
  if (fortObj != nullptr) {
    for (std::size_t i = 0; i < fortObj->childCount(); ++i) {
      if (engine::SceneObject* muzzle = fortObj->child(i)) FortList.push_back(muzzle);
    }
  }
  entity->ReplaceFort(FortList);
}

void VehicleView::UnLink() {
  flashing_ = false;
  flashLeft_ = 0.0f;
  if (GameEntity* entity = _gameEntity) {
    // The listeners come off before the base UnLink, which clears _gameEntity. An entity that is
    // no longer enabled is left untouched.
    if (entity->isEnabled()) {
      entity->RemoveAnimalNameListener(static_cast<IAnimalNameListener*>(this), true);
      entity->RemoveMoveToPositionListener(static_cast<IMoveToPositionListener*>(this), true);
      entity->RemoveRotateToAngleListener(static_cast<IRotateToAngleListener*>(this), true);
      entity->RemoveConfigDataListener(static_cast<IConfigDataListener*>(this), true);
      entity->RemoveUpdateVehicleUIListener(static_cast<IUpdateVehicleUIListener*>(this), true);
      entity->RemoveBoneAngleListener(static_cast<IBoneAngleListener*>(this), true);
    }
  }
  if (skeletonAni != nullptr && skeletonAni->hasSkeleton()) {
    engine::Skeleton& skeleton = skeletonAni->skeleton();
    if (eventListener_ != 0) skeleton.RemoveEventListener(eventListener_);
    // Stops a firing animation that is still running, so that it does not carry over to the next
    // entity shown by this object.
    skeleton.ClearTrack(trackIndex);
  }
  eventListener_ = 0;
  SetFatherChildIgnored(false);

  // Has to precede the base UnLink as well, since it still needs the entity pointer.
  if (_gameEntity != nullptr && _gameEntity->isEnabled() && _gameEntity->hasAIObject()) {
    _gameEntity->RemoveAIObject();
  }
  ViewControler::UnLink();
  if (hg != nullptr) hg->SetActive(false);
  if (auto* seeker = sceneObject()->GetBehaviour<PathSeeker>()) seeker->RemoveRequester();
}

// The skeleton can raise events while no living entity is linked, so LinkedAlive is tested before
// hasFire dereferences the pointer.
void VehicleView::OnSkeletonEvent(const std::string& name) {
  if (name != "shoot" || !LinkedAlive() || !_gameEntity->hasFire()) return;
  _gameEntity->fire()->state = AttackState::SHOOT;
}

// The leading :: selects the free function that holds the award rules; without it the member would
// call itself without end.
void VehicleView::AddExpAndScore(int exp, int score, bool isKill) {
  if (!LinkedAlive()) return;
  ::AddExpAndScore(_gameEntity, exp, score, isKill);
}

// Reached from the weapon's OnWeaponCollisionCheck, with a null attacker when the firing tank
// cannot be found. Only the Hurt outcome refreshes the labels and starts the flash here.
void VehicleView::UnderAttack(GameEntity* attacker, int atk) {
  if (!LinkedAlive() || _services == nullptr) return;
  GameEntity* victim = _gameEntity;
  if (HitRules::TankUnderAttack(*_services, victim, attacker, atk) == HitOutcome::Hurt) {
    OnUpdateVehicleUI(victim, true);
  }
}

void VehicleView::OnAnimalName(GameEntity* entity, const std::string& value, bool) {
  if (entity == nullptr) return;
  // A vehicle whose data has ID 4 plays no animation, so no "shoot" event would follow; its fire
  // state is set to SHOOT at once. Other vehicles wait for the event.
  const bool noFiringAnimation = entity->hasVehiclePlayingData() &&
                                 entity->vehiclePlayingData()->value != nullptr &&
                                 entity->vehiclePlayingData()->value->ID == 4;
  if (noFiringAnimation) {
    if (entity->hasFire()) entity->fire()->state = AttackState::SHOOT;
    return;
  }
  if (skeletonAni != nullptr && skeletonAni->hasSkeleton()) {
    skeletonAni->skeleton().SetAnimation(trackIndex, value, false);
  }
}

void VehicleView::OnMoveToPosition(GameEntity* entity, engine::Vector2, float speed) {
  // The step follows the hull's heading; the target position is not used.
  const float heading = entity != nullptr && entity->hasAngle() ? entity->angle()->value : 0.0f;
  // The speed is the length of this one step and is not multiplied by frame time here. With
  // heading 90 and speed 0.1 the step is (-0.1, 0), to the left.
  const engine::Vector2 step = view_math::UpRotated(heading) * speed;
  // Moving through the body keeps physics in charge of the motion; the object is moved directly
  // only when it has no live body.
  if (auto* body = sceneObject()->GetBehaviour<engine::RigidBody2D>();
      body != nullptr && !body->body().IsNull()) {
    body->MoveBy(step);
  } else {
    sceneObject()->SetPosition(sceneObject()->position() + step);
  }
}

void VehicleView::OnRotateToAngle(GameEntity* entity, float angle) {
  if (skeletonAni != nullptr) skeletonAni->sceneObject()->SetLocalRotation(angle);
  // The turret's aim is stored in the skeleton's local space, which has just turned with the hull.
  // Aiming again keeps the turret on its own world angle.
  if (entity != nullptr && entity->hasBoneAngle()) OnBoneAngle(entity, entity->boneAngle()->value);
}

void VehicleView::OnConfigData(GameEntity*, ConfigRow) {}

void VehicleView::OnBoneAngle(GameEntity* entity, float value) {
  const engine::Vector2 from =
      entity != nullptr && entity->hasPosition() ? entity->position()->value : Position();
  // Turns the angle into a point 5 units away, because the skeleton aims at points. From (2, 3)
  // with value 90 the direction is (-1, 0), which gives (-3, 3).
  const engine::Vector2 aimPoint = from + view_math::UpRotated(value) * 5.0f;
  if (skeletonAni != nullptr && skeletonAni->hasSkeleton()) {
    engine::Skeleton& skeleton = skeletonAni->skeleton();
    engine::Vector2 local = skeletonAni->sceneObject()->InverseTransformPoint(aimPoint);
    local.x *= skeleton.scale().x;
    local.y *= skeleton.scale().y;
    // The aim bone turns toward the target point (the skeleton's aim constraint).
    skeleton.AimAt(local);
  }
  // The muzzles take the world angle directly, so they point along the aim whichever way the hull
  // faces.
  if (fortObj != nullptr) fortObj->SetRotation(value);
}

// Serves plain refreshes as well as hits; isUnderAttack only adds the flash.
void VehicleView::OnUpdateVehicleUI(GameEntity* entity, bool isUnderAttack) {
  if (entity == nullptr || !entity->hasVehiclePlayingData() ||
      entity->vehiclePlayingData()->value == nullptr) {
    return;
  }
  const TempTankData& r = *entity->vehiclePlayingData()->value;
  if (hpText != nullptr) hpText->SetText(std::to_string(r.Hp) + " / " + std::to_string(r.MaxHp));
  if (hpSlider != nullptr) {
    // The casts avoid integer division, which would give 0 for any health below the maximum. With
    // Hp 30 of 120 the fraction is 0.25, so a full width of 2 becomes 0.5. A MaxHp of 0 gives an
    // empty bar, and the clamp keeps negative or excess health within the strip.
    float fraction = r.MaxHp > 0 ? static_cast<float>(r.Hp) / static_cast<float>(r.MaxHp) : 0.0f;
    fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    hpSlider->scale = {hpSliderScale.x * fraction, hpSliderScale.y};
  }
  if (nameText != nullptr) {
    nameText->SetText(r.UserName);
    nameText->color = entity->isPlayerVehicle() ? engine::Color{0.3f, 0.95f, 0.3f, 1.0f}
                                                : engine::Color{0.95f, 0.25f, 0.2f, 1.0f};
  }
  if (levelText != nullptr) levelText->SetText(std::to_string(r.Level));
  if (isUnderAttack && skeletonAni != nullptr && skeletonAni->hasSkeleton()) {
    skeletonAni->skeleton().SetColor(kHitTint);
    flashing_ = true;
    flashLeft_ = kFlashSeconds;  // a second hit starts the 0.3 s over
  }
}

void VehicleView::EndFlash() {
  if (flashing_ && skeletonAni != nullptr && skeletonAni->hasSkeleton()) {
    skeletonAni->skeleton().SetColor(kWhite);
  }
  flashing_ = false;
  flashLeft_ = 0.0f;
}

// The flash timer runs before the LinkedAlive test, so the tint still ends on a tank that was
// destroyed while red.
void VehicleView::Update() {
  if (flashing_) {
    flashLeft_ -= engine::Time::Shared().deltaTime();
    if (flashLeft_ <= 0.0f) EndFlash();
  }
  if (!LinkedAlive()) return;
  // The physics body is the authority on where a tank is.
  _gameEntity->ReplacePosition(sceneObject()->position());
  if (hg != nullptr && _gameEntity->hasVehiclePlayingData() &&
      _gameEntity->vehiclePlayingData()->value != nullptr) {
    const std::string& leader = UserData::GetInstance().hgName;
    // An empty leader name matches nobody, so a tank with an empty UserName is not crowned by
    // accident.
    const bool isLeader =
        !leader.empty() && _gameEntity->vehiclePlayingData()->value->UserName == leader;
    if (hg->activeSelf() != isLeader) hg->SetActive(isLeader);
  }
}

void VehicleView::OnDisable() {
  // A flash is abandoned with its object; the next link sets the colour to white.
  flashing_ = false;
  flashLeft_ = 0.0f;
}
