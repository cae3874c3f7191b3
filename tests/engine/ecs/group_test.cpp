/*
 * Exercises groups through a real context: each test gives entities components with the helpers of
 * test_context.h and compares what the group reports with the expected members, order included.
 * Order matters as much as content, so the comparisons use whole vectors. A change reaches the
 * group through the entity's own calls, such as RemoveComponent or Destroy; no test edits a group
 * directly. The observer at the top captures the events sent along the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/ecs/group.h"
#include "engine/ecs/group_observer.h"
#include "test_context.h"

using namespace ecs_test;
using engine::ecs::Entity;
using engine::ecs::Group;
using engine::ecs::IComponent;
using engine::ecs::Matcher;

namespace {

// Keeps the raw pointers it is handed, for identity checks only. The tests compare them and never
// read through them, so it does not matter whether a replaced component is still in use.
struct RecordingObserver : engine::ecs::IGroupObserver {
  struct Event {
    char kind;  // 'A'dded, 'R'emoved, 'U'pdated
    Entity* entity;
    int index;
    // Null for 'A', since there is nothing before a join; for 'R' it holds the component that was
    // removed.
    IComponent* previous;
    // Null for 'R', the mirror case of previous.
    IComponent* current;
  };
  std::vector<Event> events;

  void OnEntityAdded(Group&, Entity& e, int index, IComponent* c) override {
    events.push_back({'A', &e, index, nullptr, c});
  }
  void OnEntityRemoved(Group&, Entity& e, int index, IComponent* c) override {
    events.push_back({'R', &e, index, c, nullptr});
  }
  void OnEntityUpdated(Group&, Entity& e, int index, IComponent* p, IComponent* c) override {
    events.push_back({'U', &e, index, p, c});
  }
  // Folds the events into one string such as "AUR", so a single comparison checks their number,
  // kind and order.
  std::string Kinds() const {
    std::string s;
    for (const auto& e : events) s += e.kind;
    return s;
  }
};

class GroupTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so groups and entities from one test cannot
  // show up in another.
  std::unique_ptr<engine::ecs::Context> ctx = MakeContext();

  // Goes through the buffer form with a new vector each time, which keeps these checks apart from
  // the argument-free GetEntities() that CachedArrayFollowsMembershipChanges covers.
  std::vector<Entity*> Members(Group* g) {
    std::vector<Entity*> out;
    g->GetEntities(out);
    return out;
  }
};

TEST_F(GroupTest, EqualMatchersShareOneGroup) {
  Group* a = ctx->GetGroup(Matcher::AllOf({kPosition, kSpeed}));
  // Neither the order of the indices nor the name table takes part in the lookup, so this finds
  // the same group.
  EXPECT_EQ(a, ctx->GetGroup(Matcher::AllOf({kSpeed, kPosition}).WithNames(&Names())));
  EXPECT_NE(a, ctx->GetGroup(Matcher::AnyOf({kPosition, kSpeed})));
  EXPECT_NE(a, ctx->GetGroup(Matcher::AllOf({kPosition})));
}

TEST_F(GroupTest, LateGroupPicksUpExistingEntitiesInCreationOrder) {
  Entity* a = ctx->CreateEntity();
  Entity* b = ctx->CreateEntity();
  Entity* c = ctx->CreateEntity();
  AddPosition(*c, 0, 0);
  AddPosition(*a, 0, 0);
  AddSpeed(*b, 1);
  // The group is asked for only now. c got Position before a did, yet a comes first because it was
  // created first; b has only Speed and stays out.
  Group* g = ctx->GetGroup(Matcher::AllOf({kPosition}));
  EXPECT_EQ(Members(g), (std::vector<Entity*>{a, c}));
}

TEST_F(GroupTest, MembershipFollowsAddReplaceRemoveAndDestroy) {
  Group* g = ctx->GetGroup(Matcher::AllOf({kPosition, kSpeed}).NoneOf({kTag}));
  Entity* a = ctx->CreateEntity();
  Entity* b = ctx->CreateEntity();
  Entity* c = ctx->CreateEntity();
  // The loop order b, a, c differs from the creation order on purpose: a list kept in creation
  // order would fail below. Each entity joins at its second component, when the all-of part is
  // complete.
  for (Entity* e : {b, a, c}) {
    AddPosition(*e, 0, 0);
    AddSpeed(*e, 1);
  }
  EXPECT_EQ(Members(g), (std::vector<Entity*>{b, a, c}));  // order of joining
  EXPECT_EQ(g->count(), 3);
  ReplacePosition(*a, 1, 1);  // still a member, position unchanged
  EXPECT_EQ(Members(g), (std::vector<Entity*>{b, a, c}));
  AddTag(*a);  // none-of excludes it; the others keep their order
  EXPECT_EQ(Members(g), (std::vector<Entity*>{b, c}));
  a->RemoveComponent(kTag);  // rejoins at the end
  EXPECT_EQ(Members(g), (std::vector<Entity*>{b, c, a}));
  // One missing all-of component is enough to leave, although b still has Position.
  b->RemoveComponent(kSpeed);
  EXPECT_FALSE(g->ContainsEntity(b));
  // Destroying takes the entity out of the group without its components being removed one by one
  // first.
  c->Destroy();
  EXPECT_EQ(Members(g), (std::vector<Entity*>{a}));
}

TEST_F(GroupTest, SingleEntityIsNullOneOrAnError) {
  // The name table is what lets the error text below say Health instead of 2.
  Group* g = ctx->GetGroup(Matcher::AllOf({kHealth}).WithNames(&Names()));
  EXPECT_EQ(g->GetSingleEntity(), nullptr);
  Entity* a = ctx->CreateEntity();
  AddHealth(*a, 3);
  EXPECT_EQ(g->GetSingleEntity(), a);
  Entity* b = ctx->CreateEntity();
  AddHealth(*b, 4);
  // EXPECT_THROW would check only the type, while the text and the hint matter here too. FAIL
  // returns from the test if nothing is thrown.
  try {
    g->GetSingleEntity();
    FAIL() << "expected engine::Error";
  } catch (const engine::Error& e) {
    const std::string message = e.what();
    // "Test" is the default context name given by MakeContext.
    EXPECT_NE(message.find("Test group AllOf(Health)"), std::string::npos) << message;
    EXPECT_NE(message.find("2 entities"), std::string::npos) << message;
    EXPECT_FALSE(e.hint().empty());
  }
}

TEST_F(GroupTest, BufferFormReusesTheCallersStorage) {
  Group* g = ctx->GetGroup(Matcher::AllOf({kPosition}));
  std::vector<Entity*> buffer;
  // Room for 16 is more than the three members added, so the vector has no need to grow and its
  // data pointer can serve as proof of reuse.
  buffer.reserve(16);
  const auto* storage = buffer.data();
  for (int round = 0; round < 3; ++round) {
    Entity* e = ctx->CreateEntity();
    AddPosition(*e, 0, 0);
    g->GetEntities(buffer);
    // The content is replaced, not appended to: the sizes go 1, 2, 3, where appending would give
    // 1, 3, 6.
    EXPECT_EQ(buffer.size(), static_cast<std::size_t>(round + 1));
    EXPECT_EQ(buffer.data(), storage);
  }
  // The typed form fills a reused buffer of the context's entity class the same way, whatever
  // it held before.
  std::vector<TestEntity*> typed(7, nullptr);
  g->GetEntities(typed);
  // Copied into a vector of base pointers because vectors of different element types do not
  // compare.
  EXPECT_EQ(std::vector<Entity*>(typed.begin(), typed.end()), buffer);
}

TEST_F(GroupTest, CachedArrayFollowsMembershipChanges) {
  Group* g = ctx->GetGroup(Matcher::AllOf({kPosition}));
  Entity* a = ctx->CreateEntity();
  AddPosition(*a, 0, 0);
  EXPECT_EQ(g->GetEntities(), (std::vector<Entity*>{a}));
  // Joins after the array was already read once, so an array that was not refreshed would still
  // show only a.
  Entity* b = ctx->CreateEntity();
  AddPosition(*b, 0, 0);
  EXPECT_EQ(g->GetEntities(), (std::vector<Entity*>{a, b}));
  const auto* storage = g->GetEntities().data();
  ReplacePosition(*a, 2, 2);  // not a membership change: the same array
  EXPECT_EQ(g->GetEntities().data(), storage);
  a->RemoveComponent(kPosition);
  EXPECT_EQ(g->GetEntities(), (std::vector<Entity*>{b}));
}

TEST_F(GroupTest, EventsReportJoinReplaceAndLeaveWithTheComponents) {
  Group* g = ctx->GetGroup(Matcher::AnyOf({kPosition, kSpeed}));
  RecordingObserver obs;
  g->AddObserver(&obs);
  Entity* e = ctx->CreateEntity();
  AddPosition(*e, 0, 0);
  // Taken before the replacement, to be matched with the event's pointers later.
  auto* first = e->GetComponent(kPosition);
  AddSpeed(*e, 1);   // already a member: no second Added
  AddHealth(*e, 1);  // not watched
  ReplacePosition(*e, 1, 1);
  auto* second = e->GetComponent(kPosition);
  e->RemoveComponent(kPosition);  // still matches through Speed
  e->RemoveComponent(kSpeed);
  // An assertion that stops the test, because the lines below index three events. The one 'U' is
  // the replacement: removing Position while Speed still matches sends nothing.
  ASSERT_EQ(obs.Kinds(), "AUR");
  EXPECT_EQ(obs.events[0].current, first);
  EXPECT_EQ(obs.events[1].previous, first);
  EXPECT_EQ(obs.events[1].current, second);
  // The leave is reported with the component whose removal ended the match, Speed, not with
  // Position, which went earlier.
  EXPECT_EQ(obs.events[2].index, kSpeed);
  g->RemoveObserver(&obs);
  // e joins the group again here, so an observer still attached would record another 'A'.
  AddSpeed(*e, 2);
  EXPECT_EQ(obs.Kinds(), "AUR");
}

// Many members leaving from the front, the middle and the end, then joining again: the rest
// keep their joining order through the squeezing out of the gaps they leave, and the ones that
// join again come last.
TEST_F(GroupTest, OrderSurvivesManyLeavingAndJoiningAgain) {
  Group* g = ctx->GetGroup(Matcher::AllOf({kPosition}));
  std::vector<Entity*> all;
  for (int i = 0; i < 300; ++i) {
    all.push_back(ctx->CreateEntity());
    AddPosition(*all.back(), 0, 0);
  }
  std::vector<Entity*> expected;
  std::vector<Entity*> left;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Keeps every third one, and drops the first 50 and last 20 whole.
    const bool stays = i >= 50 && i < all.size() - 20 && i % 3 == 0;
    // Indices 51, 54 and so on up to 279 stay, which is 77 entities; the other 223 leave.
    if (stays) {
      expected.push_back(all[i]);
    } else {
      left.push_back(all[i]);
    }
  }
  for (Entity* e : left) e->RemoveComponent(kPosition);
  EXPECT_EQ(Members(g), expected);
  std::vector<Entity*> buffer;
  g->GetEntities(buffer);
  EXPECT_EQ(buffer, expected);
  std::vector<TestEntity*> typed;
  g->GetEntities(typed);
  EXPECT_EQ(std::vector<Entity*>(typed.begin(), typed.end()), expected);
  EXPECT_EQ(g->count(), static_cast<int>(expected.size()));
  // Lookup is checked apart from the list, since the two could disagree after the gaps are closed.
  for (Entity* e : left) EXPECT_FALSE(g->ContainsEntity(e));
  for (Entity* e : expected) EXPECT_TRUE(g->ContainsEntity(e));
  // Back in the reverse order of leaving: after the ones that stayed.
  for (auto it = left.rbegin(); it != left.rend(); ++it) {
    // Index 299 rejoins first and index 0 last, and expected grows in the same order.
    AddPosition(**it, 0, 0);
    expected.push_back(*it);
  }
  EXPECT_EQ(Members(g), expected);
  // Down to one member, which is then the single entity.
  for (std::size_t i = 1; i < expected.size(); ++i) expected[i]->RemoveComponent(kPosition);
  // This is all[51], which never left the group; the loop above starts at 1 to spare it.
  EXPECT_EQ(g->GetSingleEntity(), expected.front());
}

}  // namespace
