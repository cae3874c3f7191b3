#pragma once

#include "game/entity/entity_enums.h"
#include "game/presentation/view_controler.h"

// A power-up box: the first tank that touches it collects it (opponents too; only the player
// gets the aura), and a box nobody collects disappears 40 s after it was linked.
//   MEDICAL    Hp += floor(MaxHp x 0.3), never above MaxHp
//   ATKSPD     AtkSpeedTool(10 s, 0, +10)       ATKRANGE    AtkRangeTool(10 s, 0, +3)
//   MUTIWEAPON MutiWeaponTool(10 s, 0, 0)       SPEED       SpeedTool(5 s, 0, +2)
class MediBoxView : public ViewControler {
 public:
  void Link(GameEntity* entity) override;

  // Applies the power-up of `type` to `tank` (the table above).
  static void ApplyBuffer(GameEntity& tank, BufferType type);
  // The power-up's name as the trace writes it ("MEDICAL", "SPEED", ...).
  static const char* BufferName(BufferType type);

  float deadInterval = 40.0f;
  float tempTime = 0.0f;

 protected:
  void Update() override;
  void OnTriggerEnter2D(const engine::TriggerContact& contact) override;
};
