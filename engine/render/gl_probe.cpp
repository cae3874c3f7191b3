/*
 * Asks the current OpenGL context for its renderer string and matches it against known processor
 * rasterisers, so a caller holding an SDL renderer can tell software OpenGL from a graphics card.
 */
#include "engine/render/gl_probe.h"

#include <cstring>

namespace engine {

bool IsSoftwareOpenGLName(const std::string& glRenderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (glRenderer.find(name) != std::string::npos) return true;
  }
  return false;
}

std::string SoftwareOpenGLName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Comparing six characters lets "opengl", "opengles" and "opengles2" through alike; other
  // backends leave before a GL function is looked up.
  if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      std::strncmp(info.name, "opengl", 6) != 0) {
    return "";
  }
  // The renderer's context is current once it has been made.
  using GetString = const unsigned char*(SDLCALL*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return "";
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  if (name == nullptr) return "";
  const std::string text(reinterpret_cast<const char*>(name));
  return IsSoftwareOpenGLName(text) ? text : "";
}

}  // namespace engine
