#include <string_view>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/error.h"
#include "fuzz/fuzz_targets.h"

// A skeleton description as a template names it: parsed, then every animation played for a few
// frames, looped, the way a tank view runs it.
int FuzzSkeleton(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<const engine::SkeletonData> skeleton;
  try {
    skeleton = engine::SkeletonData::FromJsonText(text, "fuzz");
  } catch (const engine::Error&) {
    return 0;
  }
  engine::Skeleton instance(skeleton);
  for (const auto& animation : skeleton->animations()) {
    instance.SetAnimation(0, animation.name, true);
    for (int frame = 0; frame < 8; ++frame) instance.Update(1.0f / 60.0f);
    instance.Update(10.0f);
  }
  return 0;
}
