/*
 * Steps a shown integer toward its target, with Finish as the common end for zero durations,
 * elapsed time and early jumps.
 */
#include "game/screens/count_up.h"

#include <cmath>

void CountUp::Start(int from, int to, float seconds, Show show, std::function<void()> done) {
  from_ = from;
  to_ = to;
  seconds_ = seconds;
  elapsed_ = 0.0f;
  show_ = std::move(show);
  done_ = std::move(done);
  if (show_) show_(from_);
  if (seconds_ <= 0.0f) {
    Finish();
    return;
  }
  StartTicking();
}

void CountUp::Finish() {
  StopTicking();
  if (show_) show_(to_);
  // Moved out before the call, so a callback that starts another count keeps its new done_.
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done();
}

void CountUp::Tick(float dt) {
  elapsed_ += dt;
  if (elapsed_ >= seconds_) {
    Finish();
    return;
  }
  double t = elapsed_ / seconds_;
  // Counting 0 to 10, t = 0.55 shows 5.
  if (show_) show_(from_ + static_cast<int>(std::floor((to_ - from_) * t)));
}
