#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/world/template.h"
#include "engine/world/world.h"

namespace testing_support {

// A headless frame loop with routines, scenes, a World (synchronous path searches) and the
// shipped templates. Members in construction order; the World goes before the scenes' objects
// are torn down, which also covers the "world destroyed first" path of every component.
struct WorldFixture : ::testing::Test {
  engine::Time time;
  engine::FrameLoop loop{time};
  engine::RoutineScheduler routines{time};
  engine::SceneManager scenes{routines};
  engine::Resources resources{TANKARENA_TEST_ASSETS};
  engine::TemplateLibrary templates{resources, scenes};
  std::unique_ptr<engine::World> world;

  WorldFixture() {
    routines.Attach(loop);
    scenes.Attach(loop);
    engine::WorldOptions options;
    options.pathMode = engine::PathFinderMode::Synchronous;
    world = std::make_unique<engine::World>(loop, options);
  }

  engine::SceneObject* Make(const char* name, engine::SceneObject* parent = nullptr) {
    return scenes.CreateObject(name, parent);
  }
};

}  // namespace testing_support
