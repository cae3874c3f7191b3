/*
 * Plays a list of timed property changes on a component and its children. Play records the start
 * values and registers with the ticker; each Tick uses up the delay, advances the run's clock and
 * has Apply set every started item from that time. Finish is the single way out, whether the runs
 * are used up or Stop is called. Targets are looked up by name at each use, so items whose child
 * is absent are skipped.
 */
#include "engine/ui/ui_transition.h"

#include <algorithm>

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_ease.h"

namespace engine {

UITransition::UITransition(UIComponent& owner, std::string name,
                           std::vector<UITransitionItem> items)
    : owner_(owner), name_(std::move(name)), items_(std::move(items)), starts_(items_.size()) {}

float UITransition::duration() const {
  float end = 0.0f;
  for (const auto& item : items_) end = std::max(end, item.time + item.duration);
  return end;
}

UIElement* UITransition::Target(const UITransitionItem& item) const {
  if (item.target.empty()) return &owner_;
  return owner_.GetChild(item.target);
}

void UITransition::Play(Done onComplete) {
  Play(1, 0.0f, std::move(onComplete));
}

void UITransition::Play(int times, float delay, Done onComplete) {
  StopTicking();
  onComplete_ = std::move(onComplete);
  // A count of 0 plays once; any negative count means endless.
  timesLeft_ = times < 0 ? -1 : std::max(1, times);
  delay_ = std::max(0.0f, delay);
  elapsed_ = 0.0f;
  CaptureStarts();
  // With neither length nor delay the end state is set at once. An endless play goes on to tick,
  // so that it still counts as playing until stopped.
  if (duration() <= 0.0f && delay_ <= 0.0f) {
    Apply(0.0f);
    if (timesLeft_ >= 0) {
      Finish(true);
      return;
    }
  }
  // Shows the first frame now instead of at the next tick; during a delay the elements keep their
  // current look.
  if (delay_ <= 0.0f) Apply(0.0f);
  StartTicking();
}

void UITransition::CaptureStarts() {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const UITransitionItem& item = items_[i];
    if (item.from) {
      starts_[i] = *item.from;
      continue;
    }
    const UIElement* e = Target(item);
    if (!e) continue;
    switch (item.property) {
      case UITransitionProperty::Position:
        starts_[i] = {e->x(), e->y()};
        break;
      case UITransitionProperty::Alpha:
        starts_[i] = {e->alpha(), 0.0f};
        break;
      case UITransitionProperty::Scale:
        starts_[i] = {e->scale().x, e->scale().y};
        break;
      case UITransitionProperty::Visible:
        break;
    }
  }
}

void UITransition::Apply(float at) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const UITransitionItem& item = items_[i];
    // Items that have not started leave their element untouched, so an earlier item on the same
    // property stays in effect until then.
    if (at < item.time) continue;
    UIElement* e = Target(item);
    if (!e) continue;
    // An item at time 0.5 lasting 2 seconds is a quarter done at 1 second, before easing.
    const float t = item.duration > 0.0f ? (at - item.time) / item.duration : 1.0f;
    const float k = EaseProgress(item.ease, t);
    const auto& a = starts_[i];
    const auto& b = item.to;
    auto mix = [k](float x, float y) { return x + (y - x) * k; };
    switch (item.property) {
      case UITransitionProperty::Position:
        e->SetPosition(mix(a[0], b[0]), mix(a[1], b[1]));
        break;
      case UITransitionProperty::Alpha:
        e->SetAlpha(mix(a[0], b[0]));
        break;
      case UITransitionProperty::Scale:
        e->SetScale(mix(a[0], b[0]), mix(a[1], b[1]));
        break;
      case UITransitionProperty::Visible:
        e->SetVisible(item.visible);
        break;
    }
  }
}

void UITransition::Tick(float dt) {
  if (delay_ > 0.0f) {
    delay_ -= dt;
    if (delay_ > 0.0f) return;
    // The part of the frame left after the delay counts towards the run: 0.1 of delay and a dt of
    // 0.25 leave 0.15.
    dt = -delay_;
    delay_ = 0.0f;
  }
  elapsed_ += dt;
  const float length = duration();
  // One long frame can finish several runs. With a length of 1, 3 runs left and 2.3 elapsed, two
  // runs end and the third stands at 0.3. The end state is applied each time, so no run's final
  // values are skipped.
  while (elapsed_ >= length) {
    Apply(length);
    if (timesLeft_ > 0) --timesLeft_;
    if (timesLeft_ == 0) {
      // The completion may have called Play again, so nothing may follow it here.
      Finish(true);
      return;
    }
    if (length <= 0.0f) return;  // an endless empty loop: nothing more to show this frame
    elapsed_ -= length;
    // Items without `from` start the next run from where the last one left the element.
    CaptureStarts();
  }
  Apply(elapsed_);
}

void UITransition::Stop(bool setToEnd, bool complete) {
  if (!ticking()) return;
  if (setToEnd) Apply(duration());
  Finish(complete);
}

void UITransition::Finish(bool complete) {
  StopTicking();
  // Ticking has ended and the member is emptied before the call, so the completion can start a new
  // play with its own callback.
  Done done = std::move(onComplete_);
  onComplete_ = {};
  if (complete && done) done();
}

}  // namespace engine
