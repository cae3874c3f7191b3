/*
 * Plays small scenes in a started game with GameTrace writing to a temporary file, then reads the
 * file back as one JSON object per line. Some lines come from the game itself as entities are
 * created and recycled, others from direct calls to GameTrace. Reading closes the trace, so a test
 * does everything it wants recorded before it calls Lines.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/temp_dir.h"
#include "game/battle/entity_service.h"
#include "game/shell/game_trace.h"
#include "game/shell/services.h"
#include "shell_fixture.h"

namespace {

// A started game with the trace writing into a temporary file.
class GameTraceTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    path = dir.path() / "trace.jsonl";
    // Opened after the shell has started, so the file holds what the test does and not the
    // start-up.
    ASSERT_TRUE(GameTrace::Open(path.string()));
    entities = controller->service->entityService;
  }
  void TearDown() override {
    // Closed before the shell goes down, so the shutdown adds no lines and the file is released
    // before its folder is removed.
    GameTrace::Close();
    ShellFixture::TearDown();
  }
  // The lines written so far, parsed.
  std::vector<nlohmann::json> Lines() {
    // Closing first makes sure buffered lines have reached the file. Nothing is recorded after
    // this, so it is called once, at the end of a test.
    GameTrace::Close();
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    // Parsing throws on a malformed line, so each test that reads the trace also checks that its
    // lines are valid JSON.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  testing_support::TempDir dir;
  std::filesystem::path path;
  EntityService* entities = nullptr;
};

TEST_F(GameTraceTest, SpawnsDescribeEachKindAndIgnoreOtherThings) {
  profile().InitGameData(2, 1, 2);
  GameEntity* crate = entities->CreateBoxEntiy({1.5f, -2});
  GameEntity* powerUp = entities->CreateBufferBoxEntiy({0, 0}, 15);
  GameEntity* tank = entities->CreateAIEntity({3, 4}, 2, 1);
  loop.RunFrame();  // the first level sets the tank's figures
  GameEntity* shell = entities->CreateBulletEntity();
  // Direct calls, so the check below covers the trace's own filter and not just whether the game
  // happens to report shells.
  GameTrace::Spawn(shell);
  GameTrace::Destroyed(shell);

  std::vector<nlohmann::json> lines = Lines();
  // Guards the fixed indexes below; the box and the power-up were created first and so come first.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0]["ev"], "spawn");
  EXPECT_EQ(lines[0]["kind"], "box");
  EXPECT_EQ(lines[0]["id"], crate->creationIndex());
  EXPECT_EQ(lines[0]["name"], "box");
  EXPECT_EQ(lines[0]["hp"], 2);
  EXPECT_EQ(lines[0]["maxHp"], 2);
  EXPECT_DOUBLE_EQ(lines[0]["x"].get<double>(), 1.5);
  EXPECT_EQ(lines[1]["kind"], "buffer");
  EXPECT_EQ(lines[1]["name"], "speed_box");
  EXPECT_EQ(lines[1]["id"], powerUp->creationIndex());
  EXPECT_EQ(lines[1]["maxHp"], 0);
  const nlohmann::json* tankSpawn = nullptr;
  for (const auto& l : lines) {
    // The tank is searched for by kind because its line may come later, once its figures are set.
    // The pointer stays valid as the list is not changed.
    if (l["ev"] == "spawn" && l["kind"] == "ai") tankSpawn = &l;
    // The default of -1 lets lines without an id pass through the same check.
    EXPECT_NE(l.value("id", -1), shell->creationIndex()) << "shells are not traced";
  }
  ASSERT_NE(tankSpawn, nullptr);
  const TempTankData& r = *tank->vehiclePlayingData()->value;
  EXPECT_EQ((*tankSpawn)["name"], r.UserName);
  EXPECT_EQ((*tankSpawn)["level"], 2);
  EXPECT_EQ((*tankSpawn)["hp"], r.Hp);
  // Rules out a match of zero with zero, which would mean the line was written before the figures
  // were set.
  EXPECT_GT(r.Hp, 0);
}

TEST_F(GameTraceTest, ADestroyedLineIsWrittenOncePerLife) {
  GameEntity* byHit = entities->CreateBoxEntiy({0, 0});
  GameEntity* cleared = entities->CreateBoxEntiy({5, 0});
  GameTrace::Destroyed(byHit, byHit);  // a hit wrote it with its killer
  byHit->AddDestroyed(true);
  cleared->AddDestroyed(true);  // cleared without a hit
  loop.RunFrame();              // recycling: only the second gets a line now
  GameEntity* again = entities->CreateBoxEntiy({1, 1});
  // The third box must reuse one of the two recycled entities, but which one is left open, so the
  // counts below allow for either.
  ASSERT_TRUE(again == byHit || again == cleared);
  again->AddDestroyed(true);  // the next life of a recycled entity is traced again
  loop.RunFrame();

  int forHit = 0;
  int forCleared = 0;
  for (const auto& l : Lines()) {
    if (l["ev"] != "destroyed") continue;
    if (l["id"] == byHit->creationIndex()) ++forHit;
    if (l["id"] == cleared->creationIndex()) {
      ++forCleared;
      EXPECT_TRUE(l["killer"].is_null());
    }
  }
  // One line for each first life and one for the reused entity's second life make 3. This relies
  // on a recycled entity keeping its creation index.
  EXPECT_EQ(forHit + forCleared, 3);
  // If the box that was hit is the one reused, it has 2 lines and the other has 1, or the other
  // way round.
  EXPECT_EQ(again == byHit ? forHit : forCleared, 2);
}

TEST_F(GameTraceTest, TextsAreEscapedAndTimeNeverGoesBack) {
  // Holds a quote, a backslash and a line break. Left unescaped, the break alone would split the
  // record over two lines.
  GameTrace::State("A \"quoted\"\\ name\n");
  loop.RunFrame();
  GameTrace::Pickup(nullptr, nullptr, "x");  // nothing for a missing tank
  GameTrace::RoundAbandoned("classic");
  GameTrace::RoundEnd({"chaos", 61.25, 3, 420, 2, 130, 10, 4});
  std::vector<nlohmann::json> lines = Lines();
  // Four calls but three lines, as the pickup without a tank writes none.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "A \"quoted\"\\ name\n");
  // Equal times are allowed, since two records can fall at the same moment.
  EXPECT_LE(lines[0]["t"].get<double>(), lines[1]["t"].get<double>());
  EXPECT_EQ(lines[1]["abandoned"], true);
  EXPECT_EQ(lines[2]["mode"], "chaos");
  EXPECT_DOUBLE_EQ(lines[2]["seconds"].get<double>(), 61.25);
  EXPECT_EQ(lines[2]["coins"], 130);
}

TEST(GameTraceFile, AFileThatCannotBeWrittenIsRefusedWithItsName) {
  std::string error;
  // The parent folder does not exist, so the file cannot be created. The error must name the path,
  // and the trace must stay closed afterwards.
  EXPECT_FALSE(GameTrace::Open("/nonexistent-folder/trace.jsonl", &error));
  EXPECT_NE(error.find("/nonexistent-folder/trace.jsonl"), std::string::npos);
  EXPECT_FALSE(GameTrace::IsOpen());
}

}  // namespace
