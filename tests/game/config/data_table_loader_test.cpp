/*
 * Runs LoadDataTables on JSON files written to a temporary directory and, in the last test, on the
 * shipped assets. TableFiles holds a valid text for each of four tables, WriteTo stores them under
 * Data, and Load fills a Loaded with the config and the two uid lists. The failure tests spoil or
 * delete one table and then search the text of the thrown engine::Error for the table and key at
 * fault.
 */
#include "game/config/data_table_loader.h"

#include <gtest/gtest.h>

#include <set>

#include "common/temp_dir.h"
#include "engine/core/error.h"
#include "engine/core/resources.h"

namespace {

using testing_support::TempDir;

// A minimal but complete table set; each test breaks one file.
struct TableFiles {
  std::string tank = R"([{"UID": 1, "AssetName": "tank_1"}, {"UID": 3, "AssetName": "tank_3"}])";
  std::string bullet = R"([{"UID": 7, "AssetName": "bullet_shell_s", "MaxAtk.Spd": "20"}])";
  // Keys and prices appear both as numbers and as text (ID 3 and "1", Price -1 and "12"), so both
  // spellings pass through the loader. Tank rows are keyed by "ID", shell rows by "UID".
  std::string shop = R"({"tank": [{"ID": 3, "Price": -1}, {"ID": "1", "Price": 1}],
                         "bullet": [{"UID": 7, "Icon": "i7", "Price": "12", "Type": "1"}]})";
  // The array name has to stay spelled "achive": the loader takes the achievements from that key.
  std::string task = R"({"task": [{"UID": "5", "Key": "KillTotal"}, {"UID": 2, "Key": "PlayTimes"}],
                         "achive": [{"UID": "101", "Key": "KillTotal"}]})";

  void WriteTo(const TempDir& dir) const {
    dir.Write("Data/tank1.json", tank);
    dir.Write("Data/bullet1.json", bullet);
    dir.Write("Data/shop.json", shop);
    dir.Write("Data/task.json", task);
  }
};

struct Loaded {
  GameConfig config;
  std::vector<int> tasks;
  std::vector<int> achievements;
};

void Load(const TempDir& dir, Loaded& out) {
  // Lives for this call only. The tests read the config after it is gone, so loaded rows must not
  // depend on it.
  engine::Resources resources(dir.path());
  LoadDataTables(out.config, resources, out.tasks, out.achievements);
}

// Returns the error text, or an empty string when the load succeeds. An exception of another type
// is not caught and fails the test. Each call has its own directory, so no files carry over
// between cases.
std::string LoadError(const TableFiles& files) {
  TempDir dir;
  files.WriteTo(dir);
  Loaded loaded;
  try {
    Load(dir, loaded);
  } catch (const engine::Error& e) {
    return e.what();
  }
  return "";
}

TEST(DataTableLoaderTest, IndexesEveryTableByItsKey) {
  TempDir dir;
  TableFiles().WriteTo(dir);
  Loaded loaded;
  Load(dir, loaded);
  const GameConfig& c = loaded.config;

  // ASSERT and not EXPECT, because the next line dereferences the result and would read through
  // null if the row were absent.
  ASSERT_NE(c.tankDataDict.TryGet(3), nullptr);
  EXPECT_EQ((*c.tankDataDict.TryGet(3))["AssetName"], "tank_3");
  ASSERT_NE(c.bulletDataDict.TryGet(7), nullptr);
  // The shell shop row of shell 7 sits under "UI_7"; the tank shop row of tank 3 under "3".
  ASSERT_NE(c.bulletShopDataDict.TryGet("UI_7"), nullptr);
  EXPECT_NE(c.TankShopDataDict.TryGet("3"), nullptr);
  EXPECT_NE(c.TankShopDataDict.TryGet("1"), nullptr);  // an "ID" given as text
  EXPECT_EQ(TableRead::IntText(*c.bulletShopDataDict.TryGet("UI_7"), "Price"), 12);
  // "MaxAtk.Spd" is one key; the dot does not lead into a nested object.
  EXPECT_FLOAT_EQ(TableRead::Number(*c.bulletDataDict.TryGet(7), "MaxAtk.Spd"), 20.0f);

  // Enumeration follows file order, not key order.
  std::vector<std::string> shopOrder;
  for (const auto& [key, row] : c.TankShopDataDict) shopOrder.push_back(key);
  EXPECT_EQ(shopOrder, (std::vector<std::string>{"3", "1"}));
  // The text "5" and the number 2 both arrive as integers, in file order.
  EXPECT_EQ(loaded.tasks, (std::vector<int>{5, 2}));
  EXPECT_EQ(loaded.achievements, (std::vector<int>{101}));
  EXPECT_NE(c.TaskDataDict.TryGet(5), nullptr);
  EXPECT_NE(c.AchieveDataDict.TryGet(101), nullptr);
  // None of the files written above holds these entries, so their text and order are fixed in
  // code.
  EXPECT_EQ(c.TotalTaskBounceList, (std::vector<std::string>{"m_100", "m_200", "d_5", "d_10"}));
}

TEST(DataTableLoaderTest, BrokenTablesStopStartUpNamingTheFault) {
  struct Case {
    const char* what;
    void (*breakIt)(TableFiles&);
    const char* mustMention[2];
  };
  // The duplicate shell and task rows mix 7 with "7" and 4 with "4". Keys are compared after
  // conversion, so the two spellings collide, in the shell shop as "UI_7".
  const Case cases[] = {
      {"malformed JSON", [](TableFiles& f) { f.bullet = "[{\"UID\": 1,"; }, {"Data/bullet1", ""}},
      {"missing array",
       [](TableFiles& f) { f.shop = R"({"tank": []})"; },
       {"Data/shop", "\"bullet\""}},
      {"top level not an array",
       [](TableFiles& f) { f.tank = R"({"UID": 1})"; },
       {"Data/tank1", "array"}},
      {"duplicate tank uid",
       [](TableFiles& f) { f.tank = R"([{"UID": 2}, {"UID": 2}])"; },
       {"Data/tank1", "2"}},
      {"duplicate shop shell",
       [](TableFiles& f) { f.shop = R"({"tank": [], "bullet": [{"UID": 7}, {"UID": "7"}]})"; },
       {"Data/shop", "UI_7"}},
      {"duplicate task",
       [](TableFiles& f) { f.task = R"({"task": [{"UID": 4}, {"UID": "4"}], "achive": []})"; },
       {"Data/task", "4"}},
      {"row without its key",
       [](TableFiles& f) { f.bullet = R"([{"AssetName": "x"}])"; },
       {"Data/bullet1", "\"UID\""}},
  };
  for (const auto& c : cases) {
    // A fresh valid set for each case, so the altered table is the one possible source of the
    // error.
    TableFiles files;
    c.breakIt(files);
    std::string error = LoadError(files);
    ASSERT_FALSE(error.empty()) << c.what;
    for (const char* text : c.mustMention) {
      EXPECT_NE(error.find(text), std::string::npos) << c.what << ": " << error;
    }
  }
}

TEST(DataTableLoaderTest, MissingResourceIsNamed) {
  TempDir dir;
  TableFiles().WriteTo(dir);
  std::filesystem::remove(dir.path() / "Data/task.json");
  Loaded loaded;
  try {
    Load(dir, loaded);
    // FAIL returns from the test and by default does not throw, so the catch below sees just the
    // loader's error.
    FAIL() << "no error";
  } catch (const engine::Error& e) {
    EXPECT_NE(std::string(e.what()).find("Data/task"), std::string::npos) << e.what();
  }
}

// The shipped tables load and hold what the rest of the game relies on.
TEST(DataTableLoaderTest, ShippedTablesAreComplete) {
  engine::Resources resources(TANKARENA_TEST_ASSETS);
  Loaded loaded;
  LoadDataTables(loaded.config, resources, loaded.tasks, loaded.achievements);
  const GameConfig& c = loaded.config;
  for (int id = 1; id <= 6; ++id) {
    ASSERT_NE(c.tankDataDict.TryGet(id), nullptr) << id;
    // The tank table is keyed by integer, the shop by the same id as text.
    ASSERT_NE(c.TankShopDataDict.TryGet(std::to_string(id)), nullptr) << id;
    const TableRow& t = *c.tankDataDict.TryGet(id);
    EXPECT_LT(TableRead::Number(t, "Min_Hp"), TableRead::Number(t, "Max_Hp"));
  }
  // TableRead::Int gives 0 for text, so these prices must be stored as JSON numbers.
  EXPECT_EQ(TableRead::Int(*c.TankShopDataDict.TryGet("4"), "Price"), -1);  // sign-in tank
  EXPECT_EQ(TableRead::Int(*c.TankShopDataDict.TryGet("6"), "Price"), 12);
  std::set<std::string> types;
  for (int id = 1; id <= 24; ++id) {
    ASSERT_NE(c.bulletDataDict.TryGet(id), nullptr) << id;
    const TableRow* shop = c.bulletShopDataDict.TryGet("UI_" + std::to_string(id));
    ASSERT_NE(shop, nullptr) << id;
    types.insert(TableRead::Text(*shop, "Type"));
    const TableRow& s = *c.bulletDataDict.TryGet(id);
    // Equal limits are allowed for a shell, whereas a tank's Min_Hp above must be strictly below
    // its Max_Hp.
    EXPECT_LE(TableRead::Number(s, "Min_Atk.Spd"), TableRead::Number(s, "MaxAtk.Spd")) << id;
  }
  // Comparing whole sets demands that each of the three types occurs and that no fourth one does.
  EXPECT_EQ(types, (std::set<std::string>{"1", "2", "3"}));
  // Lower bounds, so adding tasks or achievements does not break the test.
  EXPECT_GE(loaded.tasks.size(), 8u);
  EXPECT_GE(loaded.achievements.size(), 6u);
}

}  // namespace
