#pragma once

#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

// One clip the game plays: its file name (without extension), what it is, and how it is made.
struct ClipRecipe {
  std::string name;
  std::string description;
  Buffer (*render)();
};

// Every clip of the game, the background loop first.
const std::vector<ClipRecipe>& AllClips();

// The background music: 8 bars at 120 beats a minute, 16 s, made to loop without a seam.
Buffer RenderBackgroundLoop();

// User-interface and pickup effects.
Buffer RenderButton();
Buffer RenderCoin();
Buffer RenderCure();
Buffer RenderLevelUp();

// Shell fire and explosion effects.
Buffer RenderFireCannon();
Buffer RenderFireHeavy();
Buffer RenderFireMissile();
Buffer RenderBoomSmall();
Buffer RenderBoomBig();
Buffer RenderBoomMissile();

}  // namespace synth
