/*
 * Keeps a sorted callback list per stage and walks all the lists once a frame, the fixed-step list
 * as often as the time object asks. The lists must not change shape while they are walked, so
 * during a frame additions wait in a pending list and removals only set a mark. Compaction between
 * frames applies both. Time is begun before the first stage, since the callbacks read it, and a
 * windowed loop sleeps off what is left of the frame's budget at the end.
 */
#include "engine/core/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {
namespace {

FrameLoop*& InstalledShared() {
  static FrameLoop* loop = nullptr;
  return loop;
}

void SleepFor(double seconds) {
  if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

const char* FrameStageName(FrameStage stage) {
  switch (stage) {
    case FrameStage::Input:
      return "Input";
    case FrameStage::Update:
      return "Update";
    case FrameStage::Routines:
      return "Routines";
    case FrameStage::FixedUpdate:
      return "FixedUpdate";
    case FrameStage::LateUpdate:
      return "LateUpdate";
    case FrameStage::Draw:
      return "Draw";
    case FrameStage::EndOfFrame:
      return "EndOfFrame";
  }
  return "?";
}

FrameLoop::FrameLoop(Time& time, Mode mode) : time_(time), mode_(mode), sleeper_(SleepFor) {
  time_.SetRealTimeFollowsFrames(mode_ == Mode::Headless);
}

FrameLoop::CallbackId FrameLoop::Add(FrameStage stage, int order, Callback callback) {
  const CallbackId id = nextId_++;
  if (inFrame_) {
    // Stages iterate their entries by index; new ones join between frames.
    pending_.push_back({stage, Entry{id, order, std::move(callback)}});
    needsCompact_ = true;
    return id;
  }
  Insert(stage, Entry{id, order, std::move(callback)});
  return id;
}

void FrameLoop::Insert(FrameStage stage, Entry entry) {
  // Sorted by order; equal orders keep the order added (insert after the last equal one).
  auto& entries = stages_[static_cast<int>(stage)];
  // With orders 0, 100, 100, 200, a new 100 lands at index 3, after its equals and before 200.
  auto at = std::upper_bound(entries.begin(), entries.end(), entry.order,
                             [](int value, const Entry& e) { return value < e.order; });
  entries.insert(at, std::move(entry));
}

bool FrameLoop::Remove(CallbackId id) {
  auto mark = [&](std::vector<Entry>& entries) {
    for (auto& entry : entries) {
      if (entry.id == id && !entry.removed) {
        entry.removed = true;
        return true;
      }
    }
    return false;
  };
  bool found = false;
  // Once an id is found, the remaining lists are not searched, as ids are unique.
  for (auto& entries : stages_) found = found || mark(entries);
  for (auto& [stage, entry] : pending_) {
    if (!found && entry.id == id && !entry.removed) {
      entry.removed = true;
      found = true;
    }
  }
  if (!found) return false;
  needsCompact_ = true;
  // Inside a frame the mark must do: erasing would shift the entries being walked and could
  // destroy the callback that is running.
  if (!inFrame_) Compact();
  return true;
}

void FrameLoop::Compact() {
  for (auto& entries : stages_) {
    std::erase_if(entries, [](const Entry& e) { return e.removed; });
  }
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& [stage, entry] : pending) {
    // A callback added and removed within the same frame is dropped here without ever running.
    if (!entry.removed) Insert(stage, std::move(entry));
  }
  needsCompact_ = false;
}

void FrameLoop::RunStage(FrameStage stage) {
  currentStage_ = stage;
  auto& entries = stages_[static_cast<int>(stage)];
  // No entry joins or leaves the vector during a frame (see Add and Remove), so indexes and
  // references stay valid while callbacks run.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].removed) entries[i].callback();
  }
}

void FrameLoop::RunFrame() {
  if (needsCompact_) Compact();
  double frameSeconds = Time::kHeadlessFrameDelta;
  if (mode_ == Mode::Windowed) {
    const double now = time_.RealNow();
    // The first windowed frame has no earlier start to measure from, so it takes the target
    // length, 1/60 s at 60 frames a second; the floor of 1 avoids dividing by zero.
    frameSeconds =
        lastFrameStart_ < 0.0 ? 1.0 / std::max(1, time_.targetFrameRate()) : now - lastFrameStart_;
    lastFrameStart_ = now;
  }
  // A source overrides the length only. The start time noted above stays real, so pacing still
  // follows the real clock.
  if (frameTimeSource_) frameSeconds = frameTimeSource_();
  lastFrameSeconds_ = frameSeconds;
  time_.BeginFrame(frameSeconds);

  inFrame_ = true;
  RunStage(FrameStage::Input);
  RunStage(FrameStage::Update);
  RunStage(FrameStage::Routines);
  // Taken once, after the routines; with zero steps the fixed stage is skipped this frame.
  const int fixedSteps = time_.TakeFixedSteps();
  for (int step = 0; step < fixedSteps; ++step) {
    time_.SetInFixedStep(true);
    RunStage(FrameStage::FixedUpdate);
    time_.SetInFixedStep(false);
  }
  RunStage(FrameStage::LateUpdate);
  RunStage(FrameStage::Draw);
  RunStage(FrameStage::EndOfFrame);
  inFrame_ = false;
  if (needsCompact_) Compact();

  if (mode_ == Mode::Windowed && time_.targetFrameRate() > 0) {
    const double frameBudget = 1.0 / time_.targetFrameRate();
    // Counts the callbacks and the compaction too: at 60 frames a second, 10 ms spent leaves about
    // 6.7 ms to sleep.
    const double spent = time_.RealNow() - lastFrameStart_;
    if (spent < frameBudget) sleeper_(frameBudget - spent);
  }
}

std::int64_t FrameLoop::Run(std::int64_t frames) {
  // Clears an earlier request, so only a stop requested during this run ends it.
  stopRequested_ = false;
  std::int64_t ran = 0;
  while ((frames < 0 || ran < frames) && !stopRequested_) {
    RunFrame();
    ++ran;
  }
  return ran;
}

void FrameLoop::SetSleeper(Sleeper sleeper) {
  // An empty sleeper restores the real sleep, so the call at the end of a frame always has a
  // target.
  sleeper_ = sleeper ? std::move(sleeper) : SleepFor;
}

FrameLoop* FrameLoop::Shared() {
  return InstalledShared();
}

void FrameLoop::InstallShared(FrameLoop* loop) {
  InstalledShared() = loop;
}

}  // namespace engine
