#pragma once

#include "engine/world/template_fields.h"
#include "game/presentation/view_controler.h"

namespace engine {
class SceneObject;
}

// A crate: shows its intact picture (boxspr1) at link and its cracked one (boxspr2) after the
// first hit; hits apply the crate hit rules (every hit counts one; the second breaks it).
// Template fields: boxspr1, boxspr2 (the two picture objects).
class BoxView : public ViewControler, public engine::TemplateConfigurable {
 public:
  void Configure(const engine::TemplateFields& fields) override;
  void Link(GameEntity* entity) override;
  void UnderAttack(GameEntity* attacker, int atk) override;

  engine::SceneObject* boxspr1 = nullptr;
  engine::SceneObject* boxspr2 = nullptr;
  Services* services = nullptr;

  // True while the cracked picture shows.
  bool cracked() const;

 private:
  void ShowCracked(bool cracked);
};
