#include "engine/input/scripted_input.h"

#include <algorithm>

namespace engine {

ScriptedInput& ScriptedInput::Add(const ScriptStep& step) {
  // Insert after every step at the same time or earlier, keeping the order of addition.
  auto at = std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(),
                             step.time, [](float t, const ScriptStep& s) { return t < s.time; });
  steps_.insert(at, step);
  return *this;
}

ScriptedInput& ScriptedInput::Press(float time, StickId stick, Vector2 offset) {
  return Add({time, stick, ScriptAction::Press, offset});
}

ScriptedInput& ScriptedInput::Move(float time, StickId stick, Vector2 offset) {
  return Add({time, stick, ScriptAction::Move, offset});
}

ScriptedInput& ScriptedInput::Release(float time, StickId stick) {
  return Add({time, stick, ScriptAction::Release, {}});
}

ScriptedInput& ScriptedInput::Tap(float time, StickId stick) {
  Press(time, stick);
  return Release(time, stick);
}

ScriptedInput& ScriptedInput::Drag(float time, StickId stick, Vector2 offset, float duration) {
  Press(time, stick);
  Move(time, stick, offset);
  return Release(time + std::max(0.0f, duration), stick);
}

void ScriptedInput::Clear() {
  steps_.clear();
  Rewind();
}

void ScriptedInput::Rewind() {
  next_ = 0;
  time_ = 0.0;
}

void ScriptedInput::Advance(float deltaTime, const std::function<void(const ScriptStep&)>& apply) {
  time_ += static_cast<double>(std::max(0.0f, deltaTime));
  // Small slack so that a step at 1.0 s runs on the 60th frame of 1/60 s.
  const double due = time_ + 1e-4;
  while (next_ < steps_.size() && static_cast<double>(steps_[next_].time) <= due) {
    const ScriptStep step = steps_[next_++];  // a copy: `apply` may add steps
    apply(step);
  }
}

}  // namespace engine
