#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/adsim/ad_sim.h"
#include "engine/adsim/sim_admob.h"
#include "engine/adsim/sim_unity_ads.h"
#include "engine/analytics/analytics_sim.h"
#include "engine/analytics/sim_facebook_app_events.h"
#include "engine/analytics/sim_firebase_analytics.h"
#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/ads/ad_manager.h"
#include "game/ads/base_ad_manager.h"
#include "game/ads/fb_sdk_manager.h"
#include "game/ads/firebase_manager.h"
#include "game/ads/zuv_log_event_manager.h"

// The engine pieces the ad library runs on, with a real-time clock the test moves: frames of
// 1/60 s unless told otherwise, the simulated networks and analytics services advanced with
// them, and every process-wide piece of the ad library reset.
class AdsWorld {
 public:
  explicit AdsWorld(engine::adsim::AdSimSettings sim = {},
                    engine::analytics::AnalyticsSettings analytics = {})
      : sim_(sim), analytics_(std::move(analytics)) {
    engine::adsim::SimUnityAds::Reset();
    engine::adsim::SimRewardBasedVideoAd::Instance().Reset();
    engine::analytics::SimFirebaseAnalytics::Reset();
    engine::analytics::SimFacebookAppEvents::Reset();
    ZUVUtility::FBSDKManager::Reset();
    ZUVUtility::FirebaseManager::ResetInstance();
    ZUVUtility::ZUVLogEventManager::ClearHistory();
    ZUVUtility::BaseAdManager::MAX_LOAD_TIMES = 3;
    ZUVUtility::AdManager::SetConfigServer("");
    engine::Platform::SetNetworkReachable(true);
    engine::Preferences::InstallShared(&prefs);
    engine::Resources::InstallShared(&resources);
    engine::Time::InstallShared(&time);
    engine::RoutineScheduler::InstallShared(&routines);
    engine::adsim::AdSim::InstallShared(&sim_);
    engine::analytics::AnalyticsSim::InstallShared(&analytics_);
    analytics_.SetClock([this] { return real_; });
    routines.Attach(loop);
    scenes.Attach(loop);
    time.SetRealTimeFollowsFrames(false);
  }

  ~AdsWorld() {
    engine::adsim::AdmobReportThread::Shared().Drain();
    engine::adsim::SimRewardBasedVideoAd::Instance().Reset();
    engine::adsim::AdSim::InstallShared(nullptr);
    engine::analytics::AnalyticsSim::InstallShared(nullptr);
    engine::RoutineScheduler::InstallShared(nullptr);
    engine::Time::InstallShared(nullptr);
    engine::Resources::InstallShared(nullptr);
    engine::Preferences::InstallShared(nullptr);
    ZUVUtility::FirebaseManager::ResetInstance();
    ZUVUtility::AdManager::SetConfigServer("");
    engine::Clock::Reset();
    engine::Log::SetDebugEnabled(false);
  }

  // A manager on a scene object of its own, started at the next frame.
  ZUVUtility::AdManager* CreateManager() {
    return scenes.CreateObject("AdManager")->AddBehaviour<ZUVUtility::AdManager>();
  }

  // One frame of `seconds` real time. The thread-reporting network's reports are waited for
  // before the frame, so that the frame's per-frame step can see them.
  void Step(double seconds = 1.0 / 60.0) {
    real_ += seconds;
    ShiftWallClock(seconds);
    sim_.Update(seconds);
    analytics_.Update(seconds);
    engine::adsim::AdmobReportThread::Shared().Drain();
    loop.RunFrame();
  }
  // Frames of 0.1 s until `seconds` have passed.
  void Run(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += 0.1) Step(0.1);
  }
  double real() const { return real_; }
  // The wall clock (engine::Clock) moves with the frames, on top of a fixed time the test sets;
  // this moves it on its own.
  void ShiftWallClock(double seconds) {
    wallOffset_ += seconds;
    engine::Clock::SetOffset(wallOffset_);
  }

  engine::adsim::AdSim& sim() { return sim_; }
  engine::analytics::AnalyticsSim& analytics() { return analytics_; }

  // Ad events of this kind ("MyEvent_AdvertisementRequest", ...) whose parameters contain all
  // of `fragments` (JSON text pieces such as "\"Status\":\"Fail\"").
  static int CountAdEvents(const std::string& name, const std::vector<std::string>& fragments) {
    int n = 0;
    for (const auto& e : ZUVUtility::ZUVLogEventManager::History()) {
      if (e.category != name) continue;
      bool all = std::all_of(fragments.begin(), fragments.end(), [&](const std::string& f) {
        return e.value.find(f) != std::string::npos;
      });
      if (all) ++n;
    }
    return n;
  }
  static std::vector<std::string> ShortEvents(const std::string& category) {
    std::vector<std::string> keys;
    for (const auto& e : ZUVUtility::ZUVLogEventManager::History()) {
      if (e.category == category && !e.key.empty()) keys.push_back(e.key);
    }
    return keys;
  }

 private:
  double real_ = 0.0;
  double wallOffset_ = 0.0;
  // Declared before the scenes, so that they outlive the ad manager and its adapters.
  engine::adsim::AdSim sim_;
  engine::analytics::AnalyticsSim analytics_;

 public:
  engine::Time time{[this] { return real_; }};
  engine::FrameLoop loop{time};
  engine::RoutineScheduler routines{time};
  engine::SceneManager scenes{routines};
  engine::Preferences prefs;
  engine::Resources resources{TANKARENA_TEST_ASSETS};
};
