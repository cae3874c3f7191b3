/*
 * Plays the part of the AdMob library, with loads and shows on the main thread and reports on a
 * thread of their own. LoadAd copies the listeners into a shared State and sets an AdSim timer,
 * which marks the ad loaded or failed and posts the report. Show puts the ad on the overlay, whose
 * end callback posts the closing reports. Timers and overlay callbacks hold the State weakly, so
 * an ad object may go while they are pending. The State's mutex guards the listeners and the alive
 * flag, while the loaded flag, generation and timer belong to the main thread.
 */
#include "engine/adsim/sim_admob.h"

#include <atomic>
#include <chrono>

#include "engine/adsim/ad_sim.h"
#include "engine/core/log.h"

namespace engine::adsim {
namespace {
struct AdsState {
  bool initialized = false;
  std::string appId;
  bool pauseOnBackground = false;
};
AdsState& ads() {
  static AdsState s;
  return s;
}

const NetworkSimSettings& Net() {
  // Looked up on every call, so a changed setting or a newly installed simulator counts from the
  // next load or show.
  return AdSim::Shared().settings().admob;
}
}  // namespace

// --- report thread ---------------------------------------------------------------------------

AdmobReportThread& AdmobReportThread::Shared() {
  static AdmobReportThread thread;
  return thread;
}

// `thread_` is the last member declared, so the mutex, queue and flags exist before Run starts
// using them.
AdmobReportThread::AdmobReportThread() : thread_([this] { Run(); }) {}

AdmobReportThread::~AdmobReportThread() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that Run cannot miss it between testing its condition and going to
    // sleep. The join below then waits for the reports still queued.
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AdmobReportThread::Post(std::function<void()> report) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(report));
  }
  wake_.notify_one();
}

bool AdmobReportThread::Drain(int timeoutMs) {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, as the last report may still be running. Called from inside a
  // report, this can only time out, because `running_` is true until that report returns.
  return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                        [this] { return queue_.empty() && !running_; });
}

bool AdmobReportThread::OnThisThread() const {
  return std::this_thread::get_id() == thread_.get_id();
}

void AdmobReportThread::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    // Stopping alone does not end the loop: with three reports queued, all three run first.
    if (queue_.empty()) return;  // stopping with nothing left
    auto report = std::move(queue_.front());
    queue_.pop_front();
    running_ = true;
    // Released while the report runs, so that the report itself, or the main thread, can Post
    // without blocking.
    lock.unlock();
    report();
    lock.lock();
    running_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

// --- library ---------------------------------------------------------------------------------

void SimMobileAds::Initialize(const std::string& appId) {
  ads().initialized = true;
  ads().appId = appId;
}
bool SimMobileAds::initialized() {
  return ads().initialized;
}
const std::string& SimMobileAds::appId() {
  return ads().appId;
}
void SimMobileAds::SetiOSAppPauseOnBackground(bool pause) {
  ads().pauseOnBackground = pause;
}

// What a report needs to reach its listener safely: the listener set, guarded, and whether the
// ad object still exists. Reports of a destroyed object are dropped on the report thread.
template <typename Listeners>
struct Shared {
  // Guards `alive` and `listeners`, and is held by Report for as long as a listener runs.
  std::mutex mutex;
  bool alive = true;
  Listeners listeners;
  // Main thread only.
  bool loaded = false;
  std::uint64_t generation = 0;  // a new load or a destroy voids the reports still due
  AdSim::TimerId timer = 0;
};

// Posts a call to one listener, chosen by `pick`, and tests `alive` when the report runs rather
// than when it is posted. Since the mutex is held during the call, Destroy waits for a listener
// under way and none starts after it. A listener must therefore not call LoadAd or Destroy on its
// own ad, as both take the same mutex.
template <typename S, typename Pick>
void Report(const std::shared_ptr<S>& state, Pick pick) {
  AdmobReportThread::Shared().Post([state, pick] {
    std::lock_guard lock(state->mutex);
    if (!state->alive) return;
    pick(state->listeners);
  });
}

// Starts a load: the fill is drawn now, and "loaded" or "No fill." is reported after the
// network's latency; a newer load or a destroy (the generation) voids the report.
template <typename S>
void ScheduleLoad(const std::shared_ptr<S>& state) {
  AdSim& sim = AdSim::Shared();
  std::uint64_t generation = ++state->generation;
  // A new load gives up an ad that was already loaded, even if the new one is not filled.
  state->loaded = false;
  // The fill is drawn before the latency; swapping the two would change what a given seed
  // produces.
  bool filled = sim.Chance() < Net().fill;
  std::weak_ptr<S> weak = state;
  sim.Cancel(state->timer);
  state->timer = sim.After(sim.Latency(Net()), [weak, generation, filled] {
    auto live = weak.lock();
    if (!live || live->generation != generation) return;
    live->timer = 0;
    if (filled) {
      // Set before the report is posted, so the ad can be shown by the time a client acts on
      // "loaded".
      live->loaded = true;
      Report(live, [](auto& l) {
        if (l.loaded) l.loaded();
      });
    } else {
      Report(live, [](auto& l) {
        if (l.failed) l.failed("No fill.");
      });
    }
  });
}

struct InterstitialListeners {
  std::function<void()> loaded, opening, closed, leaving;
  std::function<void(const std::string&)> failed;
};
struct SimAdmobInterstitialAd::State : Shared<InterstitialListeners> {};

SimAdmobInterstitialAd::SimAdmobInterstitialAd(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), state_(std::make_shared<State>()) {}

SimAdmobInterstitialAd::~SimAdmobInterstitialAd() {
  Destroy();
}

void SimAdmobInterstitialAd::LoadAd(const SimAdRequest&) {
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->alive) return;
    // Copied at this point, so a listener assigned later counts from the next LoadAd. The order
    // must match the fields of InterstitialListeners: the first four share a type, and the
    // compiler would not notice a swap.
    state_->listeners = {OnAdLoaded, OnAdOpening, OnAdClosed, OnAdLeavingApplication,
                         OnAdFailedToLoad};
  }
  ScheduleLoad(state_);
}

bool SimAdmobInterstitialAd::IsLoaded() const {
  return state_->loaded;
}

void SimAdmobInterstitialAd::Show() {
  if (!state_->loaded) return;
  AdSim& sim = AdSim::Shared();
  // No report is made and the ad stays loaded, so Show can be tried again.
  if (sim.Chance() < Net().showFailure) return;  // nothing opens
  if (!sim.overlay().active()) {
    // One load gives one showing; another needs a new LoadAd.
    state_->loaded = false;
    std::weak_ptr<State> weak = state_;
    sim.overlay().Begin(AdKind::Interstitial, "Admob", Net().interstitialSeconds, [weak](AdEnd) {
      if (auto state = weak.lock()) {
        Report(state, [](InterstitialListeners& l) {
          if (l.closed) l.closed();
        });
      }
    });
    // Begin never runs the end callback itself, so this is queued ahead of "closed".
    Report(state_, [](InterstitialListeners& l) {
      if (l.opening) l.opening();
    });
  }
}

void SimAdmobInterstitialAd::Destroy() {
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    // Final for this object: LoadAd returns early from now on, and reports already queued are
    // dropped when their turn comes.
    state_->alive = false;
  }
  AdSim::Shared().Cancel(state_->timer);
  state_->timer = 0;
  state_->loaded = false;
  ++state_->generation;
}

struct RewardedListeners {
  std::function<void()> loaded, opening, started, rewarded, closed, leaving;
  std::function<void(const std::string&)> failed;
};
struct SimRewardBasedVideoAd::State : Shared<RewardedListeners> {};

SimRewardBasedVideoAd::SimRewardBasedVideoAd() : state_(std::make_shared<State>()) {}

SimRewardBasedVideoAd& SimRewardBasedVideoAd::Instance() {
  static SimRewardBasedVideoAd instance;
  return instance;
}

void SimRewardBasedVideoAd::LoadAd(const SimAdRequest&, const std::string& adUnitId) {
  (void)adUnitId;
  {
    std::lock_guard lock(state_->mutex);
    state_->listeners = {OnAdLoaded,      OnAdOpening, OnAdStarted,
                         OnAdRewarded,    OnAdClosed,  OnAdLeavingApplication,
                         OnAdFailedToLoad};
  }
  ScheduleLoad(state_);
}

bool SimRewardBasedVideoAd::IsLoaded() const {
  return state_->loaded;
}

void SimRewardBasedVideoAd::Show() {
  if (!state_->loaded) return;
  AdSim& sim = AdSim::Shared();
  // Either cause leaves the ad loaded. The chance is drawn first, so an attempt made while the
  // overlay is busy still uses up a draw.
  if (sim.Chance() < Net().showFailure || sim.overlay().active()) return;
  state_->loaded = false;
  std::weak_ptr<State> weak = state_;
  sim.overlay().Begin(AdKind::Rewarded, "Admob", Net().rewardedSeconds, [weak](AdEnd end) {
    auto state = weak.lock();
    if (!state) return;
    // Watched to the end: the reward, then the close. Skipped: only the close.
    if (end == AdEnd::Completed) {
      Report(state, [](RewardedListeners& l) {
        if (l.rewarded) l.rewarded();
      });
    }
    Report(state, [](RewardedListeners& l) {
      if (l.closed) l.closed();
    });
  });
  Report(state_, [](RewardedListeners& l) {
    if (l.opening) l.opening();
  });
  // The queue keeps its order, so a client sees opening, started, rewarded if it was earned, then
  // closed.
  Report(state_, [](RewardedListeners& l) {
    if (l.started) l.started();
  });
}

void SimRewardBasedVideoAd::Reset() {
  {
    std::lock_guard lock(state_->mutex);
    // Empties the listeners instead of clearing `alive`, because this single object must be able
    // to load again; queued reports then find nothing to call.
    state_->listeners = {};
  }
  AdSim::Shared().Cancel(state_->timer);
  state_->timer = 0;
  state_->loaded = false;
  ++state_->generation;
  // The public listeners go too, or the next LoadAd would copy the old ones back in.
  OnAdLoaded = nullptr;
  OnAdFailedToLoad = nullptr;
  OnAdOpening = OnAdStarted = OnAdRewarded = OnAdClosed = OnAdLeavingApplication = nullptr;
}

}  // namespace engine::adsim
