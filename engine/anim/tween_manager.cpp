/*
 * Runs pooled tweens that write eased values through a pointer or a setter. A starter takes a slot
 * from the free list, resets it and returns a handle of index and generation, through which the
 * chained setters reach that slot. Update passes each live, unarmed slot to Advance, which turns
 * seconds into whole milliseconds on the tweeny curve and gives the eased progress to Apply.
 * Completion, Stop and Kill all go through Finish, which releases the slot before the completion
 * callback runs.
 */
#include "engine/anim/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <tweeny/tweeny.h>

#include "engine/anim/shake_curve.h"
#include "engine/core/random.h"

namespace engine {

namespace {

// tweeny keeps durations as 16-bit milliseconds; longer tweens run a compressed curve.
constexpr int kMaxCurveMs = 65535;

// There is no default case, so a value outside the enumerators leaves the easing as it was. On a
// running tween the elapsed time is kept, so the value can jump to where the new easing puts it.
void SetCurveEase(tweeny::tween<float>& curve, Ease ease) {
  using e = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      curve.via(e::linear);
      break;
    case Ease::InQuad:
      curve.via(e::quadraticIn);
      break;
    case Ease::OutQuad:
      curve.via(e::quadraticOut);
      break;
    case Ease::InOutQuad:
      curve.via(e::quadraticInOut);
      break;
    case Ease::InCubic:
      curve.via(e::cubicIn);
      break;
    case Ease::OutCubic:
      curve.via(e::cubicOut);
      break;
    case Ease::InOutCubic:
      curve.via(e::cubicInOut);
      break;
    case Ease::InSine:
      curve.via(e::sinusoidalIn);
      break;
    case Ease::OutSine:
      curve.via(e::sinusoidalOut);
      break;
    case Ease::InOutSine:
      curve.via(e::sinusoidalInOut);
      break;
    case Ease::InBack:
      curve.via(e::backIn);
      break;
    case Ease::OutBack:
      curve.via(e::backOut);
      break;
    case Ease::OutElastic:
      curve.via(e::elasticOut);
      break;
    case Ease::OutBounce:
      curve.via(e::bounceOut);
      break;
  }
}

}  // namespace

// The vector pair serves Move and Scale, the float pair Fade and Value; ShakeRotation takes its
// value from `shake` instead.
struct TweenManager::Slot {
  std::uint32_t index = 0;
  // Goes up on each release, which makes older handles stale.
  std::uint32_t generation = 1;
  bool live = false;
  bool armed = false;  // started during the running Update: waits for the next one
  TweenKind kind = TweenKind::Value;
  TweenTime time = TweenTime::Game;
  // Only compared by address in Kill; values are written through vecTarget or floatTarget, so
  // SetTarget does not change where they go.
  const void* target = nullptr;
  float delay = 0.0f;
  int durationMs = 0;
  // The length the curve itself runs at: durationMs, held within 1 to kMaxCurveMs.
  int curveMs = 1;
  int elapsedMs = 0;
  double carryMs = 0.0;  // fraction of a millisecond not yet handed to the curve
  // Progress 0 -> 1 through the easing; made once per slot and re-timed on reuse.
  tweeny::tween<float> curve = tweeny::from(0.0f).to(1.0f).during(1);

  Vector2 fromV, toV;
  Vector2* vecTarget = nullptr;
  std::function<void(Vector2)> vecSetter;
  float fromF = 0.0f, toF = 0.0f;
  float* floatTarget = nullptr;
  std::function<void(float)> floatSetter;
  std::function<void()> onComplete;
  ShakeCurve shake;
};

TweenManager::TweenManager(std::size_t reserve) {
  slots_.reserve(reserve);
  free_.reserve(reserve);
  for (std::size_t i = 0; i < reserve; ++i) {
    auto slot = std::make_unique<Slot>();
    slot->index = static_cast<std::uint32_t>(i);
    slots_.push_back(std::move(slot));
  }
  // Hand out low indices first.
  for (std::size_t i = reserve; i > 0; --i) free_.push_back(static_cast<std::uint32_t>(i - 1));
}

// Defaulted here because the unique_ptrs need the complete Slot, which the header only declares.
// Tweens still running are dropped without their completion callbacks.
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Shared() {
  static TweenManager manager(64);
  return manager;
}

// Gives null unless the slot is live and of the handle's generation. If the handle holds
// generation 3 and the slot was released and taken again, the slot is at 4, so the old handle
// cannot reach the new tween.
TweenManager::Slot* TweenManager::Resolve(const Tween& handle) {
  if (handle.manager_ != this || handle.index_ >= slots_.size()) return nullptr;
  Slot* slot = slots_[handle.index_].get();
  return (slot->live && slot->generation == handle.generation_) ? slot : nullptr;
}

// The slot is live on return but has no target or values yet; the caller must fill them in through
// `out`. The setters and the callback need no reset here, as Release cleared them.
Tween TweenManager::Start(TweenKind kind, float duration, Slot*& out) {
  Slot* slot = nullptr;
  if (!free_.empty()) {
    slot = slots_[free_.back()].get();
    free_.pop_back();
  } else {
    auto made = std::make_unique<Slot>();
    made->index = static_cast<std::uint32_t>(slots_.size());
    slot = made.get();
    slots_.push_back(std::move(made));
    // Keeps room for every slot's index, so that the push_back in Release need not allocate.
    free_.reserve(slots_.capacity());
  }
  slot->live = true;
  // Without this mark, a tween started during Update would move in the same pass if its slot lay
  // ahead of the loop, and a frame later if it lay behind.
  slot->armed = updating_;
  slot->kind = kind;
  slot->time = TweenTime::Game;
  slot->target = nullptr;
  slot->delay = 0.0f;
  // Rounds to the nearest millisecond: 0.25 s gives 250, while 0.0004 s gives 0 and completes at
  // its first advance.
  slot->durationMs = duration > 0.0f ? static_cast<int>(std::lround(duration * 1000.0f)) : 0;
  slot->curveMs = std::clamp(slot->durationMs, 1, kMaxCurveMs);
  slot->elapsedMs = 0;
  slot->carryMs = 0.0;
  slot->curve.during(static_cast<std::uint16_t>(slot->curveMs));
  SetCurveEase(slot->curve, kind == TweenKind::ShakeRotation ? Ease::Linear : Ease::OutQuad);
  slot->curve.seek(0.0f, true);
  slot->vecTarget = nullptr;
  slot->floatTarget = nullptr;
  ++active_;
  out = slot;
  return Tween(this, slot->index, slot->generation);
}

// The start value is read now, not when a delay ends, so changes made to *target during the delay
// are overwritten once the tween moves. `target` must not be null.
Tween TweenManager::StartVector(TweenKind kind, Vector2* target, Vector2 to, float duration) {
  Slot* slot = nullptr;
  Tween handle = Start(kind, duration, slot);
  slot->vecTarget = target;
  slot->target = target;
  slot->fromV = *target;
  slot->toV = to;
  return handle;
}

// The slot's `target` stays null, so Kill finds this tween only after SetTarget.
Tween TweenManager::StartVector(TweenKind kind, Vector2 from, Vector2 to, float duration,
                                std::function<void(Vector2)> setter) {
  Slot* slot = nullptr;
  Tween handle = Start(kind, duration, slot);
  slot->vecSetter = std::move(setter);
  slot->fromV = from;
  slot->toV = to;
  return handle;
}

Tween TweenManager::Move(Vector2* target, Vector2 to, float duration) {
  return StartVector(TweenKind::Move, target, to, duration);
}

Tween TweenManager::Move(Vector2 from, Vector2 to, float duration,
                         std::function<void(Vector2)> setter) {
  return StartVector(TweenKind::Move, from, to, duration, std::move(setter));
}

Tween TweenManager::Scale(Vector2* target, float to, float duration) {
  return Scale(target, Vector2{to, to}, duration);
}

Tween TweenManager::Scale(Vector2* target, Vector2 to, float duration) {
  return StartVector(TweenKind::Scale, target, to, duration);
}

Tween TweenManager::Scale(Vector2 from, Vector2 to, float duration,
                          std::function<void(Vector2)> setter) {
  return StartVector(TweenKind::Scale, from, to, duration, std::move(setter));
}

Tween TweenManager::Fade(float* alpha, float to, float duration) {
  Slot* slot = nullptr;
  Tween handle = Start(TweenKind::Fade, duration, slot);
  slot->floatTarget = alpha;
  slot->target = alpha;
  slot->fromF = *alpha;
  slot->toF = to;
  return handle;
}

Tween TweenManager::Fade(float from, float to, float duration, std::function<void(float)> setter) {
  Slot* slot = nullptr;
  Tween handle = Start(TweenKind::Fade, duration, slot);
  slot->floatSetter = std::move(setter);
  slot->fromF = from;
  slot->toF = to;
  return handle;
}

Tween TweenManager::Value(float from, float to, float duration,
                          std::function<void(float)> onUpdate) {
  Slot* slot = nullptr;
  Tween handle = Start(TweenKind::Value, duration, slot);
  slot->floatSetter = std::move(onUpdate);
  slot->fromF = from;
  slot->toF = to;
  return handle;
}

// The present value of *offset is not read; the first update that moves the tween overwrites it.
Tween TweenManager::ShakeRotation(float* offset, float duration, float strength, int vibrato,
                                  float randomness, bool fadeOut) {
  Slot* slot = nullptr;
  Tween handle = Start(TweenKind::ShakeRotation, duration, slot);
  slot->floatTarget = offset;
  slot->target = offset;
  slot->shake.Build(strength, vibrato, randomness, fadeOut, Random::Shared());
  return handle;
}

Tween TweenManager::ShakeRotation(float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut, std::function<void(float)> setter) {
  Slot* slot = nullptr;
  Tween handle = Start(TweenKind::ShakeRotation, duration, slot);
  slot->floatSetter = std::move(setter);
  slot->shake.Build(strength, vibrato, randomness, fadeOut, Random::Shared());
  return handle;
}

void TweenManager::Apply(Slot& slot, float eased) {
  // At the end the target gets the end value itself, not a lerp that may miss it by a rounding.
  const bool end = eased == 1.0f;
  switch (slot.kind) {
    case TweenKind::Move:
    case TweenKind::Scale: {
      const Vector2 v = end ? slot.toV : Vector2::Lerp(slot.fromV, slot.toV, eased);
      if (slot.vecTarget) *slot.vecTarget = v;
      if (slot.vecSetter) slot.vecSetter(v);
      break;
    }
    case TweenKind::Fade:
    case TweenKind::Value:
    case TweenKind::ShakeRotation: {
      // From 10 to 20, an eased 0.25 gives 12.5. OutBack passes 1 on its way, and 1.1 gives 21, so
      // values can leave the from-to range before the end.
      const float f = slot.kind == TweenKind::ShakeRotation ? slot.shake.Sample(eased)
                      : end                                 ? slot.toF
                            : slot.fromF + (slot.toF - slot.fromF) * eased;
      if (slot.floatTarget) *slot.floatTarget = f;
      if (slot.floatSetter) slot.floatSetter(f);
      break;
    }
  }
}

// A negative delta counts as 0. Finish can hand the slot to a new tween through the callback, so
// `slot` must not be touched after it; hence the returns.
void TweenManager::Advance(Slot& slot, float deltaTime) {
  float dt = std::max(0.0f, deltaTime);
  if (slot.delay > 0.0f) {
    slot.delay -= dt;
    if (slot.delay > 0.0f) return;
    // The part of the frame beyond the delay goes to the tween: with 0.010 s of delay left and a
    // frame of 0.016 s, it moves on by 0.006 s.
    dt = -slot.delay;
    slot.delay = 0.0f;
  }
  if (slot.durationMs <= 0) {
    Finish(slot, true);
    return;
  }
  // Whole milliseconds go to the curve; the rest is carried to the next frame. The small bias
  // keeps 60 steps of 1/60 s from landing a hair short of a full second.
  slot.carryMs += static_cast<double>(dt) * 1000.0;
  // At 60 frames a second the steps run 16, 17, 17: 16.67 gives 16 and carries 0.67, 17.33 gives
  // 17 and carries 0.33, and 17.00 gives 17.
  const int step = static_cast<int>(std::floor(slot.carryMs + 1e-3));
  slot.carryMs -= step;
  slot.elapsedMs = std::min(slot.durationMs, slot.elapsedMs + step);
  if (slot.elapsedMs >= slot.durationMs) {
    Finish(slot, true);
    return;
  }
  // Tweens longer than the curve limit are scaled onto it: 50000 ms into 100 s gives 50000 * 65535
  // / 100000 = 32767. That product exceeds a 32-bit int, hence the long long.
  const int curvePos = slot.curveMs == slot.durationMs
                           ? slot.elapsedMs
                           : static_cast<int>(static_cast<long long>(slot.elapsedMs) *
                                              slot.curveMs / slot.durationMs);
  // The integer cast picks tweeny's seek by milliseconds; the float overload used in Start takes a
  // fraction of the whole.
  Apply(slot, slot.curve.seek(static_cast<std::int32_t>(curvePos), true));
}

// The callback is moved out first because Release clears onComplete. Without `complete` it is
// destroyed uncalled.
void TweenManager::Finish(Slot& slot, bool complete) {
  if (complete) Apply(slot, 1.0f);
  std::function<void()> callback = std::move(slot.onComplete);
  Release(slot);
  // The slot is free again before the callback runs, so a follow-up tween may reuse it.
  if (complete && callback) callback();
}

// Clearing the functions also lets go of what they captured. The index lands on top of the free
// list, so this slot is the next to be handed out.
void TweenManager::Release(Slot& slot) {
  slot.live = false;
  slot.armed = false;
  ++slot.generation;
  slot.target = nullptr;
  slot.vecTarget = nullptr;
  slot.floatTarget = nullptr;
  slot.vecSetter = nullptr;
  slot.floatSetter = nullptr;
  slot.onComplete = nullptr;
  free_.push_back(slot.index);
  --active_;
}

void TweenManager::Update(float gameDeltaTime, float realDeltaTime) {
  // An Update called from a callback is not the outer one, so it leaves the flag and the armed
  // marks for the outer call to clear.
  const bool outer = !updating_;
  updating_ = true;
  // Index loop: callbacks may start tweens, which can append slots (the Slot objects stay put).
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = *slots_[i];
    // This also skips a tween that an earlier callback of the same pass has stopped.
    if (!slot.live || slot.armed) continue;
    Advance(slot, slot.time == TweenTime::Game ? gameDeltaTime : realDeltaTime);
  }
  if (outer) {
    updating_ = false;
    for (auto& slot : slots_) slot->armed = false;
  }
}

int TweenManager::Kill(const void* target, bool complete) {
  // Setter tweens hold a null target until SetTarget, so a null argument would otherwise match
  // them all.
  if (target == nullptr) return 0;
  int count = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = *slots_[i];
    if (slot.live && slot.target == target) {
      Finish(slot, complete);
      ++count;
    }
  }
  return count;
}

// Ends tweens in slot order, which need not be the order they were started in.
void TweenManager::KillAll(bool complete) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = *slots_[i];
    if (slot.live) Finish(slot, complete);
  }
}

// Tween handle operations: they resolve the slot through the manager and ignore stale handles.

bool Tween::IsActive() const {
  return manager_ && manager_->Resolve(*this) != nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* slot = manager_ ? manager_->Resolve(*this) : nullptr) SetCurveEase(slot->curve, ease);
  return *this;
}

Tween& Tween::SetTime(TweenTime time) {
  if (auto* slot = manager_ ? manager_->Resolve(*this) : nullptr) slot->time = time;
  return *this;
}

// Replaces what is left of the delay rather than adding to it. On a tween already moving, it holds
// the value where it is for that long, then goes on from the same progress.
Tween& Tween::SetDelay(float seconds) {
  if (auto* slot = manager_ ? manager_->Resolve(*this) : nullptr) slot->delay = seconds;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  if (auto* slot = manager_ ? manager_->Resolve(*this) : nullptr) slot->target = target;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* slot = manager_ ? manager_->Resolve(*this) : nullptr) {
    slot->onComplete = std::move(callback);
  }
  return *this;
}

// Acts at once rather than at the next Update, so with `complete` the last value and the callback
// come before this returns.
void Tween::Stop(bool complete) {
  if (auto* slot = manager_ ? manager_->Resolve(*this) : nullptr) manager_->Finish(*slot, complete);
}

}  // namespace engine
