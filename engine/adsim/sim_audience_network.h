#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class SceneObject;
}

namespace engine::adsim {

// Stand-in for the Facebook Audience Network client library. Its ad objects are registered
// with a scene object and deliver every callback through that object, on the main thread, in the
// object's per-frame step. An ad object that was never registered delivers nothing.
// A loaded ad object stays valid for the network's expireSeconds (AdSim settings).

// The behaviour that carries the callbacks; Register() adds it to the object when missing.
class SimAudienceNetworkHandler : public engine::Behaviour {
 public:
  void Post(std::function<void()> callback) { inbox_.push_back(std::move(callback)); }
  std::size_t pending() const { return inbox_.size(); }
  // Delivers what has arrived (also called by the per-frame step).
  void Deliver();

 protected:
  void Update() override { Deliver(); }

 private:
  std::deque<std::function<void()>> inbox_;
};

class SimAudienceInterstitialAd {
 public:
  explicit SimAudienceInterstitialAd(std::string placementId);
  ~SimAudienceInterstitialAd();
  SimAudienceInterstitialAd(const SimAudienceInterstitialAd&) = delete;
  SimAudienceInterstitialAd& operator=(const SimAudienceInterstitialAd&) = delete;

  void Register(engine::SceneObject* object);

  std::function<void()> InterstitialAdDidLoad;
  std::function<void(const std::string& error)> InterstitialAdDidFailWithError;
  std::function<void()> InterstitialAdWillLogImpression;
  std::function<void()> InterstitialAdDidClick;
  std::function<void()> InterstitialAdDidClose;
  // The ad's activity went away without a close (the player skipped it).
  std::function<void()> InterstitialAdActivityDestroyed;

  void LoadAd();
  bool IsValid() const;
  bool Show();
  void Dispose();
  const std::string& placementId() const { return placementId_; }

  struct State;

 private:
  std::string placementId_;
  std::shared_ptr<State> state_;
};

class SimAudienceRewardedVideoAd {
 public:
  explicit SimAudienceRewardedVideoAd(std::string placementId);
  ~SimAudienceRewardedVideoAd();
  SimAudienceRewardedVideoAd(const SimAudienceRewardedVideoAd&) = delete;
  SimAudienceRewardedVideoAd& operator=(const SimAudienceRewardedVideoAd&) = delete;

  void Register(engine::SceneObject* object);

  std::function<void()> RewardedVideoAdDidLoad;
  std::function<void(const std::string& error)> RewardedVideoAdDidFailWithError;
  std::function<void()> RewardedVideoAdWillLogImpression;
  std::function<void()> RewardedVideoAdDidClick;
  // Watched to the end and closed.
  std::function<void()> RewardedVideoAdDidClose;
  // Closed before the end: the activity is destroyed without a close, and no reward is due.
  std::function<void()> RewardedVideoAdActivityDestroyed;

  void LoadAd();
  bool IsValid() const;
  bool Show();
  void Dispose();
  const std::string& placementId() const { return placementId_; }

  struct State;

 private:
  std::string placementId_;
  std::shared_ptr<State> state_;
};

}  // namespace engine::adsim
