#pragma once

// One frame, in this order (each stage runs its callbacks by order value, then in the order they
// were added; stage 4 repeats as many times as the fixed-step accumulator says):
//
//   Frame
//     1. Input              platform events, then input polling (the joystick kit)
//     2. Update             behaviours' per-frame step in execution order; the game's root
//                           controller has the lowest execution order and runs the entity systems:
//                             input systems -> machine systems -> event systems -> their clean-up
//     3. Routines           timed routines resumed: frame waits, game-time waits, real-time waits
//     4. FixedUpdate x N    per fixed step (Time::deltaTime() is the fixed step meanwhile):
//                             behaviours' fixed step -> physics step -> trigger notifications
//     5. LateUpdate         behaviours' late step
//     6. Draw               drawing
//     7. EndOfFrame         routines waiting for the end of the frame -> objects destroyed during
//                           the frame torn down -> one step of an asynchronous scene load
//
// Before stage 1 the frame's time is taken (Time::BeginFrame); after stage 7 a windowed loop
// sleeps to hold the target frame rate.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"

namespace engine {

enum class FrameStage { Input, Update, Routines, FixedUpdate, LateUpdate, Draw, EndOfFrame };

inline constexpr int kFrameStageCount = 7;
const char* FrameStageName(FrameStage stage);

// Order values inside a stage for the engine's own callbacks; lower runs first.
namespace frame_order {
inline constexpr int kPlatformEvents = -100;  // Input: window and OS events
inline constexpr int kInputPolling = 0;       // Input: joystick kit
inline constexpr int kBehaviours = 0;         // Update, FixedUpdate, LateUpdate: scene behaviours
inline constexpr int kPhysics = 100;          // FixedUpdate: the world step
inline constexpr int kTriggers = 200;         // FixedUpdate: trigger-enter notifications
inline constexpr int kRoutines = 0;           // Routines, EndOfFrame: resumed routines
inline constexpr int kDestroy = 1000;         // EndOfFrame: objects destroyed during the frame
inline constexpr int kSceneLoading = 1100;    // EndOfFrame: asynchronous scene loading
}  // namespace frame_order

// Runs frames: takes the frame's time, then runs the stages in the order written above.
// Headless loops advance by exactly Time::kHeadlessFrameDelta per frame and never sleep, and make
// real-time waits count those frames (Time::WaitRealNow); windowed loops measure real time and
// sleep to hold Time::targetFrameRate().
class FrameLoop {
 public:
  enum class Mode { Headless, Windowed };
  using Callback = std::function<void()>;
  using Sleeper = std::function<void(double seconds)>;

  // Identifies one added callback for Remove; 0 is never handed out.
  using CallbackId = std::uint64_t;

  explicit FrameLoop(Time& time, Mode mode = Mode::Headless);

  Time& time() { return time_; }
  Mode mode() const { return mode_; }

  // Adds `callback` to `stage`. Callbacks added during a frame first run in the next frame.
  CallbackId Add(FrameStage stage, int order, Callback callback);
  CallbackId Add(FrameStage stage, Callback callback) {
    return Add(stage, frame_order::kBehaviours, std::move(callback));
  }
  // Safe from inside any callback, also the one being removed; a removed callback is not called
  // again, not even later in the same stage.
  bool Remove(CallbackId id);

  // Runs one whole frame.
  void RunFrame();
  // Runs frames until `frames` have run or RequestStop was called (also from inside a frame; the
  // frame in progress completes). A negative count means no limit. Returns the frames run.
  std::int64_t Run(std::int64_t frames = -1);
  void RequestStop() { stopRequested_ = true; }
  bool stopRequested() const { return stopRequested_; }

  // The stage running now; only meaningful inside a callback.
  FrameStage currentStage() const { return currentStage_; }
  bool inFrame() const { return inFrame_; }

  // Windowed pacing: how to wait (tests count the waits instead of sleeping).
  void SetSleeper(Sleeper sleeper);

  // Where each frame's length (seconds) comes from: by default the fixed headless step, or the
  // real time since the last frame in a window. A replay pins it to the recorded lengths.
  using FrameTimeSource = std::function<double()>;
  void SetFrameTimeSource(FrameTimeSource source) { frameTimeSource_ = std::move(source); }
  // The length handed to Time::BeginFrame for the frame running now (or the last one).
  double lastFrameSeconds() const { return lastFrameSeconds_; }

  // The process-wide loop the engine's modules register with; the launcher installs it.
  static FrameLoop* Shared();
  static void InstallShared(FrameLoop* loop);

 private:
  struct Entry {
    CallbackId id;
    int order;
    Callback callback;
    bool removed = false;
  };

  void Insert(FrameStage stage, Entry entry);
  void RunStage(FrameStage stage);
  void Compact();

  Time& time_;
  Mode mode_;
  Sleeper sleeper_;
  std::vector<Entry> stages_[kFrameStageCount];
  std::vector<std::pair<FrameStage, Entry>> pending_;  // added during a frame
  CallbackId nextId_ = 1;
  bool stopRequested_ = false;
  bool inFrame_ = false;
  bool needsCompact_ = false;
  FrameStage currentStage_ = FrameStage::Input;
  double lastFrameStart_ = -1.0;
  FrameTimeSource frameTimeSource_;
  double lastFrameSeconds_ = 0.0;
};

}  // namespace engine
