#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input_event.h"
#include "engine/input/joystick_kit.h"
#include "engine/world/joystick_overlay.h"
#include "engine/world/sprite_renderer.h"
#include "world_fixture.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::StickId;
using engine::Vector2;
using testing_support::WorldFixture;

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Each stick's ring and knob are drawn where the kit says, through the moved camera, sized to
// the stick's travel, and brighter, dimmer or gone with the stick's state.
TEST_F(WorldFixture, JoystickOverlayDrawsEachStickWhereAndHowTheKitSays) {
  struct Case {
    const char* name;
    std::function<void(engine::JoystickKit&)> act;
    StickId stick;
    float alpha;
    bool knobOffBase;
  };
  const Case cases[] = {
      {"idle", [](engine::JoystickKit&) {}, StickId::Direction, 0.45f, false},
      {"dragged",
       [](engine::JoystickKit& kit) {
         kit.HandleEvent(InputEvent::Finger(InputEventType::FingerDown, 1, {300, 500}));
         kit.HandleEvent(InputEvent::Finger(InputEventType::FingerMove, 1, {340, 470}));
       },
       StickId::Direction, 0.8f, true},
      {"deactivated", [](engine::JoystickKit& kit) { kit.fire().Deactivate(); }, StickId::Fire,
       0.2f, false},
      {"hidden", [](engine::JoystickKit& kit) { kit.SetVisible(false); }, StickId::Missile, 0.0f,
       false},
  };
  world->camera().SetPosition({12, -7});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::JoystickKit kit({1280, 720});
    auto* holder = Make("Sticks");
    {
      engine::JoystickOverlay overlay(*world, kit, *holder);
      c.act(kit);
      loop.RunFrame();
      const engine::JoystickView view = kit.views()[static_cast<std::size_t>(c.stick)];
      engine::SpriteRenderer* base = overlay.base(c.stick);
      engine::SpriteRenderer* knob = overlay.knob(c.stick);
      ASSERT_NE(base, nullptr);
      ASSERT_NE(knob, nullptr);
      const engine::Camera& cam = world->camera();
      ExpectNear(base->sceneObject()->position(), cam.PixelToWorld(view.baseCentre), "base");
      ExpectNear(knob->sceneObject()->position(), cam.PixelToWorld(view.knob), "knob");
      EXPECT_EQ(view.knob != view.baseCentre, c.knobOffBase);
      // The 2.6-unit ring picture spans the knob's whole travel.
      EXPECT_NEAR(base->scale.x * 2.6f, 2.0f * view.radius / cam.pixelsPerUnit(), 1e-4f);
      EXPECT_NEAR(knob->scale.x, base->scale.x * 0.4f, 1e-5f);
      EXPECT_FLOAT_EQ(base->alpha, c.alpha);
      EXPECT_FLOAT_EQ(knob->alpha, c.alpha);
      EXPECT_GT(base->sortingLayer, 50);
      EXPECT_GT(knob->order, base->order);
    }
    // Gone with the overlay: the next frame's pass must not touch the sprites.
    holder->Destroy();
    scenes.FlushDestroyed();
    loop.RunFrame();
  }
}

// A holder destroyed under a live overlay takes the sprites with it; drawing just stops.
TEST_F(WorldFixture, JoystickOverlayOutlivingItsSpritesStopsDrawing) {
  engine::JoystickKit kit({1280, 720});
  auto* holder = Make("Sticks");
  engine::JoystickOverlay overlay(*world, kit, *holder);
  loop.RunFrame();
  ASSERT_NE(overlay.base(StickId::Fire), nullptr);
  holder->Destroy();
  loop.RunFrame();
  EXPECT_EQ(overlay.base(StickId::Fire), nullptr);
  EXPECT_EQ(overlay.knob(StickId::Direction), nullptr);
  loop.RunFrame();
}

}  // namespace
