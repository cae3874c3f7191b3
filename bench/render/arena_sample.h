#pragma once

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_cache.h"

// A typical arena moment built from the shipped art, shared by the drawing benchmark and the
// sample-picture tool: ground tiles covering the view and walls (both still), crates, tanks with turrets and
// overhead labels, shells in flight, explosions with particle bursts, a missile trail.
struct ArenaSampleLoad {
  int tanks = 11;
  int crates = 30;
  int shells = 40;
  int bursts = 4;
};

struct ArenaSample {
  std::vector<engine::DrawHandle> tankHulls;
  std::vector<engine::DrawHandle> tankTurrets;
  std::vector<engine::DrawHandle> shells;
  std::vector<engine::DrawHandle> sparks;
  std::vector<engine::Vector2> sparkOrigins;
  engine::DrawHandle trail{};
  engine::DrawHandle missile{};
  // The rectangle the moving load is kept in (world units): the view less a margin.
  engine::Vector2 centre{};
  engine::Vector2 half{};
};

// Sorting layers of the sample (the game defines its own).
enum ArenaLayer : int { kGround = 0, kMarks = 1, kObjects = 2, kEffects = 3, kLabels = 4 };

// Fills `list` around `camera`'s position. Pictures come from `pictures`.
ArenaSample BuildArenaSample(engine::DrawList& list, engine::PictureCache& pictures,
                             const engine::Camera& camera, const ArenaSampleLoad& load);

// Moves the tanks and shells a little, as a frame of play would (t: seconds since the start),
// and keeps the load the same every frame: a shell leaving the view comes back on the other
// side, spent sparks burst again and the missile keeps laying its trail.
void AnimateArenaSample(engine::DrawList& list, const ArenaSample& sample, float t);
