/*
 * Holds compile-time C strings grouped by struct, so the same word can exist in different
 * spellings: TagType::TANK is "Tank" while TitleType::TANK is "TANK". Each constant is a const
 * char*, so == between two of them compares addresses; compare the text through std::string or
 * strcmp.
 */
#pragma once

// Fixed names used as identifiers across the game.

struct TagType {
  static constexpr const char* TANK = "Tank";
  static constexpr const char* BULLET = "Bullet";
  static constexpr const char* BLOCK = "Block";
  static constexpr const char* BOX = "Box";
  static constexpr const char* BEE = "Bee";
  static constexpr const char* AI = "Ai";
  static constexpr const char* PLAYER = "player";
};

struct AnimalName {
  static constexpr const char* IDEL = "idle";
  static constexpr const char* FIRE = "fire";
};

struct SkinName {
  static constexpr const char* BOOM_HIT1 = "hit_1";
  static constexpr const char* BOOM_HIT2 = "hit_2";
  static constexpr const char* BOOM_HIT3 = "hit_3";
};

struct BulletType {
  // The digits are text: match them against "1", not the integer 1.
  static constexpr const char* Bullet = "1";
  static constexpr const char* Penetrator = "2";
  static constexpr const char* Missile = "3";
};

struct GameImageType {
  static constexpr const char* TRAIL = "trail";
};

// Action codes carried by the buttons of the round-end and level-up screens.
struct TitleType {
  static constexpr const char* HOME = "HOME";
  static constexpr const char* CHAOSPLAY = "CHAOSPLAY";
  static constexpr const char* TANK = "TANK";
  static constexpr const char* UPGRADE = "UPGRADE";
  static constexpr const char* TASK = "TASK";
  // The text differs from the member's name, so a match on "BULLETSHOP" fails.
  static constexpr const char* BULLETSHOP = "BULLET";
  static constexpr const char* PLAYERINFO = "PLAYERINFO";
};
