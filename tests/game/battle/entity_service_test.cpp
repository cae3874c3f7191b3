/*
 * Pins down how the entity service builds, recycles and searches game entities. Creation takes an
 * entity from the free list, or a new one when the list is empty, and adds a fixed sequence of
 * components. Removal strips the entity and appends it to that list. The searches walk a group in
 * order, so ties and first-match results depend on the order of creation.
 */
#include <functional>

#include "battle_fixture.h"

namespace {

using Names = std::vector<std::string>;

class EntityServiceTest : public BattleFixture {};

// The operation is wrapped in a function, so that the recorder can be listening before the entity
// is created.
struct CreationCase {
  const char* label;
  std::function<GameEntity*(EntityService&)> create;
  Names components;  // in the order they are added
};

TEST_F(EntityServiceTest, CreationOperationsAddTheirComponentsInOrder) {
  const std::vector<CreationCase> cases = {
      {"player", [](EntityService& s) { return s.CreatePlayerEntity({1, 2}); },
       {"Vehicle", "PlayerVehicle", "VehiclePlayingData", "ViewParent", "Position", "Angle",
        "BoneAngle", "LevelUp"}},
      {"opponent", [](EntityService& s) { return s.CreateAIEntity({1, 2}, 3, 2); },
       {"Vehicle", "VehiclePlayingData", "ViewParent", "Position", "Angle", "BoneAngle", "AI",
        "LevelUp", "Active"}},
      {"crate", [](EntityService& s) { return s.CreateBoxEntiy({1, 2}); },
       {"Box", "Position", "ViewParent", "TempAsset", "Active"}},
      {"bee box", [](EntityService& s) { return s.CreateBeeBoxEntiy({1, 2}); },
       {"BeeBox", "Position", "ViewParent", "TempAsset", "Active"}},
      {"power-up box", [](EntityService& s) { return s.CreateBufferBoxEntiy({1, 2}, 5); },
       {"BufferBox", "Position", "ViewParent", "TempAsset", "Active"}},
      {"aircraft", [](EntityService& s) { return s.CreateAirEntity({1, 2}, 90); },
       {"Position", "Angle", "Speed", "ViewParent", "TempAsset", "Active"}},
      {"supply plane", [](EntityService& s) { return s.CreateSanEntity({1, 2}); },
       {"Position", "Angle", "ViewParent", "TempAsset", "Active"}},
      {"aiming line", [](EntityService& s) { return s.CreatePotViewEntity(nullptr); },
       {"Active", "Position", "TempAsset", "ViewParent"}},
      {"track mark", [](EntityService& s) { return s.CreateTrialEntity(); },
       {"TrailType", "Active"}},
      {"shell", [](EntityService& s) { return s.CreateBulletEntity(); }, {"Active"}},
      {"explosion", [](EntityService& s) { return s.CreateBoomEntity(); }, {"Active"}},
  };
  for (const CreationCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new recorder for each case starts with an empty list and stops observing when the case
    // ends. No frame runs in between, so the systems cannot add components of their own.
    AddOrderRecorder recorder(Contexts::sharedInstance().game);
    GameEntity* e = c.create(*entities);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(recorder.names, c.components);
    // Together with the recorded order this shows that nothing was added and then taken off again.
    EXPECT_EQ(e->componentCount(), static_cast<int>(c.components.size()));
  }
}

TEST_F(EntityServiceTest, CreatedFiguresFollowTheirKind) {
  GameEntity* crate = entities->CreateBoxEntiy({3, 4});
  EXPECT_EQ(crate->box()->exp, 10);
  EXPECT_EQ(crate->box()->hp, 2);
  EXPECT_EQ(crate->tempAsset()->name, "box_2");
  EXPECT_TRUE(crate->active()->value);
  EXPECT_EQ(crate->viewParent()->value, services->uiManager->objLayer);

  GameEntity* bee = entities->CreateBeeBoxEntiy({0, 0});
  EXPECT_EQ(bee->beeBox()->exp, 10);
  EXPECT_EQ(bee->tempAsset()->name, "box_4");

  // The score is drawn at random with the upper bound left out, so the range from 40 to 41 can
  // only give 40.
  profile().roundMinScore = 40;
  profile().roundMaxScore = 41;
  GameEntity* ai = entities->CreateAIEntity({0, 0}, 4, 3, 5, 6, 7, 8, 9, 10);
  const TempTankData& r = Record(ai);
  EXPECT_EQ(r.Level, 4);
  EXPECT_EQ(r.TankLevel, 3);
  EXPECT_EQ(r.Score, 40);  // drawn in [min, max)
  // Hit points stay at zero on creation; they are filled in when the pending LevelUp is applied in
  // a later frame.
  EXPECT_EQ(r.Hp, 0);
  EXPECT_EQ(r.MaxHp, 0);
  EXPECT_EQ(std::vector<int>({r.HpLv, r.SpeedLv, r.AtkSpdLv, r.AtkRangeLv, r.AtkLv, r.AtkCritLv}),
            std::vector<int>({5, 6, 7, 8, 9, 10}));
  EXPECT_FALSE(ai->aI()->enbled);
  EXPECT_FALSE(ai->active()->value);
  EXPECT_EQ(ai->levelUp()->value, 4);
  // Body and turret share one random direction, so the tank starts with its gun pointing ahead.
  EXPECT_EQ(ai->angle()->value, ai->boneAngle()->value);
  EXPECT_GE(ai->angle()->value, 0.0f);
  EXPECT_LT(ai->angle()->value, 360.0f);

  GameEntity* same = entities->CreateAIEntity({0, 0}, 2, 7);
  const TempTankData& r2 = Record(same);
  // Without separate levels the tank level, here 7, is used for all six figures. The parentheses
  // in the expected value matter: they make six sevens, where braces would make a list of 6 and 7.
  EXPECT_EQ(std::vector<int>({r2.HpLv, r2.SpeedLv, r2.AtkSpdLv, r2.AtkRangeLv, r2.AtkLv,
                              r2.AtkCritLv}),
            std::vector<int>(6, 7));
}

TEST_F(EntityServiceTest, PlayerIsCreatedOnceAndSharesTheProfileRecord) {
  // A leftover speed from an earlier round, which the creation has to clear even though the record
  // itself is kept.
  profile().playerData.MoveSpeed = 9.0f;
  GameEntity* first = entities->CreatePlayerEntity({1, 1});
  EXPECT_EQ(first->vehiclePlayingData()->value, &profile().playerData);
  EXPECT_EQ(profile().playerData.MoveSpeed, 0.0f);
  EXPECT_FALSE(first->hasActive());
  EXPECT_EQ(entities->player, first);

  first->ReplacePosition(engine::Vector2{7, 7});
  // Asking again while a player exists returns the same tank and ignores the new position.
  GameEntity* second = entities->CreatePlayerEntity({2, 2});
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->position()->value, (engine::Vector2{7, 7}));  // not reset
}

// The numbers 1 to 40 are split into four tens, for instance 11 to 20 for SPEED. Anything else,
// including zero and negative numbers, falls through to MUTIWEAPON.
TEST_F(EntityServiceTest, PowerUpKindByDrawnNumber) {
  const std::vector<std::pair<int, BufferType>> cases = {
      {1, BufferType::MEDICAL},   {10, BufferType::MEDICAL},     {11, BufferType::SPEED},
      {20, BufferType::SPEED},    {21, BufferType::ATKSPD},      {30, BufferType::ATKSPD},
      {31, BufferType::ATKRANGE}, {40, BufferType::ATKRANGE},    {41, BufferType::MUTIWEAPON},
      {0, BufferType::MUTIWEAPON}, {-3, BufferType::MUTIWEAPON}, {99, BufferType::MUTIWEAPON},
  };
  const std::map<BufferType, std::string> assets = {
      {BufferType::MEDICAL, "medbox_1"},      {BufferType::SPEED, "speed_box"},
      {BufferType::ATKSPD, "atkspd_box"},     {BufferType::ATKRANGE, "atkrange_box"},
      {BufferType::MUTIWEAPON, "dubble_box"},
  };
  for (auto [per, type] : cases) {
    SCOPED_TRACE(per);
    GameEntity* box = entities->CreateBufferBoxEntiy({0, 0}, per);
    EXPECT_EQ(box->bufferBox()->type, type);
    EXPECT_EQ(box->tempAsset()->name, assets.at(type));
  }
}

// The list works as a queue: b is removed before a, so b is handed out first, although a was
// created earlier.
TEST_F(EntityServiceTest, FreeListHandsBackTheOldestSpentEntityEmpty) {
  GameEntity* a = entities->CreateBoxEntiy({0, 0});
  GameEntity* b = entities->CreateBoxEntiy({1, 0});
  GameEntity* c = entities->CreateBoxEntiy({2, 0});
  entities->RemoveEntity(b);
  entities->RemoveEntity(a);
  entities->RemoveEntity(b);  // twice: listed once
  ASSERT_EQ(entities->_entityList, (std::vector<GameEntity*>{b, a}));

  GameEntity* reused = entities->SpawnEntity();
  EXPECT_EQ(reused, b);
  EXPECT_EQ(reused->componentCount(), 0);
  EXPECT_EQ(entities->_entityList, (std::vector<GameEntity*>{a}));
  EXPECT_EQ(entities->CreateEmptyEntity(), a);
  // Both spent entities are in use again and the list is empty, so a new one is made; c was never
  // removed and must not be handed out.
  GameEntity* fresh = entities->SpawnEntity();
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, b);
  EXPECT_NE(fresh, c);
}

TEST_F(EntityServiceTest, RemovingThePlayerForgetsItAndItsNearestOpponent) {
  GameEntity* player = entities->CreatePlayerEntity({0, 0});
  GameEntity* ai = entities->CreateAIEntity({5, 0}, 1, 1);
  // Set by hand, because the search would not run for a player that is not active yet.
  entities->playerNearestAI = ai;
  entities->DestroyEntity(player);
  EXPECT_EQ(entities->player, nullptr);
  EXPECT_EQ(entities->playerNearestAI, nullptr);
  EXPECT_EQ(player->componentCount(), 0);
  GameEntity* next = entities->CreatePlayerEntity({1, 1});
  EXPECT_EQ(next, player);  // the spent entity comes back as the new player's tank
}

// A fixed group of positioned entities for the searches.
class SearchTest : public EntityServiceTest {
 protected:
  // The AI component is there only to put the entity into the group being searched, and entities
  // are met in the order these calls are made.
  GameEntity* At(engine::Vector2 p) {
    GameEntity* e = entities->CreateEmptyEntity();
    e->AddPosition(p);
    e->AddAI(true);
    return e;
  }
  engine::ecs::Group& group() { return *Contexts::sharedInstance().game.GetGroup(GameMatcher::AI()); }
};

TEST_F(SearchTest, NearestKeepsTheFirstOfATieAndIgnoresFarOnes) {
  GameEntity* origin = At({0, 0});
  GameEntity* far = At({3000, 0});  // exactly at the cut-off: out
  // The origin is in the group as well, at distance 0, so the empty result also shows that an
  // entity does not find itself.
  EXPECT_EQ(entities->SearchEntityNearest(nullptr, origin, group(), nullptr), nullptr);
  GameEntity* left = At({-10, 0});
  GameEntity* right = At({10, 0});
  EXPECT_EQ(entities->SearchEntityNearest(nullptr, origin, group(), nullptr), left);
  // The last argument is left out of the search, so the other half of the tie is found.
  EXPECT_EQ(entities->SearchEntityNearest(nullptr, origin, group(), left), right);
  // One unit inside the cut-off of 3000, so it can be found, but it still loses to the one at
  // distance 10.
  GameEntity* nearer = At({2999, 0});
  EXPECT_EQ(entities->SearchEntityNearest(nullptr, origin, group(), nullptr), left);
  (void)far;
  (void)nearer;
}

TEST_F(SearchTest, NearestSkipsEntitiesWithoutPositionAndEmptyGroups) {
  // This origin gets no AI component and so stays out of the group, which is therefore empty for
  // the first search.
  GameEntity* origin = entities->CreateEmptyEntity();
  origin->AddPosition(engine::Vector2{0, 0});
  EXPECT_EQ(entities->SearchEntityNearest(nullptr, origin, group(), nullptr), nullptr);
  GameEntity* placeless = entities->CreateEmptyEntity();
  placeless->AddAI(true);
  EXPECT_EQ(entities->SearchEntityNearest(nullptr, origin, group(), nullptr), nullptr);
  GameEntity* placed = At({1, 1});
  EXPECT_EQ(entities->SearchEntityNearest(nullptr, origin, group(), nullptr), placed);
}

TEST_F(SearchTest, BufferBoxSearchReturnsTheLastWithinRangeNotTheNearest) {
  GameEntity* nearBox = At({1, 0});
  GameEntity* edgeBox = At({100, 0});  // 100 is inside
  At({100.5f, 0});
  // From the origin the boxes lie at 1, 100 and 100.5, and the later of the two in range wins.
  // From -50 the distances are 51, 150 and 150.5, which leaves the first box alone.
  EXPECT_EQ(entities->GetNearestBufferBox(group(), {0, 0}), edgeBox);
  EXPECT_EQ(entities->GetNearestBufferBox(group(), {-50, 0}), nearBox);
  EXPECT_EQ(entities->GetNearestBufferBox(group(), {0, 500}), nullptr);
}

TEST_F(SearchTest, ByDistanceTakesTheFirstOnScreenWithinRadius) {
  camera->cameraLookAtPosition = {0, 0};
  // The camera has to take up its new look-at point before the search, which judges by it whether
  // an entity is on screen.
  camera->Follow();
  GameEntity* origin = At({0, 0});
  At({0, 100});  // off screen
  GameEntity* inside = At({4, 0});
  At({2, 0});  // nearer but met later
  // A distance equal to the radius still counts, so the entity at 4 is taken and the search stops
  // before reaching the one at 2.
  EXPECT_EQ(entities->SearchEntityByDistance(nullptr, origin, group(), 4.0f, nullptr), inside);
  EXPECT_EQ(entities->SearchEntityByDistance(nullptr, origin, group(), 1.0f, nullptr), nullptr);
}

// The stored opponent changes in three ways: an active player gets the nearest one in reach, a
// search that finds nothing leaves the old value, and a destroyed player clears it.
TEST_F(EntityServiceTest, PlayerNearestOpponentNeedsAnActivePlacedPlayer) {
  engine::ecs::Group& ais = *Contexts::sharedInstance().game.GetGroup(GameMatcher::AI());
  GameEntity* player = entities->CreatePlayerEntity({0, 0});
  GameEntity* ai = entities->CreateAIEntity({50, 0}, 1, 1);
  entities->UpdatePlayerNearestAI(ais);
  EXPECT_EQ(entities->playerNearestAI, nullptr) << "the player is not active yet";

  entities->playerNearestAI = ai;
  player->AddActive(true);
  entities->UpdatePlayerNearestAI(ais);
  EXPECT_EQ(entities->playerNearestAI, ai);
  // At 5000 the opponent is beyond the search's cut-off of 3000.
  ai->ReplacePosition(engine::Vector2{5000, 0});  // out of reach: keep the previous one
  entities->UpdatePlayerNearestAI(ais);
  EXPECT_EQ(entities->playerNearestAI, ai);

  player->AddDestroyed(true);
  entities->UpdatePlayerNearestAI(ais);
  EXPECT_EQ(entities->playerNearestAI, nullptr);
}

}  // namespace
