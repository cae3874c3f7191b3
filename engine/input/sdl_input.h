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
std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, Vector2 screenSize);

}  // namespace engine
