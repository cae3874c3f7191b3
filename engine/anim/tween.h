#pragma once

#include <cstdint>
#include <functional>

#include "engine/anim/ease.h"

namespace engine {

class TweenManager;

// Which clock drives a tween: the frame's game time (scaled, stops while the game is paused) or
// real time (unscaled; for screens that animate during a pause).
enum class TweenTime { Game, Real };

enum class TweenKind { Move, Scale, Fade, Value, ShakeRotation };

// A handle to a running tween, returned by TweenManager's starters. It is a small value: copy it
// freely. Once the tween completes or is stopped, its slot goes back to the pool and the handle
// goes stale; every call on a stale (or default-constructed) handle does nothing, so a handle can
// be kept past the tween's life without checks.
//
// The setters are meant to be chained right after starting:
//   tweens.Move(&pos, target, 1.0f).SetEase(Ease::InOutSine).OnComplete([this] { Arrived(); });
// Settings changed after the first update apply from the next update on.
class Tween {
 public:
  Tween() = default;

  // True while the tween runs (also during its delay).
  bool IsActive() const;

  Tween& SetEase(Ease ease);
  Tween& SetTime(TweenTime time);
  // Seconds (of the tween's clock) to wait before the tween starts moving its value.
  Tween& SetDelay(float seconds);
  // The object this tween belongs to, for TweenManager::Kill(target). Pointer tweens start with
  // the pointer as their target; setter tweens start with none.
  Tween& SetTarget(const void* target);
  // Called once, after the last value update, when the tween completes by itself or is stopped
  // with completion. The callback may start or stop tweens. Keep captures small (two pointers)
  // and the steady state allocates nothing.
  Tween& OnComplete(std::function<void()> callback);

  // Ends the tween. With `complete` the value jumps to its end and the completion callback runs;
  // without it the value stays where it is and no callback runs.
  void Stop(bool complete = false);

  bool operator==(const Tween&) const = default;

 private:
  friend class TweenManager;
  Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}

  TweenManager* manager_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
