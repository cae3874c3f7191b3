/*
 * Fills in SDL events by hand and checks what TranslateSdlEvent turns them into: an engine event,
 * or an empty optional for input the engine does not take. The helpers build plain structs, so no
 * window or SDL start-up is needed. Finger positions come in as fractions of the screen and are
 * scaled to pixels, while mouse positions pass through unchanged.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

using engine::InputEventType;
using engine::Key;
using engine::MouseButton;
using engine::TranslateSdlEvent;
using engine::Vector2;

constexpr Vector2 kScreen{1280, 720};

// SDL_Event is a union whose type tells which member is in use, so each helper fills just the
// matching one. Zeroing it first gives the remaining fields a defined value. Here x and y run from
// 0 to 1.
SDL_Event FingerEvent(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The which value names the mouse; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made up
// from a touch.
SDL_Event ButtonEvent(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event KeyboardEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

TEST(SdlInput, FingersAreScaledToScreenPixels) {
  struct Case {
    Uint32 sdlType;
    InputEventType type;
  };
  const Case cases[] = {{SDL_FINGERDOWN, InputEventType::FingerDown},
                        {SDL_FINGERMOTION, InputEventType::FingerMove},
                        {SDL_FINGERUP, InputEventType::FingerUp}};
  for (const Case& c : cases) {
    auto e = TranslateSdlEvent(FingerEvent(c.sdlType, 3, 42, 0.25f, 0.5f), kScreen);
    // The checks below read through the optional, so an empty one has to end the test here.
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->type, c.type);
    // The finger id is what identifies the touch to the engine, not the touch device id 3.
    EXPECT_EQ(e->finger, 42);
    // 0.25 * 1280 = 320 and 0.5 * 720 = 360.
    EXPECT_EQ(e->position, (Vector2{320, 360}));
  }
}

TEST(SdlInput, MouseButtonsMotionAndKeys) {
  auto down =
      TranslateSdlEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 10, 20), kScreen);
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->type, InputEventType::MouseDown);
  EXPECT_EQ(down->button, MouseButton::Right);
  EXPECT_EQ(down->position, (Vector2{10, 20}));

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 7;
  motion.motion.y = 9;
  auto moved = TranslateSdlEvent(motion, kScreen);
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->type, InputEventType::MouseMove);
  EXPECT_EQ(moved->position, (Vector2{7, 9}));

  struct KeyCase {
    SDL_Scancode code;
    Key key;
  };
  // These are scancodes, which stand for places on the keyboard, so W, A, S and D keep their
  // layout whatever letters the user's keys carry.
  const KeyCase keys[] = {{SDL_SCANCODE_W, Key::W},         {SDL_SCANCODE_A, Key::A},
                          {SDL_SCANCODE_S, Key::S},         {SDL_SCANCODE_D, Key::D},
                          {SDL_SCANCODE_UP, Key::Up},       {SDL_SCANCODE_DOWN, Key::Down},
                          {SDL_SCANCODE_LEFT, Key::Left},   {SDL_SCANCODE_RIGHT, Key::Right},
                          {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_LSHIFT, Key::LeftShift},
                          {SDL_SCANCODE_Q, Key::Q},         {SDL_SCANCODE_E, Key::E}};
  for (const KeyCase& k : keys) {
    auto e = TranslateSdlEvent(KeyboardEvent(SDL_KEYUP, k.code), kScreen);
    ASSERT_TRUE(e.has_value()) << k.code;
    EXPECT_EQ(e->type, InputEventType::KeyUp);
    EXPECT_EQ(e->key, k.key);
  }
  auto repeat = TranslateSdlEvent(KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1), kScreen);
  ASSERT_TRUE(repeat.has_value());
  EXPECT_TRUE(repeat->repeat);
}

TEST(SdlInput, MadeUpAndUnreadEventsAreDropped) {
  // SDL can report one press twice, as a finger and as a mouse button. Dropping the made-up copy
  // in both directions keeps a single press from acting as two.
  EXPECT_FALSE(
      TranslateSdlEvent(FingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 1, 0.5f, 0.5f), kScreen));
  EXPECT_FALSE(TranslateSdlEvent(
      ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 1, 1), kScreen));
  EXPECT_FALSE(TranslateSdlEvent(KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_F5), kScreen));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(TranslateSdlEvent(quit, kScreen));
}

}  // namespace
