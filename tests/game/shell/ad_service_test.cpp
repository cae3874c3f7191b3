/*
 * Tests when ads may be shown and what a caller hears back, by raising the AdManager's events by
 * hand and moving a fixed clock. Load events set the readiness that RewardADEnabled and IADEnabled
 * report, and a show consumes it and sends an outcome to the callback. The manager must exist
 * before the service, which subscribes to it when built and unsubscribes when destroyed.
 */
#include "game/ads/ad_service.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/clock.h"
#include "engine/core/error.h"
#include "game/ads/ad_manager.h"
#include "game/config/game_config.h"

namespace {

using ZUVUtility::AdEventArgs;
using ZUVUtility::AdManager;

class ADServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Freezes time so the 40-second limits can be tested exactly on their edges.
    engine::Clock::SetFixedTime(1'800'000'000);
    GameConfig::IsMobile = true;
  }
  void TearDown() override {
    engine::Clock::Reset();
    GameConfig::IsMobile = false;
  }
  // Raises the load event of one ad kind with the other kind's flag left false: Loaded(true, true)
  // sends false, true and Loaded(false, true) sends true, false.
  void Loaded(bool rewarded, bool ready) {
    AdEventArgs args("Unity", !rewarded && ready, rewarded && ready);
    (rewarded ? manager.OnRADLoaded : manager.OnIADLoaded).Raise(&manager, args);
  }
  // Sets the distance from the fixed start and does not add to it, so Later(39) followed by
  // Later(40) is one second apart.
  void Later(double seconds) { engine::Clock::SetOffset(seconds); }

  GameConfig config;
  // The tests hand the service no manager, so this one's existence is what lets it be built. As a
  // fixture member it also outlives the services made in the test bodies.
  AdManager manager;
};

TEST_F(ADServiceTest, OffPhonesRewardedAdsAlwaysPayAtOnce) {
  GameConfig::IsMobile = false;
  ADService ads(nullptr, &config);
  EXPECT_TRUE(ads.RewardADEnabled());
  std::vector<ADState> outcomes;
  ads.ShowRewardAD([&](ADState s) {
    outcomes.push_back(s);
    EXPECT_TRUE(ads.adPlaying) << "the outcome arrives while the request is in flight";
  });
  // Checked straight after the call: the callback has already run before ShowRewardAD returns.
  EXPECT_EQ(outcomes, (std::vector<ADState>{ADState::RAD_SUCCESS}));
  EXPECT_FALSE(ads.adPlaying);
}

TEST_F(ADServiceTest, InterstitialsWait40SecondsAfterStartAndAfterEveryShow) {
  ADService ads(nullptr, &config);
  Loaded(false, true);
  EXPECT_FALSE(ads.IADEnabled()) << "just built";
  Later(39);
  EXPECT_FALSE(ads.IADEnabled());
  Later(40);
  EXPECT_TRUE(ads.IADEnabled());

  ads.ShowRewardAD([](ADState) {});  // a show of either kind restarts the pause
  // Loads again so that readiness cannot be the reason for the refusal below; what remains is the
  // pause. It restarted at second 40, so it ends at second 80.
  Loaded(false, true);
  EXPECT_FALSE(ads.IADEnabled());
  Later(80);
  EXPECT_TRUE(ads.IADEnabled());
}

TEST_F(ADServiceTest, AShowClearsItsReadinessUntilTheNextReadyLoad) {
  ADService ads(nullptr, &config);
  EXPECT_FALSE(ads.RewardADEnabled()) << "nothing loaded yet";
  Loaded(true, true);
  EXPECT_TRUE(ads.RewardADEnabled());
  ads.ShowRewardAD([](ADState) {});
  EXPECT_FALSE(ads.RewardADEnabled());
  // A load event that reports not ready must not bring back the readiness the show used up.
  Loaded(true, false);
  EXPECT_FALSE(ads.RewardADEnabled());
  Loaded(true, true);
  EXPECT_TRUE(ads.RewardADEnabled());
}

TEST_F(ADServiceTest, ARefusedShowReportsACancelOnceAndLeavesNothingPending) {
  ADService ads(nullptr, &config);
  std::vector<ADState> rewarded, interstitial;
  ads.ShowRewardAD([&](ADState s) { rewarded.push_back(s); });
  ads.ShowIAD([&](ADState s) { interstitial.push_back(s); });
  EXPECT_EQ(rewarded, (std::vector<ADState>{ADState::RAD_FAILD}));
  // A refused interstitial reports the same outcome as a closed one, so callers go on in either
  // case.
  EXPECT_EQ(interstitial, (std::vector<ADState>{ADState::IAD_CLOSE}));
  EXPECT_FALSE(ads.adPlaying);

  // Late close events find no callback.
  manager.OnRADRewardedWithClosed.Raise(&manager, {});
  manager.OnRADUnrewardedWithClosed.Raise(&manager, {});
  manager.OnIADClosed.Raise(&manager, {});
  EXPECT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(interstitial.size(), 1u);
  EXPECT_FALSE(ads.adPlaying);
}

TEST_F(ADServiceTest, SubscribesOnceAndLetsGoWhenDestroyed) {
  {
    ADService ads(nullptr, &config);
    EXPECT_EQ(manager.OnRADLoaded.count(), 1u);
    EXPECT_EQ(manager.OnADStateChange.count(), 1u);
    EXPECT_EQ(manager.OnIADStartLoad.count(), 0u);
  }
  EXPECT_EQ(manager.OnRADLoaded.count(), 0u);
  Loaded(true, true);  // must not reach the destroyed service
}

// Uses no fixture, because ADServiceTest would create the manager whose absence is tested here.
TEST(ADServiceWithoutManagerTest, NeedsTheAdManagerFirst) {
  GameConfig config;
  try {
    ADService ads(nullptr, &config);
    // FAIL records the failure and returns, so a constructor that does not throw cannot pass the
    // test.
    FAIL() << "built without an ad manager";
  } catch (const engine::Error& e) {
    EXPECT_STREQ(e.what(), "AdManager 还没有初始化。");
  }
}

}  // namespace
