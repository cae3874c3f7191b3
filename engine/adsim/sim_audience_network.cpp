/*
 * Plays the part of the Audience Network library for interstitials and rewarded videos, handing
 * its callbacks to a handler behaviour on a scene object. Register finds or adds that handler,
 * LoadAd sets an AdSim timer, and Show puts the ad on the overlay. Each result is posted to the
 * handler and runs when its Deliver is called. An ad registered nowhere can still load and show,
 * but its callbacks are dropped, so Register belongs before LoadAd. Disposing is final and
 * silences callbacks that are already posted.
 */
#include "engine/adsim/sim_audience_network.h"

#include "engine/adsim/ad_sim.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace engine::adsim {
namespace {
const NetworkSimSettings& Net() {
  return AdSim::Shared().settings().facebook;
}
}  // namespace

void SimAudienceNetworkHandler::Deliver() {
  // Callbacks may post more; those wait for the next delivery.
  std::size_t n = inbox_.size();
  // With two waiting, a third posted by the first stays for the next call, so callbacks that keep
  // posting cannot hold up the frame. The empty test covers a callback that shortens the inbox.
  for (std::size_t i = 0; i < n && !inbox_.empty(); ++i) {
    // Taken out before the call, so a callback that changes the inbox does not disturb the one
    // being run.
    auto callback = std::move(inbox_.front());
    inbox_.pop_front();
    callback();
  }
}

// Shared by an ad object and the callbacks in flight: a disposed ad delivers nothing more.
struct AudienceState {
  bool alive = true;
  bool loaded = false;
  bool showing = false;
  double loadedAt = 0.0;
  std::uint64_t generation = 0;
  AdSim::TimerId timer = 0;
  SimAudienceNetworkHandler* handler = nullptr;
  SceneObject* object = nullptr;
};

namespace {
// Hands `callback` to the registered object's handler, if the ad still exists then.
template <typename S>
void Deliver(const std::shared_ptr<S>& state, std::function<void()> callback) {
  // Without a handler the callback is lost, not kept for a later Register.
  if (!state->alive || state->handler == nullptr) return;
  std::weak_ptr<S> weak = state;
  state->handler->Post([weak, cb = std::move(callback)] {
    auto s = weak.lock();
    // Tested again because the ad may be disposed between the post and this call. The callbacks
    // hold the ad's `this`, and its destructor disposes it, so this test keeps them from touching
    // a destroyed ad.
    if (s && s->alive && cb) cb();
  });
}

SimAudienceNetworkHandler* HandlerOf(SceneObject* object) {
  // Registering with null leaves the ad without a handler. Ads registered on the same object share
  // one.
  if (object == nullptr) return nullptr;
  auto* handler = object->GetBehaviour<SimAudienceNetworkHandler>();
  return handler != nullptr ? handler : object->AddBehaviour<SimAudienceNetworkHandler>();
}

template <typename S, typename OnLoad, typename OnFail>
void StartLoad(const std::shared_ptr<S>& state, OnLoad onLoad, OnFail onFail) {
  AdSim& sim = AdSim::Shared();
  std::uint64_t generation = ++state->generation;
  state->loaded = false;
  bool filled = sim.Chance() < Net().fill;
  std::weak_ptr<S> weak = state;
  // Drops the report of an earlier load still in flight, so a repeated LoadAd gives one result,
  // for the latest call.
  sim.Cancel(state->timer);
  state->timer = sim.After(sim.Latency(Net()), [weak, generation, filled, onLoad, onFail] {
    auto s = weak.lock();
    if (!s || !s->alive || s->generation != generation) return;
    s->timer = 0;
    if (filled) {
      s->loaded = true;
      // The age counts from the end of the load, not from the call to LoadAd.
      s->loadedAt = AdSim::Shared().now();
      Deliver(s, onLoad);
    } else {
      Deliver(s, [onFail] { onFail("No fill"); });
    }
  });
}

template <typename S>
bool Valid(const std::shared_ptr<S>& state) {
  // An ad loaded at 10 s with an expiry of 3600 s is valid until just before 3610 s. Expiry does
  // not clear `loaded`; it is worked out at each call.
  return state->alive && state->loaded &&
         AdSim::Shared().now() - state->loadedAt < Net().expireSeconds;
}

template <typename S>
void DisposeState(const std::shared_ptr<S>& state) {
  // Makes a second call harmless, as happens when Dispose is followed by the destructor.
  if (!state->alive) return;
  state->alive = false;
  state->loaded = false;
  AdSim::Shared().Cancel(state->timer);
  state->timer = 0;
}
}  // namespace

struct SimAudienceInterstitialAd::State : AudienceState {};
struct SimAudienceRewardedVideoAd::State : AudienceState {};

// --- interstitial ----------------------------------------------------------------------------

SimAudienceInterstitialAd::SimAudienceInterstitialAd(std::string placementId)
    : placementId_(std::move(placementId)), state_(std::make_shared<State>()) {}

SimAudienceInterstitialAd::~SimAudienceInterstitialAd() {
  Dispose();
}

void SimAudienceInterstitialAd::Register(SceneObject* object) {
  state_->object = object;
  // Kept as a plain pointer, so the object must outlive the ad's reports. Registering again
  // affects later callbacks; those already posted stay with the old handler.
  state_->handler = HandlerOf(object);
}

void SimAudienceInterstitialAd::LoadAd() {
  if (!state_->alive) return;
  // Warns but loads all the same: IsValid can become true, though no callback will tell of it.
  if (state_->handler == nullptr) {
    Log::Warning("Audience Network: an interstitial was loaded without being registered");
  }
  // The callback members are read when the report runs, so one assigned after LoadAd still counts.
  StartLoad(state_, [this] { if (InterstitialAdDidLoad) InterstitialAdDidLoad(); },
            [this](const std::string& e) {
              if (InterstitialAdDidFailWithError) InterstitialAdDidFailWithError(e);
            });
}

bool SimAudienceInterstitialAd::IsValid() const {
  return Valid(state_);
}

bool SimAudienceInterstitialAd::Show() {
  AdSim& sim = AdSim::Shared();
  if (!Valid(state_) || sim.overlay().active()) return false;
  // Tested after validity and the overlay, so a refused call uses no draw. On failure the ad stays
  // loaded and may be shown again.
  if (sim.Chance() < Net().showFailure) return false;
  state_->loaded = false;
  std::weak_ptr<State> weak = state_;
  // The end callback goes through the weak state before using `this`. Disposing the ad while it is
  // up does not take the overlay down; its close is just not reported.
  sim.overlay().Begin(AdKind::Interstitial, "Facebook", Net().interstitialSeconds,
                      [this, weak](AdEnd) {
                        auto s = weak.lock();
                        if (!s) return;
                        Deliver(s, [this] { if (InterstitialAdDidClose) InterstitialAdDidClose(); });
                      });
  // Posted after Begin has returned, and so ahead of the close.
  Deliver(state_, [this] { if (InterstitialAdWillLogImpression) InterstitialAdWillLogImpression(); });
  return true;
}

void SimAudienceInterstitialAd::Dispose() {
  DisposeState(state_);
}

// --- rewarded --------------------------------------------------------------------------------

SimAudienceRewardedVideoAd::SimAudienceRewardedVideoAd(std::string placementId)
    : placementId_(std::move(placementId)), state_(std::make_shared<State>()) {}

SimAudienceRewardedVideoAd::~SimAudienceRewardedVideoAd() {
  Dispose();
}

void SimAudienceRewardedVideoAd::Register(SceneObject* object) {
  state_->object = object;
  state_->handler = HandlerOf(object);
}

void SimAudienceRewardedVideoAd::LoadAd() {
  if (!state_->alive) return;
  if (state_->handler == nullptr) {
    Log::Warning("Audience Network: a rewarded video was loaded without being registered");
  }
  StartLoad(state_, [this] { if (RewardedVideoAdDidLoad) RewardedVideoAdDidLoad(); },
            [this](const std::string& e) {
              if (RewardedVideoAdDidFailWithError) RewardedVideoAdDidFailWithError(e);
            });
}

bool SimAudienceRewardedVideoAd::IsValid() const {
  return Valid(state_);
}

bool SimAudienceRewardedVideoAd::Show() {
  AdSim& sim = AdSim::Shared();
  if (!Valid(state_) || sim.overlay().active()) return false;
  if (sim.Chance() < Net().showFailure) return false;
  // Used up by this showing, so IsValid is false until another load is filled.
  state_->loaded = false;
  std::weak_ptr<State> weak = state_;
  sim.overlay().Begin(AdKind::Rewarded, "Facebook", Net().rewardedSeconds,
                      [this, weak](AdEnd end) {
                        auto s = weak.lock();
                        if (!s) return;
                        // The callback that arrives tells a client whether to pay out: a 15 s
                        // video closed at 15 s gives RewardedVideoAdDidClose, one closed at 4 s
                        // gives RewardedVideoAdActivityDestroyed instead.
                        if (end == AdEnd::Completed) {
                          Deliver(s, [this] { if (RewardedVideoAdDidClose) RewardedVideoAdDidClose(); });
                        } else {
                          Deliver(s, [this] {
                            if (RewardedVideoAdActivityDestroyed) RewardedVideoAdActivityDestroyed();
                          });
                        }
                      });
  Deliver(state_, [this] { if (RewardedVideoAdWillLogImpression) RewardedVideoAdWillLogImpression(); });
  return true;
}

void SimAudienceRewardedVideoAd::Dispose() {
  // Also cancels a load still in flight; as `alive` is never set again, another video needs a new
  // object.
  DisposeState(state_);
}

}  // namespace engine::adsim
