#pragma once

// Timed routines: C++20 coroutines that do one step, then wait.
//
//   engine::Routine Blink(Sprite& sprite) {
//     for (int i = 0; i < 3; ++i) {
//       sprite.visible = !sprite.visible;
//       co_await engine::WaitForSeconds{0.1f};   // game time: stops while the game is paused
//     }
//   }
//   scheduler.Start(Blink(sprite), this);         // runs to its first wait at once
//
// The waits: NextFrame (resumed in the Routines stage of the next frame), EndOfFrame (the
// EndOfFrame stage of this frame), WaitForSeconds (game time, scaled by the time scale),
// WaitForRealSeconds (real time). Awaiting another Routine runs it as a child and continues when
// it ends (or is stopped).
//
// Lifetime: a routine belongs to its owner (any address, usually a behaviour). Stopping it, or
// stopping all of an owner's routines, destroys the coroutine frame, running the destructors of
// its locals; a routine that is running at that moment (it stopped itself, or its owner) is
// destroyed at its next wait instead and never resumed. Everything runs on the main thread.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Time;
class FrameLoop;
class RoutineScheduler;

enum class RoutineWait { None, NextFrame, EndOfFrame, GameTime, RealTime, Child };

// The return type of a routine's function. Move-only; hand it to RoutineScheduler::Start (or
// co_await it from another routine). A Routine that is never started is destroyed unrun.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    RoutineWait wait = RoutineWait::None;
    double wakeAt = 0.0;           // seconds of game or real time, for timed waits
    std::int64_t waitFrame = 0;    // frame in which a NextFrame wait began
    std::uint64_t waitSerial = 0;  // when the wait began, against resuming in the same pass
    std::uint64_t child = 0;       // the awaited child routine
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // co_await child: starts `child` under the awaiting routine's owner; resumes when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    template <typename Promise>
    bool await_suspend(std::coroutine_handle<Promise> parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine. 0 (the default) names none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace routine_detail {
// Records the wait in the awaiting routine's promise; defined with the scheduler.
void BeginWait(Routine::promise_type& promise, RoutineWait wait, double seconds);
bool BeginChild(Routine::promise_type& parent, Routine::Handle child);
}  // namespace routine_detail

// Waits until the Routines stage of the next frame (also when started in that stage).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::BeginWait(h.promise(), RoutineWait::NextFrame, 0.0);
  }
  void await_resume() const noexcept {}
};

// Waits until the EndOfFrame stage of this frame (the next one's, when already there).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::BeginWait(h.promise(), RoutineWait::EndOfFrame, 0.0);
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time: resumed in the first Routines stage at which game time has
// advanced by at least `seconds` since the wait began (never in the frame it began in).
struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::BeginWait(h.promise(), RoutineWait::GameTime, seconds);
  }
  void await_resume() const noexcept {}
};

// As WaitForSeconds, in real time (unaffected by the time scale; in headless runs the frames'
// unscaled time, see Time::WaitRealNow).
struct WaitForRealSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::BeginWait(h.promise(), RoutineWait::RealTime, seconds);
  }
  void await_resume() const noexcept {}
};

template <typename Promise>
bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<Promise> parent) {
  return routine_detail::BeginChild(parent.promise(), child);
}

// Runs routines. Resume points are the frame loop's Routines and EndOfFrame stages; Attach
// registers both. An exception escaping a routine ends that routine and is rethrown to the caller
// of Start or of the resume pass.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Registers the two resume passes with `loop` (once; the scheduler must outlive the loop's use).
  void Attach(FrameLoop& loop);

  // Runs `routine` up to its first wait, now, and keeps it until it ends or is stopped. `owner`
  // groups routines for StopAll. Returns an empty handle when the routine ended at once.
  RoutineHandle Start(Routine routine, const void* owner = nullptr);
  // Safe from inside any routine, also the stopped one. False when it was not running.
  bool Stop(RoutineHandle handle);
  // Stops every routine started for `owner`; returns how many.
  int StopAll(const void* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t runningCount() const;
  std::size_t CountFor(const void* owner) const;

  // The resume passes (the frame loop calls them; tests may too).
  void ResumeFrameRoutines();  // stage 3: next-frame, game-time and real-time waits
  void ResumeEndOfFrame();     // stage 7: end-of-frame waits

  Time& time() { return time_; }

  // The process-wide scheduler scene objects use; the launcher installs it.
  static RoutineScheduler& Shared();
  static void InstallShared(RoutineScheduler* scheduler);

 private:
  friend void routine_detail::BeginWait(Routine::promise_type&, RoutineWait, double);
  friend bool routine_detail::BeginChild(Routine::promise_type&, Routine::Handle);

  struct Entry {
    std::uint64_t id = 0;
    const void* owner = nullptr;
    Routine::Handle handle;
    std::uint64_t parent = 0;  // a routine waiting for this one to end
    bool running = false;      // inside resume() right now
    bool stopped = false;      // to be destroyed when it next suspends
  };

  Entry* Find(std::uint64_t id);
  const Entry* Find(std::uint64_t id) const;
  std::uint64_t Adopt(Routine::Handle handle, const void* owner, std::uint64_t parent);
  // Resumes one routine and handles its end (a waiting parent goes on at once).
  void Resume(Entry& entry);
  void Finish(Entry& entry);
  void Destroy(Entry& entry);
  void ResumePass(bool endOfFrame);
  void Compact();

  Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
  std::uint64_t waitSerial_ = 0;
  int passDepth_ = 0;    // resume passes in progress
  int resumeDepth_ = 0;  // routines inside resume() right now
  bool attached_ = false;
};

}  // namespace engine
