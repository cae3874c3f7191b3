#include "engine/anim/skeleton.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/skeleton_fixture.h"
#include "engine/core/error.h"

namespace {

using engine::Skeleton;
using engine::Vector2;

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// Records every notification of a skeleton as text, in the order raised.
struct Recorder {
  std::vector<std::string> log;
  void Attach(Skeleton& s) {
    s.AddEventListener([this](int track, const engine::EventKey& e) {
      log.push_back(std::to_string(track) + ":" + e.name);
    });
    s.AddCompleteListener([this](int track, const engine::AnimationData& a) {
      log.push_back(std::to_string(track) + ":complete " + a.name);
    });
  }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log) n += (e == entry);
    return n;
  }
};

TEST(SkeletonPose, BonePositionsFollowTheParentChainAndSkeletonScale) {
  struct Case {
    Vector2 skeletonScale;
    const char* bone;
    Vector2 expected;
  };
  // body turns its children a quarter turn left; pao doubles the length of tip's offset.
  const Case cases[] = {
      {{1, 1}, "root", {0, 0}}, {{1, 1}, "body", {1, 0}},       {{1, 1}, "barbette", {-1, 0}},
      {{1, 1}, "pao", {-2, 0}}, {{1, 1}, "tip", {-4, 0}},       {{2, 1}, "body", {2, 0}},
      {{2, 1}, "tip", {-8, 0}}, {{1, -1}, "barbette", {-1, 0}},
  };
  for (const Case& c : cases) {
    Skeleton s(anim_test::TankData());
    s.SetScale(c.skeletonScale);
    ExpectNear(s.BonePosition(s.FindBone(c.bone)), c.expected,
               std::string(c.bone) + " at scale " + std::to_string(c.skeletonScale.x));
  }
}

TEST(SkeletonPose, AimBoneRotationIsSetInSkeletonSpaceWhateverItsParents) {
  Skeleton s(anim_test::TankData());
  const int pao = s.FindBone("pao");
  const int tip = s.FindBone("tip");
  ASSERT_EQ(s.aimBone(), pao);

  struct Case {
    float aim;
    Vector2 tip;
  };
  // pao sits at (-2, 0); tip is 2 units along pao's up axis.
  const Case cases[] = {{0, {-2, 2}}, {90, {-4, 0}}, {-90, {0, 0}}, {180, {-2, -2}}};
  for (const Case& c : cases) {
    s.SetAimRotation(c.aim);
    ExpectNear(s.BonePosition(tip), c.tip, "aim " + std::to_string(c.aim));
    EXPECT_NEAR(std::remainder(s.BoneRotation(pao) - c.aim, 360.0f), 0.0f, 1e-3f);
  }

  // The hull turning under it does not move the barrel's aim.
  s.SetAimRotation(0);
  s.SetAnimation(0, "idle", true);
  s.Update(0.25f);
  ExpectNear(s.BonePosition(tip) - s.BonePosition(pao), {0, 2}, "aim with the hull turning");

  s.AimAt(s.BonePosition(pao) + Vector2{3, 0});
  EXPECT_NEAR(s.aimRotation(), -90.0f, 1e-3f);

  s.ClearAim();
  s.ClearTracks();
  ExpectNear(s.BonePosition(tip), {-4, 0}, "aim cleared");
}

TEST(SkeletonAnimation, KeysPoseBonesAndHigherTracksOverrideLowerOnes) {
  Skeleton s(anim_test::TankData());
  const int body = s.FindBone("body");
  const int pao = s.FindBone("pao");

  s.SetAnimation(0, "idle", true);
  s.SetAnimation(2, "fire", false);
  s.Update(0.25f);
  EXPECT_FLOAT_EQ(s.LocalPose(body).rotation, 135.0f);  // halfway from 90 to 180
  ExpectNear(s.LocalPose(pao).position, {0, 0.75f}, "fire translate at 0.25");

  s.SetAnimation(1, "spin", true);  // keys body's rotation too, on a higher track
  s.Update(0.125f);
  EXPECT_FLOAT_EQ(s.LocalPose(body).rotation, 10.0f);  // stepped key holds
  s.ClearTrack(1);
  s.Update(0.0f);
  EXPECT_FLOAT_EQ(s.LocalPose(body).rotation, 157.5f);  // idle shows through again
}

TEST(SkeletonAnimation, AttachmentsFollowTheirVisibilityKeysInDrawOrder) {
  Skeleton s(anim_test::TankData());
  auto names = [&] {
    std::string out;
    for (const auto& pose : s.DrawList()) out += pose.attachment->name + " ";
    return out;
  };
  EXPECT_EQ(names(), "treads hull ");
  s.SetAnimation(0, "fire", false);
  s.Update(0.125f);
  EXPECT_EQ(names(), "treads hull flash ");
  // The flash is drawn where the tip bone is.
  ExpectNear(s.DrawList().back().transform.Translation(), s.BonePosition(s.FindBone("tip")),
             "flash placement");
  s.Update(0.25f);
  EXPECT_EQ(names(), "treads hull ");
}

TEST(SkeletonEvents, FireOncePerPassAlsoWhenAStepJumpsOverThem) {
  struct Case {
    const char* name;
    float step;
    int steps;
  };
  const Case cases[] = {{"small steps", 1.0f / 64.0f, 80},
                        {"step lands on the key", 0.125f, 10},
                        {"one step past the end", 2.0f, 1},
                        {"many steps after", 0.5f, 6}};
  for (const Case& c : cases) {
    Skeleton s(anim_test::TankData());
    Recorder rec;
    rec.Attach(s);
    s.SetAnimation(1, "fire", false);
    for (int i = 0; i < c.steps; ++i) s.Update(c.step);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"1:shoot", "1:complete fire"})) << c.name;
    EXPECT_TRUE(s.TrackFinished(1)) << c.name;
    EXPECT_FLOAT_EQ(s.TrackTime(1), 1.0f) << c.name;
  }
}

TEST(SkeletonEvents, ShootIsRaisedInTheFrameThatReachesItsTime) {
  Skeleton s(anim_test::TankData());
  int shots = 0;
  float timeAtShot = -1.0f;
  s.AddEventListener([&](int, const engine::EventKey& e) {
    if (e.name != "shoot") return;
    ++shots;
    EXPECT_EQ(e.intValue, 3);
    timeAtShot = s.TrackTime(0);  // the track's time is still the frame's start
  });
  s.SetAnimation(0, "fire", false);
  s.Update(0.25f);
  EXPECT_EQ(shots, 0);
  s.Update(0.25f);  // 0.25 -> 0.5 crosses 0.375
  EXPECT_EQ(shots, 1);
  EXPECT_FLOAT_EQ(timeAtShot, 0.25f);
}

TEST(SkeletonEvents, LoopingTracksCompleteEveryPassInTimeOrder) {
  Skeleton s(anim_test::TankData());
  Recorder rec;
  rec.Attach(s);
  s.SetAnimation(0, "idle", true);
  s.Update(1.3f);  // two whole passes and part of a third in one step
  EXPECT_EQ(rec.log, (std::vector<std::string>{"0:start", "0:mid", "0:complete idle", "0:start",
                                               "0:mid", "0:complete idle", "0:start", "0:mid"}));
  EXPECT_NEAR(s.TrackTime(0), 0.3f, 1e-5f);

  rec.log.clear();
  s.SetAnimation(0, "idle", true);
  for (int i = 0; i < 8; ++i) s.Update(0.125f);  // exactly two passes, frame by frame
  EXPECT_EQ(rec.Count("0:start"), 2);
  EXPECT_EQ(rec.Count("0:mid"), 2);
  EXPECT_EQ(rec.Count("0:complete idle"), 2);
  EXPECT_FALSE(s.TrackFinished(0));

  // A step that wraps from the middle of a pass starts the next pass from its beginning.
  rec.log.clear();
  s.SetAnimation(0, "idle", true);
  s.Update(0.375f);
  s.Update(0.5f);  // 0.375 -> 0.5 ends the pass, then 0 -> 0.375 of the next
  EXPECT_EQ(rec.log,
            (std::vector<std::string>{"0:start", "0:mid", "0:complete idle", "0:start", "0:mid"}));
  EXPECT_NEAR(s.TrackTime(0), 0.375f, 1e-6f);

  // An empty looping animation completes once per step that moves time, never in a loop.
  rec.log.clear();
  s.SetAnimation(3, "pulse", true);
  s.Update(0.0f);
  EXPECT_TRUE(rec.log.empty());
  s.ClearTrack(0);
  s.Update(0.25f);
  s.Update(0.25f);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"3:tick", "3:complete pulse", "3:tick",
                                               "3:complete pulse"}));
}

TEST(SkeletonTracks, ClearingStopsNotificationsAndRestoresTheSetupPose) {
  Skeleton s(anim_test::TankData());
  Recorder rec;
  rec.Attach(s);
  const int pao = s.FindBone("pao");
  s.SetAnimation(1, "fire", false);
  s.Update(0.25f);
  ASSERT_NE(s.LocalPose(pao).position, (Vector2{0, 1}));
  s.ClearTrack(1);
  EXPECT_EQ(s.TrackAnimation(1), nullptr);
  EXPECT_EQ(s.LocalPose(pao).position, (Vector2{0, 1}));
  s.Update(5.0f);
  EXPECT_TRUE(rec.log.empty());

  // A finished one-shot holds its last pose until replaced; replacing restarts from zero.
  s.SetAnimation(1, "fire", false);
  s.Update(3.0f);
  EXPECT_EQ(rec.Count("1:complete fire"), 1);
  s.Update(3.0f);
  EXPECT_EQ(rec.Count("1:complete fire"), 1);
  s.SetAnimation(1, "fire", false);
  EXPECT_FLOAT_EQ(s.TrackTime(1), 0.0f);
  s.Update(3.0f);
  EXPECT_EQ(rec.Count("1:complete fire"), 2);
}

TEST(SkeletonTracks, AListenerThatReplacesItsTrackEndsThatTracksStep) {
  Skeleton s(anim_test::TankData());
  std::vector<std::string> log;
  s.AddEventListener([&](int track, const engine::EventKey& e) {
    log.push_back(e.name);
    if (e.name == "shoot") s.ClearTrack(track);
  });
  s.AddCompleteListener(
      [&](int, const engine::AnimationData& a) { log.push_back("done " + a.name); });
  s.SetAnimation(0, "fire", false);
  s.SetAnimation(1, "idle", false);
  s.Update(2.0f);  // track 0 is cleared at "shoot": no completion for it; track 1 still runs
  EXPECT_EQ(log, (std::vector<std::string>{"shoot", "start", "mid", "done idle"}));

  // Removing a listener from inside a notification: the next one is still heard, then neither.
  Skeleton t(anim_test::TankData());
  int first = 0, second = 0;
  int id = 0;
  id = t.AddEventListener([&](int, const engine::EventKey&) {
    ++first;
    t.RemoveEventListener(id);
  });
  t.AddEventListener([&](int, const engine::EventKey&) { ++second; });
  t.SetAnimation(0, "idle", true);
  t.Update(0.75f);  // start, mid, start
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 3);
}

TEST(SkeletonTracks, UnknownAnimationsAndTracksAreErrors) {
  Skeleton s(anim_test::TankData());
  EXPECT_THROW(s.SetAnimation(0, "dance", false), engine::Error);
  EXPECT_THROW(s.SetAnimation(-1, "fire", false), engine::Error);
  EXPECT_THROW(s.SetAnimation(Skeleton::kMaxTracks, "fire", false), engine::Error);
  try {
    s.SetAnimation(0, "dance", false);
  } catch (const engine::Error& e) {
    EXPECT_NE(std::string(e.what()).find("dance"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("test/tank"), std::string::npos);
  }
}

TEST(SkeletonTint, ColorAndScaleAreKept) {
  Skeleton s(anim_test::TankData());
  EXPECT_EQ(s.color(), (engine::Tint{1, 1, 1, 1}));
  s.SetColor({1, 0, 0, 0.6f});
  EXPECT_EQ(s.color(), (engine::Tint{1, 0, 0, 0.6f}));
  s.SetScale({-1, 1});
  EXPECT_EQ(s.scale(), (Vector2{-1, 1}));
  EXPECT_NEAR(s.BonePosition(s.FindBone("body")).x, -1.0f, 1e-5f);
}

}  // namespace
