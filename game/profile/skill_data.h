#pragma once

// The six skills a chaos-mode level-up can offer; each raises one stat level of a tank.
enum class SkillData : int {
  ATK = 0,
  HP = 1,
  ATKSPD = 2,
  ATKRANGE = 3,
  SPEED = 4,
  CRIT = 5,
};
