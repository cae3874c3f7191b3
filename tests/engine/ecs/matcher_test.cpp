/*
 * Checks matchers as plain values first, through their text, equality and hash, and then against
 * real entities. The text and matching tests are tables, so a new case is one more row. Names
 * affect only the text, while equality and matching rest on the component indices and the kind of
 * each part.
 */
#include <gtest/gtest.h>

#include "engine/ecs/matcher.h"
#include "test_context.h"

using namespace ecs_test;
using engine::ecs::Matcher;

namespace {

TEST(MatcherTest, TextUsesComponentNamesInIndexOrder) {
  struct Case {
    Matcher matcher;
    const char* text;
  };
  const Case cases[] = {
      {Matcher::AllOf({kSpeed, kPosition}).WithNames(&Names()), "AllOf(Position, Speed)"},
      {Matcher::AnyOf({kTag, kHealth}).WithNames(&Names()), "AnyOf(Health, Tag)"},
      {Matcher::AllOf({kPosition}).AndAnyOf({kSpeed, kHealth}).NoneOf({kTag}).WithNames(&Names()),
       "AllOf(Position).AnyOf(Speed, Health).NoneOf(Tag)"},
      // Without a name table the indices stand in.
      {Matcher::AllOf({2, 0}), "AllOf(0, 2)"},
      // Combined matchers take the names of their parts.
      {Matcher::AllOf({Matcher::AllOf({kHealth}).WithNames(&Names()), Matcher::AllOf({kPosition})}),
       "AllOf(Position, Health)"},
  };
  // Indices are sorted before printing: Speed (1) and Position (0) given in that order come out as
  // "Position, Speed".
  for (const Case& c : cases) EXPECT_EQ(c.matcher.ToString(), c.text);
}

TEST(MatcherTest, EqualityIgnoresOrderAndDuplicatesButNotKind) {
  const Matcher a = Matcher::AllOf({kPosition, kSpeed});
  // The repeated kSpeed collapses, leaving the same set {0, 1}.
  EXPECT_EQ(a, Matcher::AllOf({kSpeed, kPosition, kSpeed}));
  // Equal matchers must hash alike, or a hashed lookup would miss an equal one.
  EXPECT_EQ(a.hash(), Matcher::AllOf({kSpeed, kPosition}).hash());
  // Matchers passed to AllOf are merged into one flat set of indices.
  EXPECT_EQ(a, Matcher::AllOf({Matcher::AllOf({kSpeed}), Matcher::AllOf({kPosition})}));
  EXPECT_EQ(a, a.WithNames(&Names()));  // names are for texts only
  EXPECT_FALSE(a == Matcher::AnyOf({kPosition, kSpeed}));
  EXPECT_FALSE(a == Matcher::AllOf({kPosition}));
  // a is const, so NoneOf returns a separate matcher and a stays as it was.
  EXPECT_FALSE(a == a.NoneOf({kTag}));
}

TEST(MatcherTest, MatchesByAllAnyAndNone) {
  auto ctx = MakeContext();
  auto* pos = ctx->CreateEntity();
  AddPosition(*pos, 0, 0);
  auto* posSpeed = ctx->CreateEntity();
  AddPosition(*posSpeed, 0, 0);
  AddSpeed(*posSpeed, 1);
  auto* posTag = ctx->CreateEntity();
  AddPosition(*posTag, 0, 0);
  AddTag(*posTag);
  auto* health = ctx->CreateEntity();
  AddHealth(*health, 1);

  struct Case {
    Matcher matcher;
    // Expected results, one for each entity above and in the same order as the checks in the loop.
    bool pos, posSpeed, posTag, health;
  };
  // An index that is never present makes an all-of fail, adds nothing to an any-of and excludes
  // nobody through a none-of. That is why AnyOf({kHealth, 500}) still matches the entity with
  // Health.
  const Case cases[] = {
      {Matcher::AllOf({kPosition}), true, true, true, false},
      {Matcher::AllOf({kPosition, kSpeed}), false, true, false, false},
      {Matcher::AnyOf({kSpeed, kHealth}), false, true, false, true},
      {Matcher::AllOf({kPosition}).NoneOf({kTag}), true, true, false, false},
      {Matcher::AllOf({kPosition}).AndAnyOf({kSpeed, kTag}), false, true, true, false},
      // Indices no entity of any context can have: never present.
      {Matcher::AllOf({kPosition, 500}), false, false, false, false},
      {Matcher::AnyOf({-1, 500}), false, false, false, false},
      {Matcher::AnyOf({kHealth, 500}), false, false, false, true},
      {Matcher::AllOf({kPosition}).NoneOf({-1, 500}), true, true, true, false},
  };
  for (const Case& c : cases) {
    // Names the failing row by its matcher; these have no name table, so the trace shows indices.
    SCOPED_TRACE(c.matcher.ToString());
    EXPECT_EQ(c.matcher.Matches(*pos), c.pos);
    EXPECT_EQ(c.matcher.Matches(*posSpeed), c.posSpeed);
    EXPECT_EQ(c.matcher.Matches(*posTag), c.posTag);
    EXPECT_EQ(c.matcher.Matches(*health), c.health);
  }
}

}  // namespace
