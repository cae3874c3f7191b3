#include <memory>
#include <string_view>

#include "engine/core/error.h"
#include "engine/core/frame_loop.h"
#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/world/template.h"
#include "engine/world/world.h"
#include "fuzz/fuzz_targets.h"

namespace {

// A headless world as a round has it: frame loop, routines, scenes, physics, drawing list.
struct FuzzWorld {
  engine::Time time;
  engine::FrameLoop loop{time};
  engine::RoutineScheduler routines{time};
  engine::SceneManager scenes{routines};
  engine::Resources resources{FuzzAssetRoot()};
  std::unique_ptr<engine::World> world;
  FuzzWorld() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    routines.Attach(loop);
    scenes.Attach(loop);
    engine::WorldOptions options;
    options.pathMode = engine::PathFinderMode::Synchronous;
    world = std::make_unique<engine::World>(loop, options);
  }
};

}  // namespace

// A template (arena, tank, shell, pickup) as the game instantiates it: parsed, built into the
// world, then a few frames of physics, triggers, animation and drawing run over it.
int FuzzTemplate(const std::uint8_t* data, std::size_t size) {
  static FuzzWorld w;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto json = engine::ReadOrderedJson(text, "fuzz");
  if (!json) return 0;
  engine::SceneObject* instance = nullptr;
  try {
    auto parsed = engine::Template::FromJson(*json, "fuzz", &w.resources);
    instance = parsed->Instantiate(w.scenes, nullptr);
  } catch (const engine::Error&) {
    return 0;
  }
  for (int frame = 0; frame < 4; ++frame) w.loop.RunFrame();
  if (instance != nullptr) instance->Destroy();
  w.loop.RunFrame();
  return 0;
}
