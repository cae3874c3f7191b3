#pragma once

class GameEntity;

// The in-round award of experience and score to a tank (the tank view's AddExpAndScore):
//   1. CurrentExp += exp;
//   2. a kill counts Kill and the kill streak; the player's kill also counts relifeKill, speeds
//      up the opponents' attack interval (never below 0.1 s) and shows the kill effect screen;
//   3. when CurrentExp reaches NextLevelExp (-1: no further level) the tank gains ONE level
//      (ReplaceLevelUp, TankLevel + 1); surplus experience waits for the next award;
//   4. a positive score is added and may raise the round's top score.
// Nothing happens for a missing or destroyed tank, or one without a round record.
void AddExpAndScore(GameEntity* tank, int exp, int score, bool isKill);
