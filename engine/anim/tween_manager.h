#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/vector2.h"

namespace engine {

// Runs every tween of the game. The frame loop calls Update once per frame with both the game
// delta and the real delta; each tween advances by the one its TweenTime names.
//
// Tweens act on their targets through a pointer (a float or a Vector2 that must outlive the
// tween, or be killed first) or through a setter callback, so any object can be tweened.
// Durations are seconds; a duration of 0 (or less) completes at the next update. The values are
// written on every update, the end value exactly on completion.
//
// Tween objects are pooled: a finished tween's slot (with its tweeny curve) is reused by the next
// one, so after the pool has grown to the largest number of tweens alive at once, starting and
// running tweens allocates nothing (as long as the callbacks' captures fit std::function's
// inline buffer, two pointers).
//
// A tween started from a callback during Update begins moving at the next Update.
class TweenManager {
 public:
  // `reserve` slots are made up front.
  explicit TweenManager(std::size_t reserve = 32);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Moves *target from its current value to `to`.
  Tween Move(Vector2* target, Vector2 to, float duration);
  Tween Move(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> setter);

  // Scales *target (a per-axis scale) from its current value to `to` (uniform or per axis).
  Tween Scale(Vector2* target, float to, float duration);
  Tween Scale(Vector2* target, Vector2 to, float duration);
  Tween Scale(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> setter);

  // Fades *alpha (0..1) from its current value to `to`.
  Tween Fade(float* alpha, float to, float duration);
  Tween Fade(float from, float to, float duration, std::function<void(float)> setter);

  // A plain value from `from` to `to`; `onUpdate` receives the value at every update.
  Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);

  // A rotation shake written as an offset in degrees, to be added to the object's own rotation:
  // `strength` degrees at most, `vibrato` oscillations over the duration, `randomness` 0..180
  // (see ShakeCurve), shrinking towards the end with `fadeOut`. The offset starts and ends at 0.
  // Random numbers come from Random::Shared().
  Tween ShakeRotation(float* offset, float duration, float strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
  Tween ShakeRotation(float duration, float strength, int vibrato, float randomness, bool fadeOut,
                      std::function<void(float)> setter);

  // Advances every running tween: game-time tweens by `gameDeltaTime`, real-time ones by
  // `realDeltaTime` (seconds).
  void Update(float gameDeltaTime, float realDeltaTime);

  // Ends every tween of `target` (see Tween::Stop); returns how many were running.
  int Kill(const void* target, bool complete = false);
  // Ends every tween.
  void KillAll(bool complete = false);

  std::size_t activeCount() const { return active_; }
  // Slots made so far (running and free); grows only while more tweens run at once than before.
  std::size_t poolSize() const { return slots_.size(); }

  // The process-wide manager the game's views use; the frame loop updates it.
  static TweenManager& Shared();

 private:
  friend class Tween;
  struct Slot;

  Slot* Resolve(const Tween& handle);
  Tween Start(TweenKind kind, float duration, Slot*& slot);
  // A Move or Scale tween of a Vector2, through a pointer or a setter.
  Tween StartVector(TweenKind kind, Vector2* target, Vector2 to, float duration);
  Tween StartVector(TweenKind kind, Vector2 from, Vector2 to, float duration,
                    std::function<void(Vector2)> setter);
  void Advance(Slot& slot, float deltaTime);
  void Apply(Slot& slot, float eased);
  void Finish(Slot& slot, bool complete);
  void Release(Slot& slot);

  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t active_ = 0;
  bool updating_ = false;
};

}  // namespace engine
