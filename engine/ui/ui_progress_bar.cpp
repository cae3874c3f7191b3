/*
 * Holds a value against a maximum and keeps the child bar's width and the title text in step with
 * them. Changes of value, maximum, title style or size all end in Refresh, which alone touches the
 * children. A tween feeds the same path: TweenValue registers with the ticker, Tick interpolates
 * through ApplyValue, and StopTween ends it. A tween is running exactly while the bar is ticking.
 */
#include "engine/ui/ui_progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_text.h"

namespace engine {

UIProgressBar::UIProgressBar() : UIComponent(UIElementType::ProgressBar) {}

void UIProgressBar::SetValue(double value) {
  StopTween(false);
  ApplyValue(value);
}

void UIProgressBar::SetMax(double max) {
  max_ = max;
  Refresh();
}

float UIProgressBar::fraction() const {
  if (max_ <= 0.0) return 0.0f;
  return static_cast<float>(std::clamp(value_ / max_, 0.0, 1.0));
}

void UIProgressBar::SetTitleType(UIProgressTitle t) {
  titleType_ = t;
  Refresh();
}

void UIProgressBar::ApplyValue(double v) {
  value_ = v;
  Refresh();
}

void UIProgressBar::TweenValue(double target, float seconds, StepHandler onStep,
                               DoneHandler onDone) {
  StopTicking();
  tweenFrom_ = value_;
  tweenTo_ = target;
  tweenTime_ = std::max(0.0f, seconds);
  tweenElapsed_ = 0.0f;
  onStep_ = std::move(onStep);
  onDone_ = std::move(onDone);
  if (tweenTime_ <= 0.0f) {
    // Nothing to wait for: arrive now, as a finished tween would.
    StartTicking();
    // StopTween returns early unless the bar is ticking, hence the registration just before.
    StopTween(true);
    return;
  }
  StartTicking();
}

void UIProgressBar::StopTween(bool complete) {
  if (!ticking()) return;
  StopTicking();
  if (!complete) {
    onStep_ = {};
    onDone_ = {};
    return;
  }
  tweenElapsed_ = tweenTime_;
  ApplyValue(tweenTo_);
  // Ticking has stopped and both handlers sit in locals, so either may call TweenValue without its
  // new handlers being lost here.
  StepHandler step = std::move(onStep_);
  DoneHandler done = std::move(onDone_);
  if (step) step(*this);
  if (done) done();
}

float UIProgressBar::tweenProgress() const {
  if (!ticking() || tweenTime_ <= 0.0f) return 1.0f;
  return std::clamp(tweenElapsed_ / tweenTime_, 0.0f, 1.0f);
}

void UIProgressBar::Tick(float dt) {
  tweenElapsed_ += dt;
  if (tweenElapsed_ >= tweenTime_) {
    StopTween(true);
    return;
  }
  // From 20 to 80 over 2 seconds, 0.5 elapsed gives t = 0.25 and a value of 35.
  const double t = static_cast<double>(tweenElapsed_ / tweenTime_);
  ApplyValue(tweenFrom_ + (tweenTo_ - tweenFrom_) * t);
  if (onStep_) {
    StepHandler step = onStep_;  // the handler may replace the tween
    step(*this);
  }
}

void UIProgressBar::Refresh() {
  if (UIElement* bar = GetChild("bar")) {
    // Measured once, because the next line overwrites the width: with 200 at full and a value of
    // 30 of 120, the bar becomes 50 wide.
    if (barFullWidth_ < 0.0f) barFullWidth_ = bar->width();
    bar->SetSize(barFullWidth_ * fraction(), bar->height());
  }
  UIElement* title = GetChild("title");
  UIText* text = title ? title->AsText() : nullptr;
  if (!text) return;
  auto whole = [](double v) { return std::to_string(static_cast<long long>(std::llround(v))); };
  switch (titleType_) {
    case UIProgressTitle::None:
      break;
    case UIProgressTitle::Percent:
      text->SetText(whole(fraction() * 100.0) + "%");
      break;
    case UIProgressTitle::ValueAndMax:
      // The value is not clamped here, so 150 of 100 reads 150/100 while the bar stays at full
      // width.
      text->SetText(whole(value_) + "/" + whole(max_));
      break;
    case UIProgressTitle::Value:
      text->SetText(whole(value_));
      break;
  }
}

}  // namespace engine
