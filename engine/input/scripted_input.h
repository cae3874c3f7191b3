#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/input/stick_id.h"

namespace engine {

// A timeline of stick input for tests and bots: at time t, press a stick with its knob at an
// offset, move the knob, release it. Offsets are stick vectors (y up, 1 = the rim). Times are
// seconds from the start of the script; the kit plays it as its frames advance.
enum class ScriptAction { Press, Move, Release };

struct ScriptStep {
  float time = 0.0f;
  StickId stick = StickId::Direction;
  ScriptAction action = ScriptAction::Press;
  Vector2 offset;
};

class ScriptedInput {
 public:
  // Steps run in time order; steps at the same time run in the order they were added.
  ScriptedInput& Press(float time, StickId stick, Vector2 offset = {});
  ScriptedInput& Move(float time, StickId stick, Vector2 offset);
  ScriptedInput& Release(float time, StickId stick);
  // Press and release at the same moment: touchStart, moveEnd, touchUp.
  ScriptedInput& Tap(float time, StickId stick);
  // Press centred at `time`, move to `offset`, hold for `duration`, release.
  ScriptedInput& Drag(float time, StickId stick, Vector2 offset, float duration);
  ScriptedInput& Add(const ScriptStep& step);

  void Clear();
  // Back to time 0 with the same steps.
  void Rewind();

  // Moves the script's clock by `deltaTime` seconds and hands every step that became due
  // (time <= the new clock) to `apply`, in order.
  void Advance(float deltaTime, const std::function<void(const ScriptStep&)>& apply);

  double time() const { return time_; }
  bool finished() const { return next_ >= steps_.size(); }
  const std::vector<ScriptStep>& steps() const { return steps_; }

 private:
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  double time_ = 0.0;  // double: long bot runs must not drift off the frames
};

}  // namespace engine
