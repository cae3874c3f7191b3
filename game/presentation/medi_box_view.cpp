/*
 * Runs a power-up box from link to pickup or timeout. Update copies the object's position to the
 * entity and counts the waiting time. A tank's contact applies the effect through ApplyBuffer,
 * with an aura entity for the player, and then marks the box Destroyed, as the timeout also does.
 */
#include "game/presentation/medi_box_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "engine/world/find_in_parents.h"
#include "game/battle/logic_base.h"
#include "game/entity/contexts.h"
#include "game/entity/game_entity.h"
#include "game/profile/temp_tank_data.h"
#include "game/shell/game_trace.h"
#include "game/shell/services.h"

void MediBoxView::Link(GameEntity* entity) {
  // Both values are set again here because a pooled view keeps those of its last box.
  deadInterval = 40.0f;
  tempTime = 0.0f;
  ViewControler::Link(entity);
  if (entity->hasPosition()) SetPosition(entity->position()->value);
}

void MediBoxView::Update() {
  if (!LinkedAlive()) return;
  // The position flows from the scene object to the entity, so the simulation sees the box where
  // it really lies if something moved it.
  _gameEntity->ReplacePosition(sceneObject()->position());
  tempTime += engine::Time::Shared().deltaTime();
  if (tempTime >= deadInterval) _gameEntity->AddDestroyed(true);
}

void MediBoxView::OnTriggerEnter2D(const engine::TriggerContact& contact) {
  if (contact.otherTag != "Tank" || !LinkedAlive()) return;
  auto* tankView = engine::FindInParents<ViewControler>(contact.other);
  if (tankView == nullptr) return;
  GameEntity* tank = tankView->gameEntity();
  // A tank that is already on its way out must not use up the box.
  if (tank == nullptr || !tank->isEnabled() || tank->hasDestroyed()) return;
  GameEntity* box = _gameEntity;
  // The type is read before the box is marked Destroyed; a box without the component counts as
  // MEDICAL.
  const BufferType type = box->hasBufferBox() ? box->bufferBox()->type : BufferType::MEDICAL;

  if (tank->isPlayerVehicle()) {
    Contexts* contexts = _services != nullptr && _services->contexts != nullptr
                             ? _services->contexts
                             : &Contexts::sharedInstance();
    LogicBase::CreateBufferEffectEntity(contexts, tank, type);
  }
  ApplyBuffer(*tank, type);
  GameTrace::Pickup(tank, box, BufferName(type));
  box->AddDestroyed(true);
}

void MediBoxView::ApplyBuffer(GameEntity& tank, BufferType type) {
  switch (type) {
    case BufferType::MEDICAL:
      if (tank.hasVehiclePlayingData() && tank.vehiclePlayingData()->value != nullptr) {
        TempTankData& r = *tank.vehiclePlayingData()->value;
        // The fraction is dropped: MaxHp 255 gives 76.5, so 76. With Hp 200 the sum 276 is then
        // cut to 255.
        const int heal = static_cast<int>(std::floor(static_cast<float>(r.MaxHp) * 0.3f));
        r.Hp = std::min(r.Hp + heal, r.MaxHp);
      }
      // Requested even when there is no playing data to heal.
      tank.ReplaceUpdateVehicleUI(false);
      break;
    case BufferType::ATKSPD:
      // Replace overwrites a running tool, so a second pickup sets these values anew instead of
      // adding to them.
      tank.ReplaceAtkSpeedTool(10.0f, 0.0f, 10.0f);
      break;
    case BufferType::ATKRANGE:
      tank.ReplaceAtkRangeTool(10.0f, 0.0f, 3.0f);
      break;
    case BufferType::MUTIWEAPON:
      tank.ReplaceMutiWeaponTool(10.0f, 0.0f, 0.0f);
      break;
    case BufferType::SPEED:
      tank.ReplaceSpeedTool(5.0f, 0.0f, 2.0f);
      break;
    // These types change nothing on the tank, yet the box is still used up and the player still
    // gets the aura entity.
    case BufferType::LEVELUP:
    case BufferType::ATK:
    case BufferType::AIRPLANE:
      break;
  }
}

const char* MediBoxView::BufferName(BufferType type) {
  switch (type) {
    case BufferType::MEDICAL:
      return "MEDICAL";
    case BufferType::LEVELUP:
      return "LEVELUP";
    case BufferType::ATKSPD:
      return "ATKSPD";
    case BufferType::ATKRANGE:
      return "ATKRANGE";
    case BufferType::ATK:
      return "ATK";
    case BufferType::MUTIWEAPON:
      return "MUTIWEAPON";
    case BufferType::AIRPLANE:
      return "AIRPLANE";
    case BufferType::SPEED:
      return "SPEED";
  }
  // Reached only by a value outside the named types.
  return "";
}
