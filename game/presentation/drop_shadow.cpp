/*
 * Draws a shadow by keeping a second object in step with the sprite's object. DropShadow builds
 * that object in Start as a sibling, while DropShadow1 takes one from the template. Both copy the
 * transform in LateUpdate, after the frame's movement, so the shadow does not trail a frame
 * behind.
 */
#include "game/presentation/drop_shadow.h"

#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"

namespace {

// Works in local coordinates, which match because source and shadow share a parent. With offset
// (0.3, -0.3), a source at (2, 1) puts the shadow at (2.3, 0.7).
void Follow(const engine::SceneObject& source, engine::SceneObject& shadow, engine::Vector2 offset,
            engine::Vector2 scale) {
  shadow.SetLocalPosition(source.localPosition() + offset);
  shadow.SetLocalRotation(source.localRotation());
  shadow.SetLocalScale(scale);
}

}  // namespace

void DropShadow::Configure(const engine::TemplateFields& fields) {
  ShadowOffset = fields.Vector("ShadowOffset", ShadowOffset);
  sc = fields.Vector("sc", sc);
  // A missing field or any text other than "normal" gives the shadow material.
  ShadowMaterial = fields.String("ShadowMaterial", "shadow") == "normal" ? engine::Material::Normal
                                                                         : engine::Material::Shadow;
}

void DropShadow::Start() {
  if (shadowObject != nullptr) return;
  sourceSprite = sceneObject()->GetBehaviour<engine::SpriteRenderer>();
  if (sourceSprite == nullptr) return;
  engine::SceneObject* parent = sceneObject()->parent();
  shadowObject = sceneObject()->manager().CreateObject("Shadow", parent);
  auto* shadow = shadowObject->AddBehaviour<engine::SpriteRenderer>();
  shadow->picturePath = sourceSprite->picturePath;
  shadow->material = ShadowMaterial;
  shadow->shadowOffset = {0.0f, 0.0f};  // the object's offset places it
  shadow->scale = sourceSprite->scale;
  shadow->sortingLayer = sourceSprite->sortingLayer;
  // One step below the sprite in the same layer: a sprite at order 5 gets its shadow at 4.
  shadow->order = sourceSprite->order - 1;
  // Places the shadow at once instead of leaving it at its creation position until the first
  // LateUpdate.
  Follow(*sceneObject(), *shadowObject, ShadowOffset, sc);
}

void DropShadow::OnEnable() {
  // The shadow is a sibling, not a child, so it does not follow the object's active state by
  // itself. It is still null if this runs before Start.
  if (shadowObject != nullptr) shadowObject->SetActive(true);
}

void DropShadow::OnDisable() {
  if (shadowObject != nullptr) shadowObject->SetActive(false);
}

void DropShadow::LateUpdate() {
  if (shadowObject != nullptr) Follow(*sceneObject(), *shadowObject, ShadowOffset, sc);
}

void DropShadow1::Configure(const engine::TemplateFields& fields) {
  ShadowOffset = fields.Vector("ShadowOffset", ShadowOffset);
  sc = fields.Vector("sc", sc);
  shadowObject = fields.Object("shadowObject");
}

void DropShadow1::LateUpdate() {
  if (shadowObject != nullptr) Follow(*sceneObject(), *shadowObject, ShadowOffset, sc);
}
