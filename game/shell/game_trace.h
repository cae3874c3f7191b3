#pragma once

#include <string>

#include "game/profile/skill_data.h"

class GameEntity;

// The --trace writer: one JSON object per line, in the order things happen, each with "t" (game
// seconds since start) and "ev". Every call is a no-op until Open() succeeded, and writing never
// changes the simulation: it reads components and records, draws no random numbers and touches
// no entity.
//
// Entity ids are entity numbers (creation indices). Entities are recycled, so an id is reused: a
// new "spawn" starts a new life for it.
namespace GameTrace {

// Starts writing to `path` (truncated). False, with `error` set, when the file cannot be opened.
bool Open(const std::string& path, std::string* error = nullptr);
// Flushes and closes the file.
void Close();
bool IsOpen();

// The entity number written for `e`, or -1 for null.
int IdOf(const GameEntity* e);

// "spawn" once a tank's, crate's, bee box's or power-up box's figures are set. The kind, name,
// level and health are read from the entity (tanks: nickname, in-round level, Hp/MaxHp; crates:
// "box", 0, hits left, 2; bee and power-up boxes: template name, 0, 0, 0).
void Spawn(const GameEntity* e);
// "hit": `attacker` null when the shooter is gone; `damage` the health taken (1 for a crate).
void Hit(const GameEntity* attacker, const GameEntity* victim, int damage, int hp, int maxHp);
// "destroyed" for tanks, crates, bee boxes and power-up boxes however they go; `killer` is the
// attacker when a hit destroyed it, else null. Shells and effects are not traced (the call
// ignores them).
void Destroyed(const GameEntity* e, const GameEntity* killer = nullptr);
// The recycling of a destroyed entity: writes "destroyed" with no killer, unless a hit already
// wrote it for this life of the entity.
void Recycled(const GameEntity* e);
// "award": the tank that gains.
void Award(const GameEntity* e, int exp, int score);
// "levelup": every time the level system applies a level, a tank's first one included.
void LevelUp(const GameEntity* e, int level);
// "skill": the skill's name ("ATK", "HP", ...).
void Skill(const GameEntity* e, const std::string& skill);
// The same with the skill's own name.
void Skill(const GameEntity* e, SkillData skill);
const char* SkillName(SkillData skill);
// "pickup": the collecting tank, the box and the power-up's name.
void Pickup(const GameEntity* tank, const GameEntity* box, const std::string& buffer);
// "state": a top-level state entered.
void State(const std::string& name);

// "round_end": what a finished round reports.
struct RoundEndFields {
  std::string mode;  // "classic" or "chaos"
  double seconds = 0.0;
  int kills = 0;
  int score = 0;
  int rank = 0;
  int coins = 0;
  int bonus = 0;
  int level = 0;
};
void RoundEnd(const RoundEndFields& fields);
// "round_end" of an abandoned round: mode and "abandoned": true.
void RoundAbandoned(const std::string& mode);

}  // namespace GameTrace
