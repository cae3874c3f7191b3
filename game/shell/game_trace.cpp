/*
 * Writes game events as JSON lines to one file shared by all the functions here. Each event
 * function checks that the file is open, then calls Begin, adds fields and finishes with End, so a
 * line is complete before the next one starts. Destroyed and Recycled also share the `reported`
 * list, which keeps one death from being written twice. Nothing here locks, so calls must not
 * overlap between threads.
 */
#include "game/shell/game_trace.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>
#include <algorithm>

#include "engine/core/time.h"
#include "game/entity/game_entity.h"
#include "game/profile/temp_tank_data.h"

namespace GameTrace {
namespace {

// Null means tracing is off. The helpers below write without testing it, so the public functions
// must do so first.
std::FILE* file = nullptr;
// Entities whose "destroyed" a hit wrote, waiting for their recycling.
std::vector<const GameEntity*> reported;

double Now() {
  return engine::Time::Shared().time();
}

// Writes `text` as a JSON string literal.
void WriteString(std::string_view text) {
  std::fputc('"', file);
  for (char c : text) {
    // Plain char may be signed. Without the cast a UTF-8 byte such as 0xC3 would be negative, pass
    // the test for control characters and be escaped wrongly.
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      std::fputc('\\', file);
      std::fputc(c, file);
    } else if (u < 0x20) {
      std::fprintf(file, "\\u%04x", u);
    } else {
      std::fputc(c, file);
    }
  }
  std::fputc('"', file);
}

void WriteNumber(double value) {
  // JSON has no NaN or infinity, so such values are written as 0. The format keeps six significant
  // digits: 1234.5678 becomes 1234.57.
  if (!std::isfinite(value)) value = 0.0;
  std::fprintf(file, "%.6g", value);
}

// Leaves the object open after "ev". Every later field brings its own leading comma, so fields can
// follow in any number. The event name is not escaped and must be plain text.
void Begin(const char* ev) {
  std::fprintf(file, "{\"t\":%.4f,\"ev\":\"%s\"", Now(), ev);
}

void Key(const char* key) {
  std::fprintf(file, ",\"%s\":", key);
}

void IdField(const char* key, const GameEntity* e) {
  Key(key);
  if (e == nullptr) {
    std::fputs("null", file);
  } else {
    std::fprintf(file, "%d", e->creationIndex());
  }
}

void End() {
  std::fputs("}\n", file);
}

// The traced kind of an entity, or null for shells, effects and everything else.
const char* KindOf(const GameEntity& e) {
  if (e.isVehicle()) return e.isPlayerVehicle() ? "player" : "ai";
  if (e.hasBox()) return "box";
  if (e.hasBeeBox()) return "bee";
  if (e.hasBufferBox()) return "buffer";
  return nullptr;
}

}  // namespace

bool Open(const std::string& path, std::string* error) {
  // Opening again first closes the current file and forgets its pending deaths, even if the new
  // path then fails.
  Close();
  file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    if (error != nullptr) *error = "cannot write the trace file '" + path + "'";
    return false;
  }
  return true;
}

void Close() {
  if (file != nullptr) std::fclose(file);
  file = nullptr;
  reported.clear();
}

bool IsOpen() {
  return file != nullptr;
}

int IdOf(const GameEntity* e) {
  return e == nullptr ? -1 : e->creationIndex();
}

void Spawn(const GameEntity* e) {
  if (file == nullptr || e == nullptr) return;
  const char* kind = KindOf(*e);
  if (kind == nullptr) return;
  std::string_view name;
  int level = 0;
  double hp = 0.0;
  double maxHp = 0.0;
  if (e->isVehicle()) {
    // A tank without playing data is still traced, with an empty name and zero figures.
    if (e->hasVehiclePlayingData() && e->vehiclePlayingData()->value != nullptr) {
      const TempTankData& r = *e->vehiclePlayingData()->value;
      name = r.UserName;
      level = r.Level;
      hp = r.Hp;
      maxHp = r.MaxHp;
    }
  } else if (e->hasBox()) {
    name = "box";
    hp = e->box()->hp;
    maxHp = 2;
  } else if (e->hasTempAsset()) {
    name = e->tempAsset()->name;
  }
  engine::Vector2 pos = e->hasPosition() ? e->position()->value : engine::Vector2{};
  Begin("spawn");
  IdField("id", e);
  Key("kind");
  WriteString(kind);
  Key("name");
  WriteString(name);
  Key("level");
  std::fprintf(file, "%d", level);
  Key("hp");
  WriteNumber(hp);
  Key("maxHp");
  WriteNumber(maxHp);
  Key("x");
  WriteNumber(pos.x);
  Key("y");
  WriteNumber(pos.y);
  End();
}

void Hit(const GameEntity* attacker, const GameEntity* victim, int damage, int hp, int maxHp) {
  // A missing victim drops the event, while a missing attacker is written as null.
  if (file == nullptr || victim == nullptr) return;
  Begin("hit");
  IdField("attacker", attacker);
  IdField("victim", victim);
  Key("damage");
  std::fprintf(file, "%d", damage);
  Key("hp");
  std::fprintf(file, "%d", hp);
  Key("maxHp");
  std::fprintf(file, "%d", maxHp);
  End();
}

void Destroyed(const GameEntity* e, const GameEntity* killer) {
  if (file == nullptr || e == nullptr || KindOf(*e) == nullptr) return;
  Begin("destroyed");
  IdField("id", e);
  IdField("killer", killer);
  End();
  // Remembers the entity by pointer until Recycled removes it. The search avoids a second entry,
  // which would outlast this life and swallow the next death of the reused entity.
  if (std::find(reported.begin(), reported.end(), e) == reported.end()) reported.push_back(e);
}

void Recycled(const GameEntity* e) {
  if (file == nullptr || e == nullptr) return;
  auto it = std::find(reported.begin(), reported.end(), e);
  // The death is already in the file, so only the mark is removed. A tank shot and then recycled
  // gives one line, and its next life starts unmarked.
  if (it != reported.end()) {
    reported.erase(it);
    return;
  }
  Destroyed(e, nullptr);
  // Destroyed has just marked the entity, and the mark must go because this life is over. For an
  // untraced kind it added nothing; find then returns end() and the empty range erases nothing.
  reported.erase(std::find(reported.begin(), reported.end(), e), reported.end());
}

void Award(const GameEntity* e, int exp, int score) {
  if (file == nullptr || e == nullptr) return;
  Begin("award");
  IdField("id", e);
  Key("exp");
  std::fprintf(file, "%d", exp);
  Key("score");
  std::fprintf(file, "%d", score);
  End();
}

void LevelUp(const GameEntity* e, int level) {
  if (file == nullptr || e == nullptr) return;
  Begin("levelup");
  IdField("id", e);
  Key("level");
  std::fprintf(file, "%d", level);
  End();
}

void Skill(const GameEntity* e, const std::string& skill) {
  if (file == nullptr || e == nullptr) return;
  Begin("skill");
  IdField("id", e);
  Key("skill");
  WriteString(skill);
  End();
}

const char* SkillName(SkillData skill) {
  switch (skill) {
    case SkillData::ATK:
      return "ATK";
    case SkillData::HP:
      return "HP";
    case SkillData::ATKSPD:
      return "ATKSPD";
    case SkillData::ATKRANGE:
      return "ATKRANGE";
    case SkillData::SPEED:
      return "SPEED";
    case SkillData::CRIT:
      return "CRIT";
  }
  return "?";
}

void Skill(const GameEntity* e, SkillData skill) {
  // The explicit std::string selects the overload that writes the line.
  Skill(e, std::string(SkillName(skill)));
}

void Pickup(const GameEntity* tank, const GameEntity* box, const std::string& buffer) {
  if (file == nullptr || tank == nullptr || box == nullptr) return;
  Begin("pickup");
  IdField("id", tank);
  IdField("box", box);
  Key("buffer");
  WriteString(buffer);
  End();
}

void State(const std::string& name) {
  if (file == nullptr) return;
  Begin("state");
  Key("name");
  WriteString(name);
  End();
}

void RoundEnd(const RoundEndFields& f) {
  if (file == nullptr) return;
  Begin("round_end");
  Key("mode");
  WriteString(f.mode);
  Key("seconds");
  WriteNumber(f.seconds);
  // The keys are part of the format string, so each starts with its own comma, as Key would write
  // it.
  std::fprintf(file, ",\"kills\":%d,\"score\":%d,\"rank\":%d,\"coins\":%d,\"bonus\":%d,\"level\":%d",
               f.kills, f.score, f.rank, f.coins, f.bonus, f.level);
  End();
}

void RoundAbandoned(const std::string& mode) {
  if (file == nullptr) return;
  // Uses the same event name as a finished round; readers tell the two apart by the "abandoned"
  // field, which stands in place of the figures.
  Begin("round_end");
  Key("mode");
  WriteString(mode);
  std::fputs(",\"abandoned\":true", file);
  End();
}

}  // namespace GameTrace
