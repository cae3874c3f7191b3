/*
 * Converts the profile records to and from ordered JSON by walking static tables that pair a saved
 * key with a member pointer. std::visit unwraps the pointer, and its type selects the ToJson or
 * FromJson overload, which recurses into lists and nested records. Reading carries a path and a
 * shared context down the recursion, so that a failure at any depth lands in the one report
 * RecordFromJson returns. The same tables serve the lookups by name in CopyMember and IntCounter.
 */
#include "game/profile/record_json.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

using Json = nlohmann::ordered_json;

namespace {

// The member types a table can hold. A field of a new type needs an alternative here and matching
// ToJson and FromJson overloads, or the visits do not compile.
template <typename Record>
using Member =
    std::variant<int Record::*, bool Record::*, std::string Record::*, std::vector<int> Record::*,
                 std::vector<std::string> Record::*, std::vector<TankItemData> Record::*,
                 std::vector<BulletItemData> Record::*, std::vector<ValueObject> Record::*,
                 TaskData Record::*>;

template <typename Record>
struct Field {
  const char* name;
  Member<Record> member;
};

// Left undefined on purpose of the concept below: a type without a specialization has no fields()
// and so fails HasFieldTable.
template <typename Record>
struct FieldTable;

template <>
struct FieldTable<TankItemData> {
  using R = TankItemData;
  static const std::vector<Field<R>>& fields() {
    // Built on the first call and kept for the life of the program. The order of the rows is the
    // order of the keys in the saved text.
    static const std::vector<Field<R>> table = {
        {"UID", &R::UID},
        {"Level", &R::Level},
        {"TotalSeconds", &R::TotalSeconds},
        {"LeftSeconds", &R::LeftSeconds},
        {"StartTime", &R::StartTime},
        {"EndTime", &R::EndTime},
        {"IsUpgradeComplete", &R::IsUpgradeComplete},
        {"Price", &R::Price},
        {"TempPrice", &R::TempPrice},
    };
    return table;
  }
};

template <>
struct FieldTable<BulletItemData> {
  using R = BulletItemData;
  static const std::vector<Field<R>>& fields() {
    static const std::vector<Field<R>> table = {{"UID", &R::UID}};
    return table;
  }
};

template <>
struct FieldTable<ValueObject> {
  using R = ValueObject;
  static const std::vector<Field<R>>& fields() {
    static const std::vector<Field<R>> table = {{"key", &R::key}, {"value", &R::value}};
    return table;
  }
};

template <>
struct FieldTable<TaskData> {
  using R = TaskData;
  static const std::vector<Field<R>>& fields() {
    // The integer rows double as task counters, found by these exact names through IntCounter.
    static const std::vector<Field<R>> table = {
        {"PlayTimes", &R::PlayTimes},
        {"KillMaxOneRound", &R::KillMaxOneRound},
        {"LevelUpTimes", &R::LevelUpTimes},
        {"KillTotal", &R::KillTotal},
        {"PlayTime", &R::PlayTime},
        {"EarnCoin", &R::EarnCoin},
        {"RelifeTimes", &R::RelifeTimes},
        {"ShotCount", &R::ShotCount},
        {"TryTankList", &R::TryTankList},
        {"BulletUseList", &R::BulletUseList},
        {"CurrentTaskUIDList", &R::CurrentTaskUIDList},
        {"TotalTaskStr", &R::TotalTaskStr},
        {"TryTankCount", &R::TryTankCount},
        {"BulletUseCount", &R::BulletUseCount},
    };
    return table;
  }
};

template <>
struct FieldTable<LocalGameData> {
  using R = LocalGameData;
  static const std::vector<Field<R>>& fields() {
    // A member of LocalGameData without a row here compiles without complaint but is neither saved
    // nor loaded, and CopyMember does not find it.
    static const std::vector<Field<R>> table = {
        {"LastUserName", &R::LastUserName},
        {"LastLoginTime", &R::LastLoginTime},
        {"Money", &R::Money},
        {"LastScore", &R::LastScore},
        {"MaxScoreInHistory", &R::MaxScoreInHistory},
        {"LastKillCount", &R::LastKillCount},
        {"MaxKillCountInHistory", &R::MaxKillCountInHistory},
        {"LastLevel", &R::LastLevel},
        {"MaxLevelInHistory", &R::MaxLevelInHistory},
        {"OwnerShoppingList", &R::OwnerShoppingList},
        {"ViewList", &R::ViewList},
        {"LastTankID", &R::LastTankID},
        {"PlayerLevel", &R::PlayerLevel},
        {"CurrentPlayerExp", &R::CurrentPlayerExp},
        {"NextPlayerLevelExp", &R::NextPlayerLevelExp},
        {"Diamonds", &R::Diamonds},
        {"OwnBulletList", &R::OwnBulletList},
        {"LastBulletUID", &R::LastBulletUID},
        {"CurrnetIconID", &R::CurrnetIconID},
        {"OwnTankList", &R::OwnTankList},
        {"TaskData", &R::TaskData},
        {"AvartarList", &R::AvartarList},
        {"ClickAvartarList", &R::ClickAvartarList},
        {"ShotCount", &R::ShotCount},
        {"PlayTimes", &R::PlayTimes},
        {"KillMaxOneRound", &R::KillMaxOneRound},
        {"LoginTimes", &R::LoginTimes},
        {"RelifeTimes", &R::RelifeTimes},
        {"PlayTime", &R::PlayTime},
        {"KillTotal", &R::KillTotal},
        {"AchiveStepList", &R::AchiveStepList},
        {"UnlockAvartarCount", &R::UnlockAvartarCount},
        {"UnlockTankCount", &R::UnlockTankCount},
        {"UnlockBulletCount", &R::UnlockBulletCount},
    };
    return table;
  }
};

// Keeps the record overloads of ToJson and FromJson out of the choice for plain values and lists.
template <typename T>
concept HasFieldTable = requires {
  FieldTable<T>::fields();
};

// ---- writing ----

Json ToJson(int value) {
  return value;
}
// Without its own overload a bool would be promoted to int and saved as 0 or 1, which the bool
// reader refuses.
Json ToJson(bool value) {
  return value;
}
Json ToJson(const std::string& value) {
  return value;
}

// Declared ahead for the list writer, which calls it for record elements. Argument-dependent
// lookup would not search the unnamed namespace.
template <HasFieldTable Record>
Json ToJson(const Record& record);

template <typename T>
Json ToJson(const std::vector<T>& list) {
  // Starting from an explicit array makes an empty list come out as [] and not as null.
  Json array = Json::array();
  for (const T& element : list) array.push_back(ToJson(element));
  return array;
}

template <HasFieldTable Record>
Json ToJson(const Record& record) {
  Json object = Json::object();
  for (const auto& field : FieldTable<Record>::fields()) {
    // ordered_json keeps insertion order, so the table order carries over to the text.
    std::visit([&](auto member) { object[field.name] = ToJson(record.*member); }, field.member);
  }
  return object;
}

// ---- reading ----
// Each reader returns false when the value has the wrong type and leaves `out` unchanged then.

struct ReadContext {
  // Points into the report of the running RecordFromJson call, which owns the list.
  std::vector<std::string>* wrongType;
};

bool FromJson(const Json& json, int& out, const std::string&, ReadContext&) {
  if (json.is_number_float()) {
    const double v = json.get<double>();
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. The negated form also refuses NaN. 5.0 passes, 5.5 does not.
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) ||
        v != std::trunc(v)) {
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }
  if (json.is_number_integer()) {
    // The parser stores non-negative integers as unsigned, so the two kinds are range-checked
    // separately. 3000000000 is refused here and does not wrap.
    if (json.is_number_unsigned()) {
      auto v = json.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
      out = static_cast<int>(v);
      return true;
    }
    auto v = json.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

bool FromJson(const Json& json, bool& out, const std::string&, ReadContext&) {
  // Strictly true or false; the numbers 0 and 1 count as a wrong type.
  if (!json.is_boolean()) return false;
  out = json.get<bool>();
  return true;
}

bool FromJson(const Json& json, std::string& out, const std::string&, ReadContext&) {
  if (!json.is_string()) return false;
  out = json.get<std::string>();
  return true;
}

template <HasFieldTable Record>
bool FromJson(const Json& json, Record& out, const std::string& path, ReadContext& context);

template <typename T>
bool FromJson(const Json& json, std::vector<T>& out, const std::string& path,
              ReadContext& context) {
  if (!json.is_array()) return false;
  // Elements are gathered aside, so `out` changes only once the value has proved to be an array.
  std::vector<T> list;
  for (std::size_t i = 0; i < json.size(); ++i) {
    std::string elementPath = path + "[" + std::to_string(i) + "]";
    T element{};
    if (FromJson(json[i], element, elementPath, context)) {
      // Skipped elements close the gap: [5, "x", 7] gives 5 and 7. The reported index 1 is the
      // position in the JSON, not in the resulting list.
      list.push_back(std::move(element));
    } else {
      context.wrongType->push_back(elementPath);
    }
  }
  out = std::move(list);
  return true;
}

template <HasFieldTable Record>
bool FromJson(const Json& json, Record& out, const std::string& path, ReadContext& context) {
  if (!json.is_object()) return false;
  for (const auto& field : FieldTable<Record>::fields()) {
    auto it = json.find(field.name);
    // A missing or null member is not an error and goes unreported at this point.
    if (it == json.end() || it->is_null()) continue;
    // Top-level members have an empty parent path and get their bare name; nested ones come out
    // like "TaskData.Money" would, with a dot between.
    std::string memberPath = path.empty() ? field.name : path + "." + field.name;
    std::visit(
        [&](auto member) {
          // A bad member is reported and the loop goes on, so one wrong value does not cost the
          // rest of the record. A list element with such a member is kept too.
          if (!FromJson(*it, out.*member, memberPath, context)) {
            context.wrongType->push_back(memberPath);
          }
        },
        field.member);
  }
  return true;
}

template <typename Record>
std::optional<int> FindIntCounter(const Record& record, std::string_view name) {
  for (const auto& field : FieldTable<Record>::fields()) {
    if (name != field.name) continue;
    // A name that belongs to a bool, string, list or nested record gives nothing, the same as an
    // unknown name.
    if (auto member = std::get_if<int Record::*>(&field.member)) return record.*(*member);
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

Json RecordToJson(const LocalGameData& record) {
  return ToJson(record);
}

RecordReadReport RecordFromJson(const Json& json, LocalGameData& record) {
  RecordReadReport report;
  ReadContext context{&report.wrongTypeMembers};
  // The result is not needed: for JSON that is not an object the record stays as it was and the
  // report stays at its defaults.
  FromJson(json, record, std::string(), context);
  if (json.is_object()) {
    // Only a record written before shell kinds existed lacks the member; a null one is a record
    // of today's layout whose list was lost, and takes its first-run value instead.
    report.hasOwnBulletList = json.contains("OwnBulletList");
    // Only top-level nulls are collected; a null inside a nested record just keeps its default.
    for (const auto& field : FieldTable<LocalGameData>::fields()) {
      auto it = json.find(field.name);
      if (it != json.end() && it->is_null()) report.nullMembers.emplace_back(field.name);
    }
  }
  return report;
}

bool CopyMember(const LocalGameData& from, LocalGameData& to, std::string_view name) {
  for (const auto& field : FieldTable<LocalGameData>::fields()) {
    if (name != field.name) continue;
    // One member pointer is applied to both records, so the types agree. Lists and the nested
    // TaskData are copied whole.
    std::visit([&](auto member) { to.*member = from.*member; }, field.member);
    return true;
  }
  return false;
}

std::optional<int> IntCounter(const LocalGameData& record, std::string_view name) {
  return FindIntCounter(record, name);
}

std::optional<int> IntCounter(const TaskData& record, std::string_view name) {
  return FindIntCounter(record, name);
}
