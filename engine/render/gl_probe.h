#pragma once

#include <SDL.h>

#include <string>

namespace engine {

// SDL counts an OpenGL renderer as accelerated even when the driver rasterises on the processor
// (Mesa's llvmpipe, softpipe or swrast: virtual machines, remote desktops, X servers without a
// GPU). Returns that driver's name ("llvmpipe (LLVM 15.0.6, 256 bits)"), or "" for a real GPU,
// a renderer that is not OpenGL, or when the driver cannot be asked.
std::string SoftwareOpenGLName(SDL_Renderer* renderer);

// Whether an OpenGL renderer string names one of those processor rasterisers.
bool IsSoftwareOpenGLName(const std::string& glRenderer);

}  // namespace engine
