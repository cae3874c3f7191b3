/*
 * Takes path requests on the main thread, searches them on a worker or in place, and hands the
 * answers back later. A path goes from pool_ through outstanding_ and a search into completed_;
 * DeliverCompleted then passes it to its callback or recycles it. mutex_ guards the queues and
 * counters shared with the worker, while the pool and the outstanding list belong to the main
 * thread.
 */
#include "engine/nav/path_finder.h"

#include <algorithm>

#include "engine/nav/path_requester.h"

namespace engine {

PathFinder::PathFinder(PathFinderMode mode) : mode_(mode) {
  if (mode_ == PathFinderMode::Threaded) worker_ = std::thread([this] { WorkerLoop(); });
}

PathFinder::~PathFinder() {
  if (worker_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex so that the worker cannot miss the wake-up between testing its
      // condition and going to sleep.
      stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }
}

void PathFinder::Scan(const PhysicsWorld& world, const GridSettings& settings) {
  world_ = &world;
  settings_ = settings;
  Rescan();
}

void PathFinder::Rescan() {
  if (world_ == nullptr) return;
  grid_ = std::make_shared<const WalkableGrid>(WalkableGrid::Scan(*world_, settings_));
}

void PathFinder::SetGrid(WalkableGrid grid) {
  grid_ = std::make_shared<const WalkableGrid>(std::move(grid));
}

void PathFinder::Submit(PathRequester& requester, Vector2 start, Vector2 end) {
  Path* path;
  if (!pool_.empty()) {
    path = pool_.back();
    pool_.pop_back();
  } else {
    paths_.push_back(std::unique_ptr<Path>(new Path()));
    path = paths_.back().get();
    path->finder_ = this;
  }
  path->pooled_ = false;
  path->failure_ = nullptr;
  path->waypoints_.clear();
  path->start_ = start;
  path->end_ = end;
  path->maxSnap_ = settings_.maxSnapDistance;
  path->grid_ = grid_;
  path->requester_ = &requester;
  // DeliverCompleted drops the answer if the requester's serial has moved on: a request sent with
  // serial 5 and then cancelled meets serial 6 or higher.
  path->serial_ = requester.serial_;
  outstanding_.push_back(path);

  if (mode_ == PathFinderMode::Synchronous) {
    static const WalkableGrid kEmpty;
    path->failure_ = mainSearch_.Find(path->grid_ ? *path->grid_ : kEmpty, start, end,
                                      path->maxSnap_, path->waypoints_);
    std::lock_guard lock(mutex_);
    completed_.push_back(path);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Needed after RemoveCallback, which clears the callback but leaves the search queued;
    // CancelCurrentRequest then finds no callback and drops nothing.
    DropQueuedLocked(requester);
    jobs_.push_back(path);
  }
  wake_.notify_one();
}

void PathFinder::WorkerLoop() {
  GridSearch search;
  static const WalkableGrid kEmpty;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Path* path = jobs_.front();
    jobs_.pop_front();
    // Counts the path while it is in neither jobs_ nor completed_, so WaitUntilSearched does not
    // report it finished too early.
    ++running_;
    lock.unlock();
    // The main thread does not touch these fields until the path is in completed_.
    path->failure_ = search.Find(path->grid_ ? *path->grid_ : kEmpty, path->start_, path->end_,
                                 path->maxSnap_, path->waypoints_);
    lock.lock();
    --running_;
    completed_.push_back(path);
    if (jobs_.empty() && running_ == 0) searched_.notify_all();
  }
}

bool PathFinder::WaitUntilSearched(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return searched_.wait_for(lock, timeout, [this] { return jobs_.empty() && running_ == 0; });
}

void PathFinder::DeliverCompleted() {
  delivering_.clear();
  {
    std::lock_guard lock(mutex_);
    if (completed_.empty()) return;
    // Swapping lets the callbacks run without the mutex; answers completed meanwhile wait for the
    // next delivery.
    delivering_.swap(completed_);
  }
  for (Path* path : delivering_) {
    outstanding_.erase(std::find(outstanding_.begin(), outstanding_.end(), path));
    path->grid_.reset();
    PathRequester* requester = path->requester_;
    path->requester_ = nullptr;
    if (requester == nullptr || requester->serial_ != path->serial_ || !requester->callback_) {
      Recycle(path);
      continue;
    }
    // Taken out first: the callback may start the next request on the same requester.
    PathCallback callback = std::move(requester->callback_);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly; IsDone()
    // is then true inside the callback.
    requester->callback_ = nullptr;
    callback(path);
    if (path->claims_.empty()) Recycle(path);
  }
  delivering_.clear();
}

void PathFinder::DropQueued(const PathRequester& requester) {
  if (mode_ == PathFinderMode::Synchronous) return;
  std::lock_guard lock(mutex_);
  DropQueuedLocked(requester);
}

void PathFinder::DropQueuedLocked(const PathRequester& requester) {
  // path->requester_ is written only on the main thread, which is where we are.
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    Path* path = *it;
    if (path->requester_ != &requester) {
      ++it;
      continue;
    }
    path->failure_ = "replaced by a newer request before it was searched";
    // A dropped path still passes through completed_, because only DeliverCompleted takes it out
    // of outstanding_ and recycles it.
    completed_.push_back(path);
    it = jobs_.erase(it);
    ++dropped_;
  }
  if (jobs_.empty() && running_ == 0) searched_.notify_all();
}

std::size_t PathFinder::RequestsDropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void PathFinder::Detach(const PathRequester& requester) {
  DropQueued(requester);
  for (Path* path : outstanding_) {
    // Searches already running or completed still point at the requester; clearing that keeps
    // DeliverCompleted from reading a destroyed object.
    if (path->requester_ == &requester) path->requester_ = nullptr;
  }
}

void PathFinder::Recycle(Path* path) {
  if (path->pooled_) return;
  path->pooled_ = true;
  path->claims_.clear();
  pool_.push_back(path);
}

}  // namespace engine
