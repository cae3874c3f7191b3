#pragma once

#include <functional>

#include "engine/render/color.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_ticker.h"

namespace engine {

enum class UIProgressTitle { None, Percent, ValueAndMax, Value };

// A horizontal bar showing value / max (clamped to 0..1). It draws its back and bar colours
// itself; a child "bar" is sized to the filled width and a child text "title" shows the value
// in the title style. TweenValue moves the value over time, driven by UIRoot::Update.
class UIProgressBar : public UIComponent, private UITickable {
 public:
  using StepHandler = std::function<void(UIProgressBar&)>;
  using DoneHandler = std::function<void()>;

  UIProgressBar();

  double value() const { return value_; }
  void SetValue(double value);  // stops a running tween
  double max() const { return max_; }
  void SetMax(double max);
  // value / max clamped to 0..1 (0 for a max of 0 or less).
  float fraction() const;

  // Moves the value from where it is to `target` over `seconds` (linear). `onStep` runs after
  // every change, `onDone` when the target is reached. A new tween replaces a running one
  // without calling the old one's onDone.
  void TweenValue(double target, float seconds, StepHandler onStep = {}, DoneHandler onDone = {});
  bool tweening() const { return ticking(); }
  // Stops a running tween; with `complete` the value jumps to the target and onDone runs.
  void StopTween(bool complete = false);
  // 0..1 of the running tween's time, 1 when none runs.
  float tweenProgress() const;

  UIProgressTitle titleType() const { return titleType_; }
  void SetTitleType(UIProgressTitle t);
  Color backColor() const { return backColor_; }
  void SetBackColor(Color c) { backColor_ = c; }
  Color barColor() const { return barColor_; }
  void SetBarColor(Color c) { barColor_ = c; }

 protected:
  void OnSizeChanged() override { Refresh(); }

 private:
  void Tick(float dt) override;
  void Refresh();
  void ApplyValue(double v);

  double value_ = 0.0;
  double max_ = 100.0;
  UIProgressTitle titleType_ = UIProgressTitle::None;
  Color backColor_ = colors::kClear;
  Color barColor_ = colors::kClear;
  double tweenFrom_ = 0.0;
  double tweenTo_ = 0.0;
  float tweenTime_ = 0.0f;
  float tweenElapsed_ = 0.0f;
  StepHandler onStep_;
  DoneHandler onDone_;
  float barFullWidth_ = -1.0f;  // the "bar" child's width at full value, taken on first use
};

}  // namespace engine
