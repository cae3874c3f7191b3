/*
 * Both commands point the shared UserData at config.NameID before loading, so that the right
 * record is read, then return its text or the result of saving.
 */
#include "game/profile/profile_commands.h"

#include "game/config/game_config.h"
#include "game/profile/user_data.h"

std::string DumpProfile(const GameConfig& config, engine::Preferences& store) {
  UserData& user = UserData::GetInstance();
  user.nameid = config.NameID;
  user.Load(config, store);
  return user.SaveText();
}

bool SaveProfile(const GameConfig& config, engine::Preferences& store) {
  UserData& user = UserData::GetInstance();
  user.nameid = config.NameID;
  user.Load(config, store);
  return user.Save();
}
