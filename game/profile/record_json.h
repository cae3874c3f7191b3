#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/profile/local_game_data.h"

// The JSON form of the saved records. Every record has one field table (name + member) from
// which both directions are driven, so the saved keys, their order and the counter names used by
// the task table cannot drift apart.
//
// Writing: one member per field, in field order; lists as arrays (an empty list as []), strings
// as strings, nested records as objects.
// Reading: each field is taken by name. A missing member (or a JSON null) leaves the field at its
// default; a member of the wrong type also leaves the default and is reported; an element of a
// list that cannot be read is skipped and reported; unknown members are ignored. A whole number
// written as a real number (123456.0, as some editors and tools write them) is read as that
// whole number.

nlohmann::ordered_json RecordToJson(const LocalGameData& record);

struct RecordReadReport {
  // The "OwnBulletList" member was present (even if empty or unreadable). Its absence marks a
  // record written before shell kinds existed.
  bool hasOwnBulletList = false;
  // Paths of members that had the wrong type and were left at their defaults, e.g.
  // "Money" or "OwnTankList[2].Level".
  std::vector<std::string> wrongTypeMembers;
  // Top-level members present as JSON null: they hold nothing, and take their first-run values.
  std::vector<std::string> nullMembers;
};

// Copies the top-level member `name` of `from` into `to`; false when no field has that name.
bool CopyMember(const LocalGameData& from, LocalGameData& to, std::string_view name);

// Reads `json` (which must be an object) into `record`, which should start as a new record.
RecordReadReport RecordFromJson(const nlohmann::ordered_json& json, LocalGameData& record);

// The integer field of the record with exactly this name, or nothing when no integer field has
// it. Achievements measure LocalGameData counters and tasks TaskData counters this way.
std::optional<int> IntCounter(const LocalGameData& record, std::string_view name);
std::optional<int> IntCounter(const TaskData& record, std::string_view name);
