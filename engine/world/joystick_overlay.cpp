/*
 * Draws each stick as two child sprites and refreshes them from the kit's views once per frame.
 * The constructor creates the objects and registers a Draw callback, Update moves, scales and
 * fades the sprites, and the destructor removes the callback, which holds a raw this. Objects are
 * kept as instance ids and looked up on each use, so a destroyed one is skipped.
 */
#include "engine/world/joystick_overlay.h"

#include <cstddef>
#include <utility>

#include "engine/input/joystick_kit.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/world.h"

namespace engine {

namespace {

SpriteRenderer* SpriteOf(int objectId) {
  SceneObject* o = objectId == 0 ? nullptr : SceneObject::FindByInstanceId(objectId);
  return o == nullptr ? nullptr : o->GetBehaviour<SpriteRenderer>();
}

}  // namespace

JoystickOverlay::JoystickOverlay(World& world, const JoystickKit& kit, SceneObject& parent,
                                 JoystickOverlayStyle style)
    : world_(world), kit_(kit), style_(std::move(style)) {
  for (Parts& parts : parts_) {
    for (int part = 0; part < 2; ++part) {
      SceneObject* o = parent.CreateChild(part == 0 ? "StickBase" : "StickKnob");
      const bool wasActive = o->activeSelf();
      // Kept inactive while the fields are filled in, since SpriteRenderer reads picturePath as it
      // attaches.
      o->SetActive(false);
      auto* sprite = o->AddBehaviour<SpriteRenderer>();
      sprite->picturePath = part == 0 ? style_.basePicture : style_.knobPicture;
      sprite->tint = style_.tint;
      sprite->sortingLayer = style_.sortingLayer;
      sprite->order = part;
      sprite->alpha = 0.0f;  // nothing shows before the first placement
      o->SetActive(wasActive);
      (part == 0 ? parts.base : parts.knob) = o->instanceId();
    }
  }
  // One step before kSync, so the positions written here reach the draw items in the same frame.
  pass_ = world_.loop().Add(FrameStage::Draw, world_order::kSync - 1, [this] { Update(); });
}

JoystickOverlay::~JoystickOverlay() {
  world_.loop().Remove(pass_);
}

SpriteRenderer* JoystickOverlay::base(StickId id) const {
  return SpriteOf(parts_[static_cast<std::size_t>(id)].base);
}

SpriteRenderer* JoystickOverlay::knob(StickId id) const {
  return SpriteOf(parts_[static_cast<std::size_t>(id)].knob);
}

void JoystickOverlay::Update() {
  const Camera& cam = world_.camera();
  const auto views = kit_.views();
  for (std::size_t k = 0; k < parts_.size(); ++k) {
    const JoystickView& v = views[k];
    // Hidden wins over all else, and a deactivated stick keeps inactiveAlpha even when pressed.
    const float alpha = !v.visible
                            ? 0.0f
                            : (!v.active ? style_.inactiveAlpha
                                         : (v.pressed ? style_.pressedAlpha : style_.idleAlpha));
    // The base ring spans the knob's full travel: a diameter of two radii.
    const float baseScale = 2.0f * v.radius / cam.pixelsPerUnit() / style_.pictureWidth;
    if (SpriteRenderer* b = SpriteOf(parts_[k].base)) {
      b->sceneObject()->SetPosition(cam.PixelToWorld(v.baseCentre));
      b->scale = {baseScale, baseScale};
      b->alpha = alpha;
    }
    if (SpriteRenderer* n = SpriteOf(parts_[k].knob)) {
      // For a radius of 130 pixels, 100 pixels per unit and pictureWidth 2.6, baseScale is 2 * 130
      // / 100 / 2.6 = 1, and the default knobScale gives 0.4.
      const float knobScale = baseScale * style_.knobScale;
      n->sceneObject()->SetPosition(cam.PixelToWorld(v.knob));
      n->scale = {knobScale, knobScale};
      n->alpha = alpha;
    }
  }
}

}  // namespace engine
