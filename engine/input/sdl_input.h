#pragma once

#include <optional>

#include "engine/core/vector2.h"
#include "engine/input/input_event.h"

union SDL_Event;

namespace engine {

// Translates one SDL event into the kit's input event, or nothing for events the kit does not
// read. Finger positions (SDL's 0..1) are scaled to `screenSize` pixels. The mouse events SDL
// makes up from touches, and the touches it makes up from the mouse, are dropped so that one
// press is never seen twice.
// Game-controller events give the kit's pad events (axes scaled to -1..1, triggers to 0..1; a
// removed controller gives PadRemoved); open controllers first with HandleSdlGamepadDevice.
std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, Vector2 screenSize);

// Starts SDL's game-controller layer (once; false when it cannot). Controllers already plugged
// in are then announced by SDL as device-added events.
bool InitSdlGamepads();
// Opens a game controller on its device-added event and closes it on its device-removed event;
// true when the event was one of those. Call it for every event before translating it.
bool HandleSdlGamepadDevice(const SDL_Event& event);

}  // namespace engine
