#pragma once

#include "engine/core/vector2.h"
#include "engine/render/draw_list.h"
#include "engine/scene/behaviour.h"
#include "engine/world/template_fields.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

// A shadow under a sprite object: a sibling object "Shadow" (made at start under the same
// parent) that draws the same picture with the shadow material, one sorting step below, shown
// and hidden with the object. After every frame's updates the shadow takes the object's local
// position + ShadowOffset, its local rotation, and the local scale `sc`.
// Template fields: ShadowOffset, sc, ShadowMaterial ("shadow" or "normal").
class DropShadow : public engine::Behaviour, public engine::TemplateConfigurable {
 public:
  void Configure(const engine::TemplateFields& fields) override;

  engine::Vector2 ShadowOffset{0.3f, -0.3f};
  engine::Material ShadowMaterial = engine::Material::Shadow;
  engine::Vector2 sc{1.0f, 1.0f};
  engine::SpriteRenderer* sourceSprite = nullptr;
  engine::SceneObject* shadowObject = nullptr;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
};

// The same follow step for a shadow object the template provides (field shadowObject); it
// creates nothing. Template fields: ShadowOffset, sc, shadowObject.
class DropShadow1 : public engine::Behaviour, public engine::TemplateConfigurable {
 public:
  void Configure(const engine::TemplateFields& fields) override;

  engine::Vector2 ShadowOffset{0.3f, -0.3f};
  engine::Vector2 sc{1.0f, 1.0f};
  engine::SceneObject* shadowObject = nullptr;

 protected:
  void LateUpdate() override;
};
