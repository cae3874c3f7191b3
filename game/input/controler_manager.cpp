/*
 * Turns direction vectors and fire requests into changes of a tank's components: Angle and Speed
 * for driving, BoneAngle for the turret, Fire and MissileFire for shots. Turning follows one
 * chain: AngleOf gives the wanted heading, DeltaAngle the shorter way to it, and MoveTowardsAngle
 * the limited step. Without a round record the turning operations do nothing, while the firing
 * ones go on with a delay of 0.
 */
#include "game/input/controler_manager.h"

#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "game/entity/game_entity.h"
#include "game/profile/temp_tank_data.h"
#include "game/profile/user_data.h"

namespace {

float FrameTime() {
  return engine::Time::Shared().deltaTime();
}

// The tank's round record; operations on an entity without one do nothing.
TempTankData* RecordOf(GameEntity* e) {
  if (e == nullptr || !e->hasVehiclePlayingData()) return nullptr;
  return e->vehiclePlayingData()->value;
}

// The target's position when it exists, has Position and lies within `range` of `from`.
bool InRange(GameEntity* target, engine::Vector2 from, float range, engine::Vector2* where) {
  if (target == nullptr || !target->hasPosition()) return false;
  const engine::Vector2 p = target->position()->value;
  if (engine::Vector2::Distance(p, from) > range) return false;
  *where = p;
  return true;
}

}  // namespace

ControlerManager& ControlerManager::GetInstance() {
  static ControlerManager instance;
  return instance;
}

// Passing (-x, y) to atan2 puts zero at +y and makes left positive: (-1, 0) gives 90 and (1, 0)
// gives -90. The zero vector also yields 0, so turning toward it means turning toward +y.
float ControlerManager::AngleOf(engine::Vector2 d) {
  if (d.x == 0.0f && d.y == 0.0f) return 0.0f;
  // -SignedAngle(d, up): the counter-clockwise angle from up to d.
  return static_cast<float>(std::atan2(-d.x, d.y) * 180.0 / std::numbers::pi);
}

float ControlerManager::DeltaAngle(float current, float target) {
  // fmod keeps the sign of its first argument, hence the two folds: from 350 to 10 the difference
  // -340 becomes 20, and from 10 to 350 the difference 340 becomes -20. Exactly 180 stays
  // positive, so a half turn goes counter-clockwise.
  float delta = std::fmod(target - current, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float ControlerManager::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // The goal is the target counted on from current, so it can pass 360: from 350 to 10 it is 370,
  // and a maxDelta of 5 gives 355.
  const float goal = current + delta;
  if (std::fabs(goal - current) <= maxDelta) return goal;
  return current + (goal > current ? maxDelta : -maxDelta);
}

void ControlerManager::RotationDir(engine::Vector2 dir, GameEntity* e) {
  TempTankData* record = RecordOf(e);
  if (record == nullptr) return;
  const float current = e->hasAngle() ? e->angle()->value : 0.0f;
  e->ReplaceAngle(MoveTowardsAngle(current, AngleOf(dir), record->AngleSpeed * FrameTime()));
  e->ReplaceSpeed(record->MoveSpeed);
}

void ControlerManager::RotationDir(engine::Vector2 dir, GameEntity* e, float magnitude) {
  TempTankData* record = RecordOf(e);
  if (record == nullptr) return;
  const float current = e->hasAngle() ? e->angle()->value : 0.0f;
  e->ReplaceAngle(MoveTowardsAngle(current, AngleOf(dir), record->AngleSpeed * FrameTime()));
  // Applied after the turn, so a weak push stops the tank but still rotates it.
  if (magnitude <= 0.1f) magnitude = 0.0f;
  e->ReplaceSpeed(record->MoveSpeed * magnitude);
}

void ControlerManager::RotationPot(engine::Vector2 dir, GameEntity* e, float deltaTime) {
  TempTankData* record = RecordOf(e);
  if (record == nullptr) return;
  // The turret is held while a shot is being prepared.
  if (e->hasFire() && static_cast<int>(e->fire()->state) <= static_cast<int>(AttackState::SHOOT))
    return;
  const float current = e->hasBoneAngle() ? e->boneAngle()->value : 0.0f;
  e->ReplaceBoneAngle(MoveTowardsAngle(current, AngleOf(dir), record->AngleSpeed * deltaTime));
}

bool ControlerManager::AutoAimTarget(GameEntity* e) {
  TempTankData* record = RecordOf(e);
  if (record == nullptr || !e->hasPosition()) return false;
  float range = record->AtkRange;
  if (e->hasAtkRangeTool()) range = record->AtkRange + e->atkRangeTool()->addValue;
  // With an AtkRange of 10 and a bonus of 2, targets up to 16 away count.
  range += 4.0f;

  const engine::Vector2 from = e->position()->value;
  engine::Vector2 target;
  const bool found =
      (e->hasNearestVehicle() && InRange(e->nearestVehicle()->value, from, range, &target)) ||
      (e->hasNearestBox() && InRange(e->nearestBox()->value, from, range, &target));
  if (!found) return false;
  // The result tells that a target was found, not that the turret reached it: the turn is limited
  // to AngleSpeed degrees and is skipped while a shot is being prepared.
  RotationPot((target - from).Normalized(), e, 1.0f);
  return true;
}

void ControlerManager::OpenFire(GameEntity* e) {
  // An existing Fire component blocks the request, so repeated presses during one shot neither
  // restart it nor add to ShotCount.
  if (e == nullptr || e->hasFire() || !e->hasView()) return;
  TempTankData* record = RecordOf(e);
  e->AddFire(AttackState::START, record != nullptr ? record->AttackDelay : 0.0f);
  if (e->isPlayerVehicle()) UserData::GetInstance().playerData.ShotCount += 1;
}

void ControlerManager::OpenMissileFire(GameEntity* e) {
  if (e == nullptr || e->hasMissileFire() || !e->hasView()) return;
  TempTankData* record = RecordOf(e);
  e->AddMissileFire(AttackState::START, record != nullptr ? record->CallMissilePlaneDelay : 0.0f);
}

void ControlerManager::ResetJoyStates() {
  dirJoyState = JoySticControlState::NO_TOUCH;
  attackJoyState = JoySticControlState::NO_TOUCH;
  hasPressEmptyStage = false;
}
