/*
 * Lists the clips as data, pairing each file name with a description and the function that renders
 * it. Nothing is rendered here; a caller runs the render pointer when it wants the samples.
 */
#include "clips.h"

namespace synth {

const std::vector<ClipRecipe>& AllClips() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<ClipRecipe> clips = {
      {"bgm3", "background loop, A minor, 120 bpm, 16 s", RenderBackgroundLoop},
      {"buttonSound", "short click of a screen button", RenderButton},
      {"coinSound", "bright two-note chime of coins", RenderCoin},
      {"cureSound", "soft rising tone of a repair", RenderCure},
      {"levelupSound", "rising arpeggio of a level or power-up", RenderLevelUp},
      {"fire_cannon", "shot of a light cannon shell", RenderFireCannon},
      {"fire_heavy", "deep shot of a heavy shell", RenderFireHeavy},
      {"fire_missile", "launch whoosh of a missile", RenderFireMissile},
      {"boom_small", "small shell explosion", RenderBoomSmall},
      {"boom_big", "large explosion with a long rumble", RenderBoomBig},
      {"boom_missile", "missile blast with crackling debris", RenderBoomMissile},
  };
  return clips;
}

}  // namespace synth
