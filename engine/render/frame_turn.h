#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// Turns the pixels of a 32-bit surface about its centre, as a camera turned by `degrees`
// (counter-clockwise, the camera's own sense) would show them: each pixel takes the nearest pixel
// of the straight picture, and the corners the turn uncovers repeat the edge pixels. `buffer`
// keeps the straight copy between calls (no allocation once it has grown). Returns false, and
// changes nothing, for a surface that is not 32 bits per pixel or cannot be locked.
//
// The software renderer uses it for a camera turned by a little (the hit shake): the world is
// drawn straight, through the fast copies and the cached ground, and turned once, where each
// picture drawn turned goes through SDL's slow triangle fill.
bool TurnSurfacePixels(SDL_Surface* surface, float degrees, std::vector<std::uint32_t>& buffer);

}  // namespace engine
