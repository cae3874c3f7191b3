#pragma once

#include <string>

#include "game/profile/base_item.h"

// One tank's record for a round: the player's (UserData::playerData) and each computer-driven
// tank's (UserData::aiDataList). The tank's entity holds a pointer to it, so a change here is a
// change to the tank. Records live as long as the profile.
class TempTankData : public BaseItem {
 public:
  std::string UserName;                // nickname shown over the tank
  int ID = 0;                          // tank id (key of the tank table)
  int Hp = 0;                          // current health
  int CurrentExp = 0;                  // experience toward the next in-round level
  int NextLevelExp = 0;                // experience the next in-round level needs
  int Level = 0;                       // in-round level, from 1
  int Score = 0;                       // in-round score
  int LaskKillTime = 0;                // time of the last kill, seconds since 1970-01-01 UTC
  int Kill = 0;                        // kills in this round
  int ContinueKill = 0;                // kills in the current streak
  float PlayTime = 0.0f;               // seconds alive in the current life
  float TotalPlayTime = 0.0f;          // seconds alive over all lives of the round
  int LevelUpTimes = 0;                // in-round level-ups of the player
  int RelifeCount = 0;                 // revivals used in this round
  int ShotCount = 0;                   // shells fired in this round
  int BulletID = 0;                    // shell id (key of the shell table)
  int TankLevel = 0;                   // garage upgrade level of the tank
  int MaxHp = 0;                       // maximum health
  int HpLv = 0;                        // stat level of health
  float MoveSpeed = 0.0f;              // driving speed
  int SpeedLv = 0;                     // stat level of speed
  float AngleSpeed = 0.0f;             // turret turning speed, degrees per second
  float AttackDelay = 0.0f;            // delay of the firing cycle, seconds
  float CallMissilePlaneDelay = 0.0f;  // delay of the missile-attack cycle, seconds
  float AtkSpd = 0.0f;                 // speed of the tank's shells
  int AtkSpdLv = 0;                    // stat level of firing speed
  int Atk = 0;                         // damage per hit
  int AtkLv = 0;                       // stat level of damage
  float AtkRange = 0.0f;               // distance the tank's shells travel
  int AtkRangeLv = 0;                  // stat level of range
  float AtkCrit = 0.0f;                // critical-hit chance
  int AtkCritLv = 0;                   // stat level of critical hits

  // True when health is at most 30 % of the maximum (compared in single precision).
  bool IsDanger() const;
};
