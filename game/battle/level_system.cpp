/*
 * Turns a pending LevelUp into new figures in the tank's round record. The collected entities are
 * dispatched by the game mode to one rule method, which reads the config tables, writes the
 * record, removes LevelUp and asks for a UI refresh. A missing TempAsset is the sign of a new tank
 * in all three rules, so it has to be tested before the asset is set. The rules use the services
 * and their config without a check, so both must be available before the first level is applied.
 */
#include "game/battle/level_system.h"

#include <cmath>
#include <string>

#include "engine/core/error.h"
#include "engine/core/random.h"
#include "game/battle/battle_effects.h"
#include "game/config/game_config.h"
#include "game/config/table_row.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/profile/user_data.h"
#include "game/shell/game_trace.h"
#include "game/shell/services.h"

namespace {

// Throws on an unknown id, so the rules can use the returned reference without a null test.
const TableRow& TankRow(const GameConfig& config, int id) {
  const TableRow* row = config.tankDataDict.TryGet(id);
  if (row == nullptr) throw engine::Error("The tank table has no row " + std::to_string(id) + ".");
  return *row;
}

const TableRow& ShellRow(const GameConfig& config, int id) {
  const TableRow* row = config.bulletDataDict.TryGet(id);
  if (row == nullptr) throw engine::Error("The shell table has no row " + std::to_string(id) + ".");
  return *row;
}

// Reads the two end values of a figure from the row and lets UserData work out the value for the
// level, which is passed on as it is.
float Interp(const TableRow& row, const char* minKey, const char* maxKey, int level) {
  return UserData::GetValueByMaxAndMin(TableRead::Number(row, minKey),
                                       TableRead::Number(row, maxKey), level);
}

int FloorInt(float value) {
  return static_cast<int>(std::floor(value));
}

}  // namespace

// The contexts are dereferenced at once and must not be null; the services may be null and are
// then looked up on first use.
LevelSystem::LevelSystem(Contexts* contexts, Services* services)
    : ReactiveSystem(contexts->game, GameMatcher::LevelUp(), engine::ecs::GroupEvent::Added),
      contexts_(contexts),
      services_(services) {}

// Keeps the container once found; while the meta context has none, it returns null and looks again
// on the next call.
Services* LevelSystem::services() {
  if (services_ == nullptr && contexts_->meta.hasServices()) {
    services_ = contexts_->meta.services()->instance;
  }
  return services_;
}

bool LevelSystem::Filter(GameEntity& entity) {
  return entity.hasLevelUp();
}

void LevelSystem::ExecuteCollected(std::vector<GameEntity*>& entities) {
  GameMode mode = UserData::GetInstance().mode;
  for (GameEntity* e : entities) {
    // The rule methods read LevelUp and the round record unchecked, so both are tested here. A
    // skipped entity keeps its LevelUp.
    if (!e->hasLevelUp() || !e->hasVehiclePlayingData() || e->vehiclePlayingData()->value == nullptr) {
      continue;
    }
    TempTankData& r = *e->vehiclePlayingData()->value;
    switch (mode) {
      case GameMode::CHAO_MODE:
        ChaosRules(*e, r);
        break;
      case GameMode::TEAM_3V3_MODE:
        TeamRules(*e, r);
        break;
      default:
        ClassicRules(*e, r);
        break;
    }
  }
}

// Two levels are at work: Level comes from LevelUp and sets the experience needed next, while the
// figures are worked out from TankLevel, which is only read here.
void LevelSystem::ClassicRules(GameEntity& e, TempTankData& r) {
  const GameConfig& config = *services()->config;
  const TableRow& t = TankRow(config, r.ID);
  const TableRow& s = ShellRow(config, r.BulletID);
  r.Level = e.levelUp()->value;
  // Must be read before the asset is set on the next line, since that ends the new-tank state.
  bool firstLevel = !e.hasTempAsset();
  if (firstLevel) e.ReplaceTempAsset(TableRead::Text(t, "AssetName"));
  // Hp is set along with MaxHp, so damage taken before the level is undone.
  r.MaxHp = r.Hp = FloorInt(Interp(t, "Min_Hp", "Max_Hp", r.TankLevel));
  r.NextLevelExp = UserData::GetNextBattleLevelExp(r.Level);
  r.MoveSpeed = Interp(t, "Min_Spd", "Max_Spd", r.TankLevel);
  r.AtkCrit = Interp(t, "Min_Crit_Per", "Max_Crit_Per", r.TankLevel);
  r.AngleSpeed = 270.0f;
  r.AttackDelay = TableRead::Number(t, "AttackDelay");
  r.CallMissilePlaneDelay = 5.0f;
  r.Atk = FloorInt(Interp(s, "Min_Atk", "Max_Atk", r.TankLevel));
  r.AtkSpd = Interp(s, "Min_Atk.Spd", "MaxAtk.Spd", r.TankLevel);
  r.AtkRange = Interp(s, "Min_Atk.Range", "Max_Atk.Range", r.TankLevel);
  // Level 1 is the starting level, not a gain, so it is neither counted nor shown with an aura.
  if (e.isPlayerVehicle() && r.Level != 1) {
    r.LevelUpTimes += 1;
    BattleEffects::BufferEffect(e, BufferType::LEVELUP);
  }
  if (firstLevel) GameTrace::Spawn(&e);
  GameTrace::LevelUp(&e, r.Level);
  e.RemoveLevelUp();
  e.ReplaceUpdateVehicleUI(false);
}

// Only a new tank has its figures computed from the tables here. Later levels leave them and the
// current Hp alone, apart from what a skill changes: an opponent gets one at once, while other
// tanks have the offer stored for a later choice.
void LevelSystem::ChaosRules(GameEntity& e, TempTankData& r) {
  UserData& profile = UserData::GetInstance();
  const GameConfig& config = *services()->config;
  r.Level = e.levelUp()->value;
  bool firstLevel = !e.hasTempAsset();
  if (!firstLevel) {
    std::vector<SkillData> offer = profile.GetSkillItem(r.Level);
    if (e.hasAI()) {
      if (!offer.empty()) {
        // The last offered skill is never drawn for an opponent.
        int count = static_cast<int>(offer.size());
        // With three offers the draw is from 0 to 1; with a single offer the bound stays 1, so
        // that one is taken instead of an empty range.
        int pick = engine::Random::Shared().Range(0, count > 1 ? count - 1 : 1);
        SkillData skill = offer[static_cast<std::size_t>(pick)];
        profile.AddSkillProperity(skill, r, config);
        GameTrace::Skill(&e, skill);
      }
    } else {
      // The whole offer is one entry, so two levels gained before a choice leave two offers
      // waiting.
      profile.SkillList.push_back(offer);
    }
    if (e.isPlayerVehicle() && r.Level != 1) r.LevelUpTimes += 1;
  } else {
    const TableRow& t = TankRow(config, r.ID);
    const TableRow& s = ShellRow(config, r.BulletID);
    e.ReplaceTempAsset(TableRead::Text(t, "AssetName"));
    // Each figure follows its own stat level, so a tank with HpLv 3 and AtkLv 1 has raised health
    // but basic attack.
    r.MaxHp = r.Hp = FloorInt(Interp(t, "Min_Hp", "Max_Hp", r.HpLv));
    r.MoveSpeed = Interp(t, "Min_Spd", "Max_Spd", r.SpeedLv);
    r.AtkCrit = Interp(t, "Min_Crit_Per", "Max_Crit_Per", r.AtkCritLv);
    r.AngleSpeed = 270.0f;
    r.AttackDelay = TableRead::Number(t, "AttackDelay");
    r.CallMissilePlaneDelay = 5.0f;
    r.Atk = FloorInt(Interp(s, "Min_Atk", "Max_Atk", r.AtkLv));
    r.AtkSpd = Interp(s, "Min_Atk.Spd", "MaxAtk.Spd", r.AtkSpdLv);
    r.AtkRange = Interp(s, "Min_Atk.Range", "Max_Atk.Range", r.AtkRangeLv);
  }
  r.NextLevelExp = UserData::GetNextBattleLevelExp(r.Level);
  if (firstLevel) GameTrace::Spawn(&e);
  GameTrace::LevelUp(&e, r.Level);
  e.RemoveLevelUp();
  e.ReplaceUpdateVehicleUI(false);
}

void LevelSystem::TeamRules(GameEntity& e, TempTankData& r) {
  const GameConfig& config = *services()->config;
  const TableRow& t = TankRow(config, r.ID);
  // The entity holds a pointer to the row, not a copy, so the config tables must outlive it.
  e.ReplaceConfigData(&t);
  int level = e.levelUp()->value;
  r.Level = level;
  int exp = TableRead::Int(t, "LevelExp");
  // From level 6 on the need grows by 65 percent: a LevelExp of 200 asks for 200 at level 5 and
  // 330 at level 6.
  r.NextLevelExp = level > 5 ? engine::RoundHalfEven(exp * 1.65) : exp;
  r.Hp = r.MaxHp = TableRead::Int(t, "Hp");
  if (e.isPlayerVehicle() && r.Level != 1) {
    r.LevelUpTimes += 1;
    BattleEffects::BufferEffect(e, BufferType::LEVELUP);
  }
  std::string asset = TableRead::Text(t, "AssetName");
  bool firstLevel = !e.hasTempAsset();
  // An asset is set for a new tank or when the row names another one; otherwise the component is
  // left untouched.
  if (firstLevel || e.tempAsset()->name != asset) e.ReplaceTempAsset(asset);
  if (firstLevel) GameTrace::Spawn(&e);
  GameTrace::LevelUp(&e, r.Level);
  e.RemoveLevelUp();
  e.ReplaceUpdateVehicleUI(false);
}
