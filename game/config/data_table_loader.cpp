/*
 * Fills the configuration maps table by table: LoadTable fetches the document, ArrayOf picks the
 * row array, and Insert stores each row under its key. The helpers throw on the first fault, and
 * LoadDataTables makes sure the message names the table. Nothing is rolled back, so after an error
 * the maps and pools keep what was read before it.
 */
#include "game/config/data_table_loader.h"

#include <memory>
#include <string>

#include "engine/core/error.h"
#include "engine/core/resources.h"

namespace {

// The caller must hold the returned pointer while it walks the rows, because ArrayOf returns a
// reference into the document.
std::shared_ptr<const nlohmann::ordered_json> LoadTable(engine::Resources& resources,
                                                        const std::string& path) {
  auto json = resources.LoadJson(path);  // raises on malformed JSON, naming the resource
  if (!json) throw engine::Error("Data table '" + path + "' is missing");
  return json;
}

// A null member means the document itself is the array; otherwise the array is looked up by name
// in the top-level object.
const nlohmann::ordered_json& ArrayOf(const nlohmann::ordered_json& doc, const std::string& path,
                                      const char* member) {
  const nlohmann::ordered_json* array = &doc;
  if (member != nullptr) {
    // A top level that is not an object is treated like a missing member, so both give the same
    // error.
    auto it = doc.is_object() ? doc.find(member) : doc.end();
    if (it == doc.end()) {
      throw engine::Error("Data table '" + path + "' has no array \"" + member + "\"");
    }
    array = &*it;
  }
  if (!array->is_array()) {
    throw engine::Error("Data table '" + path + "': " +
                        (member ? "\"" + std::string(member) + "\" is not an array"
                                : std::string("the top level is not an array")));
  }
  return *array;
}

// The key's text is passed separately so the message can quote string keys and tell task uids from
// achievement uids.
template <typename Key>
void Insert(engine::OrderedMap<Key, TableRow>& map, const Key& key, const TableRow& row,
            const std::string& path, const std::string& keyText) {
  if (!row.is_object())
    throw engine::Error("Data table '" + path + "' has a row that is not an object");
  if (!map.Insert(key, row)) {
    throw engine::Error("Data table '" + path + "' has two rows with the key " + keyText);
  }
}

std::string Where(const std::string& path, const engine::Error& e) {
  return "Data table '" + path + "': " + e.what();
}

}  // namespace

void LoadDataTables(GameConfig& config, engine::Resources& resources, std::vector<int>& taskUidPool,
                    std::vector<int>& achiveUidPool) {
  // Reassigned before each table is loaded, because the handler below uses it to name the table
  // being read.
  std::string path = "Data/tank1";
  try {
    auto tanks = LoadTable(resources, path);
    for (const auto& row : ArrayOf(*tanks, path, nullptr)) {
      int id = TableRead::Int(row, "UID");
      Insert(config.tankDataDict, id, row, path, std::to_string(id));
    }

    path = "Data/bullet1";
    auto shells = LoadTable(resources, path);
    for (const auto& row : ArrayOf(*shells, path, nullptr)) {
      int id = TableRead::Int(row, "UID");
      Insert(config.bulletDataDict, id, row, path, std::to_string(id));
    }

    path = "Data/shop";
    auto shop = LoadTable(resources, path);
    // Both arrays are resolved before any shop row is stored, so a missing one is reported before
    // either shop map is touched.
    const auto& shopTanks = ArrayOf(*shop, path, "tank");
    const auto& shopShells = ArrayOf(*shop, path, "bullet");
    for (const auto& row : shopTanks) {
      std::string key = TableRead::TextForm(row, "ID");
      Insert(config.TankShopDataDict, key, row, path, "\"" + key + "\"");
    }
    for (const auto& row : shopShells) {
      // A shell with UID 7 is stored under "UI_7", while bulletDataDict holds its row under the
      // plain number.
      std::string key = "UI_" + TableRead::TextForm(row, "UID");
      Insert(config.bulletShopDataDict, key, row, path, "\"" + key + "\"");
    }

    path = "Data/task";
    auto tasks = LoadTable(resources, path);
    const auto& dailyTasks = ArrayOf(*tasks, path, "task");
    const auto& achievements = ArrayOf(*tasks, path, "achive");
    for (const auto& row : dailyTasks) {
      int id = TableRead::IntText(row, "UID");
      Insert(config.TaskDataDict, id, row, path, "task " + std::to_string(id));
      // Comes after Insert, which throws on a repeated key, so a uid enters the pool only once per
      // load.
      taskUidPool.push_back(id);
    }
    for (const auto& row : achievements) {
      // Achievements have their own map and pool, so one may share its uid with a daily task.
      int id = TableRead::IntText(row, "UID");
      Insert(config.AchieveDataDict, id, row, path, "achievement " + std::to_string(id));
      achiveUidPool.push_back(id);
    }
  } catch (const engine::Error& e) {
    // rfind with position 0 tests only the start of the message. Text that already begins with a
    // table or resource name is rethrown unchanged, which avoids naming it twice.
    std::string message = e.what();
    // Errors raised here already name the table; those from a row reader do not yet.
    if (message.rfind("Data table '", 0) == 0 || message.rfind("Resource '", 0) == 0) throw;
    // The new error carries the original hint along with the prefixed message.
    throw engine::Error(Where(path, e), e.hint());
  }

  // Reached only when all four tables loaded. The rewards are appended, so entries already in the
  // list stay in front.
  for (const char* reward : {"m_100", "m_200", "d_5", "d_10"}) {
    config.TotalTaskBounceList.emplace_back(reward);
  }
}
