#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace testing_support {

// A headless frame loop with routines and a scene manager attached, and a trace that the
// Recorder behaviours below write to.
struct SceneFixture : ::testing::Test {
  // First: the manager's teardown still writes OnDestroy lines into it.
  std::vector<std::string> trace;
  engine::Time time;
  engine::FrameLoop loop{time};
  engine::RoutineScheduler routines{time};
  engine::SceneManager scenes{routines};

  SceneFixture() {
    routines.Attach(loop);
    scenes.Attach(loop);
  }

  // The trace entries that start with `prefix`, prefix removed.
  std::vector<std::string> TraceOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : trace) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    }
    return out;
  }
};

// Writes "<label>.<Step>" to a trace for every lifecycle step it receives.
class Recorder : public engine::Behaviour {
 public:
  Recorder(std::vector<std::string>* trace, std::string label, int executionOrder = 0)
      : Behaviour(executionOrder), trace_(trace), label_(std::move(label)) {}

  bool logFrames = true;  // Update and LateUpdate too
  bool logFixed = false;  // FixedUpdate too (how many run per frame depends on the step)

 protected:
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override {
    if (logFrames) Log("Update");
  }
  void FixedUpdate() override {
    if (logFixed) Log("FixedUpdate");
  }
  void LateUpdate() override {
    if (logFrames) Log("LateUpdate");
  }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Log(paused ? "Pause" : "Resume"); }
  void OnTriggerEnter2D(const engine::TriggerContact& contact) override {
    Log("Trigger:" + contact.otherTag + ":" + std::to_string(contact.otherId));
  }

  void Log(const std::string& step) { trace_->push_back(label_ + "." + step); }

 private:
  std::vector<std::string>* trace_;
  std::string label_;
};

}  // namespace testing_support
