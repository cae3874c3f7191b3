#include "engine/ui/ui_ticker.h"

#include <algorithm>

namespace engine {

UITickable::~UITickable() {
  StopTicking();
}

void UITickable::StartTicking() {
  if (ticking_) return;
  ticking_ = true;
  UITicker::Shared().Add(this);
}

void UITickable::StopTicking() {
  if (!ticking_) return;
  ticking_ = false;
  UITicker::Shared().Remove(this);
}

UITicker& UITicker::Shared() {
  // Never destroyed: screens kept in static registries may outlive any static ticker, and their
  // transitions unregister here when they go.
  static UITicker* ticker = new UITicker();
  return *ticker;
}

void UITicker::Add(UITickable* t) {
  active_.push_back(t);
}

void UITicker::Remove(UITickable* t) {
  auto it = std::find(active_.begin(), active_.end(), t);
  if (it == active_.end()) return;
  if (advancing_) {
    *it = nullptr;  // the slot may be under the running loop's index
  } else {
    active_.erase(it);
  }
}

void UITicker::Advance(float dt) {
  if (advancing_) return;
  advancing_ = true;
  // Index loop: ticks may add (appended, not ticked this time) or remove (nulled) entries.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (UITickable* t = active_[i]) t->Tick(dt);
  }
  advancing_ = false;
  active_.erase(std::remove(active_.begin(), active_.end(), nullptr), active_.end());
}

std::size_t UITicker::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(active_.begin(), active_.end(), [](UITickable* t) { return t != nullptr; }));
}

}  // namespace engine
