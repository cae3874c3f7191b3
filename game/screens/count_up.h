#pragma once

#include <functional>

#include "engine/ui/ui_ticker.h"

// A number counted from one value to another over a time on the UI clock (the coin counters of
// the round-end screens). Each step shows the current whole value; `done` runs at the end.
class CountUp : private engine::UITickable {
 public:
  using Show = std::function<void(int value)>;

  CountUp() = default;
  ~CountUp() override = default;

  void Start(int from, int to, float seconds, Show show, std::function<void()> done = {});
  // Jumps to the end value (with its completion) when a count runs.
  void Finish();
  void Stop() { StopTicking(); }
  bool running() const { return ticking(); }

 private:
  void Tick(float dt) override;

  int from_ = 0;
  int to_ = 0;
  float seconds_ = 0.0f;
  float elapsed_ = 0.0f;
  Show show_;
  std::function<void()> done_;
};
