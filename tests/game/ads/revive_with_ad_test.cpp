// The revival offer on a phone, paid by a rewarded video of a simulated network: the whole way
// from the button through the mediation and the advertisement back to the round.
#include "../screens/screen_fixture.h"
#include "engine/adsim/ad_sim.h"
#include "engine/adsim/sim_admob.h"
#include "engine/adsim/sim_unity_ads.h"
#include "game/ads/ad_service.h"
#include "game/screens/re_life_view.h"

namespace {

// Puts a simulated network and a stored configuration with one Unity rewarded unit underneath the
// ordinary screen fixture.
class ReviveWithAdTest : public ScreenFixture {
 protected:
  void SetUp() override {
    engine::adsim::SimUnityAds::Reset();
    engine::adsim::AdSimSettings s;
    for (auto* n : {&s.admob, &s.facebook, &s.unity}) n->latencyMin = n->latencyMax = 0.5;
    sim = std::make_unique<engine::adsim::AdSim>(s);
    // The shared simulation and preferences are installed before the base set-up starts the game,
    // so that its advertising finds them in place.
    engine::adsim::AdSim::InstallShared(sim.get());
    engine::Preferences::InstallShared(&adPrefs);
    engine::Clock::Date today = engine::Clock::LocalDate();
    adPrefs.SetString("__ZUV_CONFIG_KEY",
                      R"({"RAD":{"adUnit":[{"network":"Unity","adUnitId":"rewardedVideo"}]}})");
    adPrefs.SetString("__ZUV_CONFIG_LAST_REQ", ZUVUtility::AdManager::LongDateText(
                                                   today.year, today.month, today.day));
    // The networks run on unscaled time, so a load or an advertisement goes on even while the
    // round is slowed or stopped.
    loop.Add(engine::FrameStage::Update, -2000,
             [this] { sim->Update(time.unscaledDeltaTime()); });
    ScreenFixture::SetUp();
    GameConfig::IsMobile = true;  // a phone: the offer needs a real advertisement
  }
  void TearDown() override {
    // The game is taken down while the simulation and preferences still exist; after that the
    // shared pointers are cleared, since both objects die with the fixture.
    ScreenFixture::TearDown();
    engine::Preferences::InstallShared(nullptr);
    engine::adsim::AdSim::InstallShared(nullptr);
    engine::adsim::SimUnityAds::Reset();
  }

  ADService& ads() { return *controller->service->adService; }

  engine::Preferences adPrefs;
  std::unique_ptr<engine::adsim::AdSim> sim;
};

TEST_F(ReviveWithAdTest, AWatchedVideoRevivesAndASkippedOneEndsTheRound) {
  // Both passes run in one game, so the second one also needs a new video to have loaded after the
  // first.
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    Seconds(3);
    ASSERT_TRUE(ads().RewardADEnabled()) << "the network has a video ready";
    profile().lifeCount = 2;
    // Drops the states left by the previous pass, so the front entry is the first state entered
    // after this offer.
    entered.clear();
    auto& relife = Screen<ReLifeView>(UIType::ReLifeView);
    Press(relife, "btn_continue");
    ASSERT_TRUE(sim->overlay().active()) << "the advertisement is up";
    EXPECT_TRUE(ads().adPlaying);
    Seconds(2);
    EXPECT_TRUE(entered.empty()) << "the round waits for the advertisement";
    if (watched) {
      sim->overlay().Finish();
    } else {
      sim->overlay().Close();
    }
    Seconds(1);
    EXPECT_FALSE(ads().adPlaying);
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(entered.front(), watched ? GameState::REPLAY : GameState::OVER);
    EXPECT_EQ(std::count(entered.begin(), entered.end(), GameState::REPLAY), watched ? 1 : 0)
        << "one outcome, although the network reports the close twice";
    // From 2 lives the paid revival uses one and leaves 1, while the skipped video leaves none.
    EXPECT_EQ(profile().lifeCount, watched ? 1 : 0);
    UIManager::HideUI(UIType::ReLifeView);
  }
}

}  // namespace
