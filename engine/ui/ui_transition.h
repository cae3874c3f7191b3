#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/ui/ui_ticker.h"

namespace engine {

class UIComponent;
class UIElement;

enum class UITransitionProperty { Position, Alpha, Scale, Visible };

// One timed change of one element. `time` and `duration` are seconds from the transition's
// start; a duration of 0 sets the value at `time`. Without `from` a tween starts from the value
// the element has when the transition is played. Position and scale use both numbers, alpha the
// first, visibility `visible`.
struct UITransitionItem {
  std::string target;  // child name in the owning component; "" is the component itself
  UITransitionProperty property = UITransitionProperty::Alpha;
  float time = 0.0f;
  float duration = 0.0f;
  std::optional<std::array<float, 2>> from;
  std::array<float, 2> to{};
  bool visible = true;
  Ease ease = Ease::OutQuad;
};

// A named animation of a component's elements, played by time from UIRoot::Update. Play runs it
// `times` times (-1: until stopped) after `delay` seconds and calls the completion once at the
// end. Main thread only.
class UITransition : private UITickable {
 public:
  using Done = std::function<void()>;

  UITransition(UIComponent& owner, std::string name, std::vector<UITransitionItem> items);

  const std::string& name() const { return name_; }
  const std::vector<UITransitionItem>& items() const { return items_; }
  // Seconds of one run: the end of the last item.
  float duration() const;

  // Restarts from the beginning when already playing (the old completion is dropped). A
  // transition without length completes at once.
  void Play(Done onComplete = {});
  void Play(int times, float delay, Done onComplete = {});
  // With `setToEnd` every item jumps to its end value; with `complete` the completion runs.
  void Stop(bool setToEnd = true, bool complete = false);
  bool playing() const { return ticking(); }

 private:
  void Tick(float dt) override;
  UIElement* Target(const UITransitionItem& item) const;
  void CaptureStarts();
  void Apply(float at);  // sets every started item as it stands `at` seconds into a run
  void Finish(bool complete);

  UIComponent& owner_;
  std::string name_;
  std::vector<UITransitionItem> items_;
  std::vector<std::array<float, 2>> starts_;  // per item: the from values of this play
  int timesLeft_ = 0;                         // -1: forever
  float delay_ = 0.0f;
  float elapsed_ = 0.0f;
  Done onComplete_;
};

}  // namespace engine
