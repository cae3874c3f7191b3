/*
 * Checks the skeleton loader from both sides: a good description must give the expected bones,
 * draw order and animations, and a broken one must be refused with a message that tells where the
 * fault is. The first test reads the shared tank fixture, plus a tiny skeleton for the defaults.
 * The second runs a table of bad JSON texts through the same entry point and compares parts of the
 * error text, so rewording a loader message can break it.
 */
#include "engine/anim/skeleton_data.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/anim/skeleton_fixture.h"
#include "engine/core/error.h"

namespace {

using engine::SkeletonData;

TEST(SkeletonData, LoadsBonesAttachmentsAndAnimations) {
  auto data = anim_test::TankData();
  ASSERT_EQ(data->bones().size(), 5u);
  const auto& pao = data->bones()[static_cast<std::size_t>(data->FindBone("pao"))];
  EXPECT_EQ(pao.parent, data->FindBone("barbette"));
  EXPECT_EQ(pao.scale, (engine::Vector2{2, 2}));
  EXPECT_EQ(data->aimBone(), data->FindBone("pao"));
  // Holds attachment indices sorted by "order", not the order values. The fixture lists hull (1),
  // flash (2) and treads (0), so treads at index 2 comes first, then hull at 0 and flash at 1.
  EXPECT_EQ(data->drawOrder(), (std::vector<int>{2, 0, 1}));

  const auto* idle = data->FindAnimation("idle");
  ASSERT_NE(idle, nullptr);
  EXPECT_FLOAT_EQ(idle->duration, 0.5f);
  ASSERT_EQ(idle->events.size(), 2u);
  EXPECT_EQ(idle->events[0].name, "start");  // sorted by time, whatever the listed order
  EXPECT_EQ(data->FindAnimation("nope"), nullptr);

  // Without "duration" an animation lasts until its last key or event.
  auto small = SkeletonData::FromJsonText(
      R"({"bones":[{"name":"a"}],"animations":{"x":{"bones":{"a":{"scale":[{"time":0.75}]}},
          "events":[{"time":0.5,"name":"e"}]}}})",
      "small");
  // The scale key at 0.75 is later than the event at 0.5, so it sets the length.
  EXPECT_FLOAT_EQ(small->FindAnimation("x")->duration, 0.75f);
  // The key gives only a time, and a missing scale falls back to 1 on both axes, not to 0.
  EXPECT_EQ(small->FindAnimation("x")->bones[0].scale[0].value, (engine::Vector2{1, 1}));
}

TEST(SkeletonData, BrokenDescriptionsNameTheSourceAndThePlace) {
  struct Case {
    const char* json;
    const char* expected;  // part of the message
  };
  // Each text is meant to break one rule. In the second row the parent 'b' does exist but is
  // listed after its child, so parents have to come first. The last row uses 4294967296, which is
  // 2 to the power 32 and one more than 32 bits can hold.
  const Case cases[] = {
      {R"({"bones":[]})", "bones: a skeleton needs at least one bone"},
      {R"({"bones":[{"name":"a","parent":"b"},{"name":"b"}]})",
       "bones[0]: bone 'a' names parent 'b'"},
      {R"({"bones":[{"name":"a"},{"name":"a"}]})", "bones[1]: a second bone named 'a'"},
      {R"({"bones":[{"name":"a","x":"far"}]})", "bones[0]: 'x' must be a number"},
      {R"({"bones":[{"x":1}]})", "bones[0]: 'name' is missing"},
      {R"({"bones":[{"name":"a"}],"aim":"gun"})", "aim: unknown bone 'gun'"},
      {R"({"bones":[{"name":"a"}],"attachments":[{"name":"p","bone":"z","picture":"q"}]})",
       "attachments[0]: unknown bone 'z'"},
      {R"({"bones":[{"name":"a"}],"animations":{"run":{"bones":{"leg":{}}}}})",
       "animations.run.bones.leg: unknown bone 'leg'"},
      {R"({"bones":[{"name":"a"}],"animations":{"run":{"bones":{"a":{"rotate":[{"time":1},{"time":0}]}}}}})",
       "animations.run.bones.a.rotate[1]: keys must be in time order"},
      {R"({"bones":[{"name":"a"}],"animations":{"run":{"bones":{"a":{"rotate":[{"time":0,"curve":"bezier"}]}}}}})",
       "unknown curve 'bezier'"},
      {R"({"bones":[{"name":"a"}],"animations":{"run":{"duration":0.1,"events":[{"time":0.5,"name":"e"}]}}})",
       "animations.run: 'duration' is shorter than its last key"},
      {R"({"bones":[{"name":"a"}],"animations":{"run":{"events":[{"time":0.5}]}}})",
       "animations.run.events[0]: 'name' is missing"},
      {R"({"bones":[{"name":"a"}], )", "not valid JSON"},
      // Values that would spin the clock or overflow a conversion are refused at load.
      {R"({"bones":[{"name":"a"}],"animations":{"run":{"duration":1e-30}}})",
       "animations.run: 'duration' is below 1 ms"},
      {R"({"bones":[{"name":"a"}],"animations":{"run":{"events":[{"time":1e-30,"name":"e"}]}}})",
       "'duration' is below 1 ms"},
      {R"({"bones":[{"name":"a"}],"animations":{"run":{"duration":1e30}}})", "'duration' is 1e+30"},
      {R"({"bones":[{"name":"a","x":1e300}]})", "bones[0]: 'x' is 1e+300"},
      {R"({"bones":[{"name":"a","scaleX":1e9}]})", "'scaleX' is 1000000000"},
      {R"({"bones":[{"name":"a"}],"animations":{"run":{"events":[{"time":0,"name":"e","int":4294967296}]}}})",
       "'int' must be a whole number of 32 bits"},
  };
  for (const Case& c : cases) {
    try {
      SkeletonData::FromJsonText(c.json, "Prefabs/tanks/t9");
      // Reached only if the loader accepted the text. ADD_FAILURE does not stop the test, so the
      // remaining rows still run.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const engine::Error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("skeleton 'Prefabs/tanks/t9'"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
}

}  // namespace
