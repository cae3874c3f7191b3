#pragma once

#include <array>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/input/stick_id.h"
#include "engine/render/color.h"

namespace engine {

class JoystickKit;
class SceneObject;
class SpriteRenderer;
class World;

// How the sticks look. The pictures are drawn `pictureWidth` world units wide at scale 1; the
// base ring is scaled to the stick's full travel and the knob to `knobScale` of that.
struct JoystickOverlayStyle {
  std::string basePicture = "Images/Common/player_marker";
  std::string knobPicture = "Images/Common/player_marker";
  float pictureWidth = 2.6f;
  float knobScale = 0.4f;
  Color tint = colors::kWhite;
  int sortingLayer = 90;  // over the world
  float pressedAlpha = 0.8f;
  float idleAlpha = 0.45f;
  float inactiveAlpha = 0.2f;  // a deactivated stick; hidden ones are not drawn
};

// The three sticks of a JoystickKit drawn over the world: a base ring and a knob per stick, as
// sprites on children of `parent`, placed every frame at the sticks' screen positions through
// the world's camera (in the Draw stage, after the camera has moved and before the draw items
// follow their objects). Pressed sticks show brighter, deactivated ones dimmed. `parent` is a
// plain holder: neither rotated nor scaled.
//
// The kit must outlive the overlay. The sprites live on their own objects; when `parent` is
// destroyed they go with it and the overlay stops drawing. Destroy the overlay before its World.
class JoystickOverlay {
 public:
  JoystickOverlay(World& world, const JoystickKit& kit, SceneObject& parent,
                  JoystickOverlayStyle style = {});
  ~JoystickOverlay();
  JoystickOverlay(const JoystickOverlay&) = delete;
  JoystickOverlay& operator=(const JoystickOverlay&) = delete;

  // Places the sprites for the kit's current state (the Draw pass calls it every frame).
  void Update();

  // The sprites of a stick; null once their objects were destroyed.
  SpriteRenderer* base(StickId id) const;
  SpriteRenderer* knob(StickId id) const;

 private:
  struct Parts {
    int base = 0;  // identity numbers of the sprites' objects
    int knob = 0;
  };

  World& world_;
  const JoystickKit& kit_;
  JoystickOverlayStyle style_;
  std::array<Parts, kStickCount> parts_{};
  FrameLoop::CallbackId pass_{};
};

}  // namespace engine
