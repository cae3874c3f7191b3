#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/nav/grid_search.h"
#include "engine/nav/grid_settings.h"
#include "engine/nav/path.h"
#include "engine/nav/walkable_grid.h"

namespace engine {

class PhysicsWorld;
class PathRequester;

enum class PathFinderMode {
  Threaded,     // searches run on one worker thread
  Synchronous,  // searches run on the main thread at StartPath (tests, replays)
};

// The grid path finder: owns the walkable grid of the loaded arena, the search worker and the
// pool of paths. In both modes answers reach their callbacks only inside DeliverCompleted(),
// which the frame loop calls on the main thread between frames, in the order the searches
// finished (the order of the requests: there is one worker).
class PathFinder {
 public:
  explicit PathFinder(PathFinderMode mode = PathFinderMode::Threaded);
  ~PathFinder();
  PathFinder(const PathFinder&) = delete;
  PathFinder& operator=(const PathFinder&) = delete;

  // Remembers the world and settings and scans the grid from them. Main thread. The world must
  // outlive the finder or the next Scan.
  void Scan(const PhysicsWorld& world, const GridSettings& settings);
  // Scans again from the remembered world and settings (the arena's obstacles changed).
  // Searches already running finish on the grid they started with. No-op before Scan.
  void Rescan();
  // Replaces the grid directly.
  void SetGrid(WalkableGrid grid);
  std::shared_ptr<const WalkableGrid> Grid() const { return grid_; }
  const GridSettings& Settings() const { return settings_; }

  // Hands finished searches to their callbacks; answers of cancelled or replaced requests and
  // of removed callbacks go straight back to the pool.
  void DeliverCompleted();

  // Blocks until every submitted search has finished (not delivered), or the timeout passes.
  // Returns whether all finished. For tests and shutdown.
  bool WaitUntilSearched(std::chrono::milliseconds timeout);

  PathFinderMode Mode() const { return mode_; }
  std::size_t PathsCreated() const { return paths_.size(); }
  std::size_t PathsPooled() const { return pool_.size(); }
  std::size_t Outstanding() const { return outstanding_.size(); }
  // Requests the worker never searched because a newer request of the same requester (or its
  // cancellation) replaced them while they waited. Main thread.
  std::size_t RequestsDropped() const;

 private:
  friend class Path;
  friend class PathRequester;

  void Submit(PathRequester& requester, Vector2 start, Vector2 end);
  void Detach(const PathRequester& requester);
  // Takes the requester's waiting searches off the queue unsearched; they are recycled on the
  // next delivery like any replaced answer.
  void DropQueued(const PathRequester& requester);
  void DropQueuedLocked(const PathRequester& requester);  // mutex_ held
  void Recycle(Path* path);
  void WorkerLoop();

  PathFinderMode mode_;
  std::shared_ptr<const WalkableGrid> grid_;
  const PhysicsWorld* world_ = nullptr;
  GridSettings settings_;

  // Main thread only.
  std::vector<std::unique_ptr<Path>> paths_;
  std::vector<Path*> pool_;
  std::vector<Path*> outstanding_;  // submitted, not yet delivered
  std::vector<Path*> delivering_;
  GridSearch mainSearch_;

  // Shared with the worker, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable searched_;
  std::deque<Path*> jobs_;
  std::vector<Path*> completed_;
  int running_ = 0;
  std::size_t dropped_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
