#pragma once

#include "engine/world/template_fields.h"
#include "game/presentation/view_controler.h"

namespace engine {
class SpriteRenderer;
}

// The player's aim line, a child of the player's tank object: turned to the player's BoneAngle
// every frame, red while the player fires and white otherwise, and ended (Destroyed) once the
// player's tank is gone, destroyed or no longer aims. Template fields: headSprite, lineSprite.
class PotIndicatorView : public ViewControler, public engine::TemplateConfigurable {
 public:
  void Configure(const engine::TemplateFields& fields) override;
  void Link(GameEntity* entity) override;

  engine::SpriteRenderer* headSprite = nullptr;
  engine::SpriteRenderer* lineSprite = nullptr;
  Services* _service = nullptr;

 protected:
  void Update() override;

 private:
  GameEntity* Player() const;
};
