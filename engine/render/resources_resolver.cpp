// Kept apart from picture_cache.cpp so that programs which resolve pictures from a plain folder
// do not need the resource loader.
#include "engine/core/resources.h"
#include "engine/render/picture_cache.h"

namespace engine {

PictureResolver ResourcesResolver(Resources& resources) {
  return [&resources](std::string_view path, std::string_view extension) {
    return resources.Resolve(path, {extension});
  };
}

}  // namespace engine
