/*
 * Runs coroutines across frames. Start puts a coroutine in the entry list and resumes it at once;
 * BeginWait and BeginChild note in its promise what it waits for, and the frame and end-of-frame
 * passes resume those whose wait is over. A child that ends resumes its waiting parent directly
 * through Finish. Destroying a coroutine only empties its entry; Compact erases empty entries once
 * no pass or resume is under way, because code further up the stack may still refer to them.
 */
#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"

namespace engine {
namespace {

RoutineScheduler*& InstalledShared() {
  static RoutineScheduler* scheduler = nullptr;
  return scheduler;
}

// Game time is a sum of float frame deltas; this keeps a 1 s wait over 60 frames of 1/60 s from
// slipping a frame to rounding.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

namespace routine_detail {

// Records the wait for ResumePass to judge. The serial hides it from a pass already under way, and
// the frame number makes even a timed wait of 0 seconds last until a later frame. wakeAt is an
// absolute time: 0.5 s begun at 2.0 gives 2.5.
void BeginWait(Routine::promise_type& promise, RoutineWait wait, double seconds) {
  RoutineScheduler* scheduler = promise.scheduler;
  promise.wait = wait;
  promise.waitSerial = ++scheduler->waitSerial_;
  promise.waitFrame = scheduler->time_.frameCount();
  if (wait == RoutineWait::GameTime) {
    promise.wakeAt = scheduler->time_.time() + seconds;
  } else if (wait == RoutineWait::RealTime) {
    // Real waits are measured on WaitRealNow, the clock ResumePass compares them with; both places
    // must use the same one.
    promise.wakeAt = scheduler->time_.WaitRealNow() + seconds;
  }
}

// Starts a child for a running parent. True means the parent now waits for it; false means the
// child has already ended and the parent goes on. The child takes its parent's owner, so StopAll
// for that owner finds it too.
bool BeginChild(Routine::promise_type& parent, Routine::Handle child) {
  RoutineScheduler* scheduler = parent.scheduler;
  const RoutineScheduler::Entry* parentEntry = scheduler->Find(parent.id);
  const void* owner = parentEntry != nullptr ? parentEntry->owner : nullptr;
  // The wait is recorded first: a child that ends at once must not find its parent waiting.
  parent.wait = RoutineWait::None;
  const std::uint64_t childId = scheduler->Adopt(child, owner, parent.id);
  RoutineScheduler::Entry* childEntry = scheduler->Find(childId);
  // An exception from the child's first run leaves through this call, before the parent is marked
  // as waiting.
  scheduler->Resume(*childEntry);
  if (!scheduler->IsRunning(RoutineHandle{childId})) return false;  // ended already: go on
  parent.wait = RoutineWait::Child;
  parent.child = childId;
  parent.waitSerial = ++scheduler->waitSerial_;
  return true;
}

}  // namespace routine_detail

RoutineScheduler::RoutineScheduler(Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
  // Another scheduler installed meanwhile stays in place.
  if (InstalledShared() == this) InstalledShared() = nullptr;
  // Frames destroyed here may stop other routines from their locals' destructors: they find an
  // empty list.
  auto entries = std::move(entries_);
  entries_.clear();
  for (auto& entry : entries) {
    if (entry->handle) entry->handle.destroy();
  }
}

void RoutineScheduler::Attach(FrameLoop& loop) {
  if (attached_) return;
  attached_ = true;
  // Both callbacks capture this, so the scheduler must outlive the loop's calls to them.
  loop.Add(FrameStage::Routines, frame_order::kRoutines, [this] { ResumeFrameRoutines(); });
  loop.Add(FrameStage::EndOfFrame, frame_order::kRoutines, [this] { ResumeEndOfFrame(); });
}

// A finished or stopped entry can still be found until Compact runs, so callers also check its
// handle and stopped flag.
RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) {
  for (auto& entry : entries_) {
    if (entry->id == id) return entry.get();
  }
  return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
  for (const auto& entry : entries_) {
    if (entry->id == id) return entry.get();
  }
  return nullptr;
}

std::uint64_t RoutineScheduler::Adopt(Routine::Handle handle, const void* owner,
                                      std::uint64_t parent) {
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->handle = handle;
  entry->parent = parent;
  // BeginWait and BeginChild reach the scheduler through the promise, so this must be set before
  // the first resume.
  handle.promise().scheduler = this;
  handle.promise().id = entry->id;
  entries_.push_back(std::move(entry));
  return entries_.back()->id;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  const std::uint64_t id = Adopt(handle, owner, 0);
  Resume(*Find(id));
  const bool alive = IsRunning(RoutineHandle{id});
  if (passDepth_ == 0 && resumeDepth_ == 0) Compact();
  // A routine that ended or was stopped during its first run gives an empty handle.
  return alive ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Resume(Entry& entry) {
  // Entries are heap objects that Compact alone frees, and never while a routine runs, so
  // `entry` stays valid across the resume even if routines start or stop meanwhile.
  entry.running = true;
  entry.handle.promise().wait = RoutineWait::None;
  ++resumeDepth_;
  entry.handle.resume();
  --resumeDepth_;
  entry.running = false;

  if (entry.handle.done()) {
    // Copied out first, because the promise holding it dies with the frame in Finish.
    std::exception_ptr error = entry.handle.promise().error;
    Finish(entry);
    if (error) std::rethrow_exception(error);
  } else if (entry.stopped) {
    // Stop only sets the flag on a running routine, since a coroutine may be destroyed only while
    // suspended. It is suspended now.
    Destroy(entry);
  }
}

void RoutineScheduler::Finish(Entry& entry) {
  // Both ids are copied before Destroy: destructors in the frame may stop other routines and so
  // trigger Compact, which frees this entry.
  const std::uint64_t id = entry.id;
  const std::uint64_t parentId = entry.parent;
  Destroy(entry);
  if (parentId == 0) return;
  Entry* parent = Find(parentId);
  // A parent still running is inside BeginChild, which sees that the child ended and goes on
  // without a resume from here.
  if (parent == nullptr || !parent->handle || parent->stopped || parent->running) return;
  auto& promise = parent->handle.promise();
  if (promise.wait == RoutineWait::Child && promise.child == id) Resume(*parent);
}

void RoutineScheduler::Destroy(Entry& entry) {
  entry.stopped = true;
  if (!entry.handle) return;
  // The handle is taken out before the frame is destroyed, so a destructor that calls back into
  // the scheduler finds it gone and cannot destroy it twice.
  Routine::Handle handle = std::exchange(entry.handle, {});
  handle.destroy();
}

bool RoutineScheduler::Stop(RoutineHandle routine) {
  Entry* entry = Find(routine.id);
  if (entry == nullptr || !entry->handle || entry->stopped) return false;
  entry->stopped = true;
  // A child dies with its parent; a parent whose child is stopped goes on at the next frame.
  const auto& promise = entry->handle.promise();
  // Read now, because the promise is gone once Destroy has run.
  const std::uint64_t child = promise.wait == RoutineWait::Child ? promise.child : 0;
  if (Entry* parent = entry->parent != 0 ? Find(entry->parent) : nullptr;
      parent != nullptr && parent->handle && !parent->stopped) {
    auto& parentPromise = parent->handle.promise();
    if (parentPromise.wait == RoutineWait::Child && parentPromise.child == entry->id) {
      // The fresh serial and frame number keep the current pass from resuming the parent: a child
      // stopped in frame 10 lets it go on in frame 11 at the earliest.
      parentPromise.wait = RoutineWait::NextFrame;
      parentPromise.waitFrame = time_.frameCount();
      parentPromise.waitSerial = ++waitSerial_;
    }
  }
  if (!entry->running) Destroy(*entry);
  // The recursion follows the chain down: if A waits for B and B for C, stopping A stops all
  // three.
  if (child != 0) Stop(RoutineHandle{child});
  if (passDepth_ == 0 && resumeDepth_ == 0) Compact();
  return true;
}

int RoutineScheduler::StopAll(const void* owner) {
  // Ids are gathered first, because Stop may compact the list. A child already stopped along with
  // its parent returns false below, so such a pair counts as 1.
  std::vector<std::uint64_t> ids;
  for (const auto& entry : entries_) {
    if (entry->owner == owner && entry->handle && !entry->stopped) ids.push_back(entry->id);
  }
  int stopped = 0;
  for (std::uint64_t id : ids) stopped += Stop(RoutineHandle{id}) ? 1 : 0;
  return stopped;
}

// A routine that is merely waiting counts as running too.
bool RoutineScheduler::IsRunning(RoutineHandle routine) const {
  const Entry* entry = Find(routine.id);
  return entry != nullptr && entry->handle && !entry->stopped;
}

std::size_t RoutineScheduler::runningCount() const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const auto& e) { return e->handle && !e->stopped; }));
}

std::size_t RoutineScheduler::CountFor(const void* owner) const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(),
      [owner](const auto& e) { return e->owner == owner && e->handle && !e->stopped; }));
}

void RoutineScheduler::ResumeFrameRoutines() {
  ResumePass(false);
}

void RoutineScheduler::ResumeEndOfFrame() {
  ResumePass(true);
}

void RoutineScheduler::ResumePass(bool endOfFrame) {
  // The destructor also runs when Resume rethrows a routine's error, so the depth is restored and
  // compaction is not blocked for good.
  struct DepthGuard {
    RoutineScheduler& scheduler;
    explicit DepthGuard(RoutineScheduler& s) : scheduler(s) { ++scheduler.passDepth_; }
    ~DepthGuard() {
      if (--scheduler.passDepth_ == 0 && scheduler.resumeDepth_ == 0) scheduler.Compact();
    }
  } guard(*this);

  // Only waits begun before this pass are considered: a routine that waits again while being
  // resumed here (or one started here) is resumed at a later pass, never twice in one.
  const std::uint64_t passStart = waitSerial_;
  const std::int64_t frame = time_.frameCount();
  const double gameNow = time_.time() + kTimeEpsilon;
  const double realNow = time_.WaitRealNow() + kTimeEpsilon;

  // Index loop: routines started during the pass are appended and skipped by the serial check.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // This refers to the heap entry, not the vector's slot, so it survives the vector growing when
    // a routine starts another.
    Entry& entry = *entries_[i];
    if (!entry.handle || entry.stopped || entry.running) continue;
    const auto& promise = entry.handle.promise();
    // With passStart at 7, a wait begun during this pass has serial 8 or higher and is left for a
    // later one.
    if (promise.waitSerial > passStart) continue;
    bool ready = false;
    switch (promise.wait) {
      case RoutineWait::EndOfFrame:
        // There is no frame test here: a wait begun earlier in the frame ends in that same frame's
        // end-of-frame pass.
        ready = endOfFrame;
        break;
      case RoutineWait::NextFrame:
        ready = !endOfFrame && frame > promise.waitFrame;
        break;
      case RoutineWait::GameTime:
        ready = !endOfFrame && frame > promise.waitFrame && gameNow >= promise.wakeAt;
        break;
      case RoutineWait::RealTime:
        ready = !endOfFrame && frame > promise.waitFrame && realNow >= promise.wakeAt;
        break;
      // Child waits are ended by Finish or Stop, not by a pass.
      case RoutineWait::None:
      case RoutineWait::Child:
        break;
    }
    if (ready) Resume(entry);
  }
}

void RoutineScheduler::Compact() {
  // The remaining entries keep their order, so routines are still visited in the order they were
  // adopted.
  std::erase_if(entries_, [](const auto& e) { return !e->handle; });
}

RoutineScheduler& RoutineScheduler::Shared() {
  if (InstalledShared() != nullptr) return *InstalledShared();
  static RoutineScheduler fallback(Time::Shared());
  return fallback;
}

// The pointer is borrowed; the scheduler's destructor clears it if it is still the one installed.
void RoutineScheduler::InstallShared(RoutineScheduler* scheduler) {
  InstalledShared() = scheduler;
}

}  // namespace engine
