#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Something the UI animates over time: a playing transition, a progress bar's value tween, a
// list's scroll. It ticks only while registered; destroying it unregisters it.
class UITickable {
 public:
  UITickable() = default;
  UITickable(const UITickable&) = delete;
  UITickable& operator=(const UITickable&) = delete;

  // Seconds since the last tick; called by UITicker::Advance between StartTicking and
  // StopTicking. May start or stop any tickable, itself included.
  virtual void Tick(float dt) = 0;
  bool ticking() const { return ticking_; }

 protected:
  virtual ~UITickable();
  void StartTicking();
  void StopTicking();

 private:
  bool ticking_ = false;
};

// The one clock of the UI toolkit. UIRoot::Update(dt) advances it once per frame; tickables that
// start during an Advance first tick on the next one. Main thread only.
class UITicker {
 public:
  static UITicker& Shared();

  void Advance(float dt);
  std::size_t activeCount() const;

 private:
  friend class UITickable;
  void Add(UITickable* t);
  void Remove(UITickable* t);

  std::vector<UITickable*> active_;  // null: removed, compacted after the current Advance
  bool advancing_ = false;
};

}  // namespace engine
