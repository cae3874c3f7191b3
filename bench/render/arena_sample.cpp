/*
 * Fills a draw list with a repeatable arena scene, then moves part of it frame by frame.
 * BuildArenaSample places most of the load with one seeded generator and keeps in ArenaSample the
 * handles of the items that move later. AnimateArenaSample works through those handles, so it
 * needs the same list the sample was built into. The view rectangle is measured once, while
 * building, and shells go on wrapping inside it even if the camera changes afterwards. Because the
 * random draws form a single sequence, adding or removing one shifts the random placements that
 * follow.
 */
#include "arena_sample.h"

#include <cmath>
#include <string>

namespace {

using engine::Color;
using engine::DrawHandle;
using engine::DrawList;
using engine::Material;
using engine::PictureCache;
using engine::Sprite;
using engine::TextLabel;
using engine::Vector2;

// A small fixed generator, so the sample is the same picture every run.
struct Lcg {
  unsigned state = 12345u;
  float Next() {
    // Relies on unsigned arithmetic wrapping around, which is well defined; a signed state would
    // overflow.
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly. The largest result is
    // 16777215 / 16777216, so 1.0 is never returned.
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// A shadow is a separate item one order below its sprite, and only the sprite's handle is
// returned. A hull at order 10 has its shadow at 9 and a turret at 12 has its own at 11, so the
// turret's shadow sorts between the two.
DrawHandle AddSprite(DrawList& list, const engine::Picture* picture, Vector2 at, float rotation,
                     int layer, int order, bool shadow) {
  Sprite s;
  s.picture = picture;
  s.position = at;
  s.rotation = rotation;
  s.sort = {layer, order};
  if (shadow) {
    Sprite sh = s;
    sh.material = Material::Shadow;
    sh.shadowOffset = {0.14f, -0.18f};
    sh.sort.order = order - 1;
    list.Add(sh);
  }
  return list.Add(s);
}

}  // namespace

ArenaSample BuildArenaSample(DrawList& list, PictureCache& pictures, const engine::Camera& camera,
                             const ArenaSampleLoad& load) {
  ArenaSample sample;
  Lcg rnd;
  const Vector2 c = camera.position();
  // Reaches 2 units past the view on each side so that the ground has no gap at the edges.
  // sample.half takes the margin off again: a view 20 units tall gives halfH 12 and half.y 10.
  const float halfW = camera.viewWidth() * 0.5f + 2.0f;
  const float halfH = camera.viewHeight() * 0.5f + 2.0f;
  sample.centre = c;
  sample.half = {halfW - 2.0f, halfH - 2.0f};

  // Ground: 2 x 2 unit tiles covering the view, sand with patches of dirt.
  const engine::Picture* sand = pictures.Get("Images/Ground/ground_1");
  const engine::Picture* dirt = pictures.Get("Images/Ground/ground_3");
  // Snaps the first tile to a multiple of 2, so tiles keep to one world grid wherever the camera
  // stands. floor also rounds negatives downwards: -3 becomes -4, where a cast would give -2 and
  // leave a strip bare.
  const float x0 = std::floor((c.x - halfW) / 2.0f) * 2.0f;
  const float y0 = std::floor((c.y - halfH) / 2.0f) * 2.0f;
  for (float y = y0; y < c.y + halfH; y += 2.0f) {
    for (float x = x0; x < c.x + halfW; x += 2.0f) {
      // The offset keeps the index from going negative before the cast for tiles down to -2000.
      // Hashing the tile's place, rather than drawing from rnd, ties each dirt patch to the world
      // position and leaves the random sequence alone.
      const auto ix = static_cast<unsigned>(static_cast<int>(x / 2.0f) + 1000);
      const auto iy = static_cast<unsigned>(static_cast<int>(y / 2.0f) + 1000);
      const bool patch = ((ix * 73856093u) ^ (iy * 19349663u)) % 7u == 0u;
      list.sprite(AddSprite(list, patch ? dirt : sand, {x + 1.0f, y + 1.0f}, 0.0f, kGround, 0,
                            false))
          .still = true;
    }
  }
  // A wall line and a few blocks.
  const engine::Picture* stone = pictures.Get("Images/Ground/wall_1");
  const engine::Picture* steel = pictures.Get("Images/Ground/wall_2");
  for (int i = 0; i < 9; ++i) {
    list.sprite(AddSprite(list, stone, {c.x - 6.5f + static_cast<float>(i), c.y + 4.5f}, 0.0f,
                          kObjects, 0, false))
        .still = true;
  }
  for (int i = 0; i < 4; ++i) {
    list.sprite(AddSprite(list, steel, {c.x + 9.5f, c.y - 3.5f + static_cast<float>(i)}, 0.0f,
                          kObjects, 0, false))
        .still = true;
  }

  // Crates, some cracked.
  const engine::Picture* crate = pictures.Get("Images/Boxes/crate");
  const engine::Picture* cracked = pictures.Get("Images/Boxes/crate_cracked");
  for (int i = 0; i < load.crates; ++i) {
    // Braces evaluate left to right, so x is drawn before y. The range ends half a unit inside the
    // view: 2 units of margin less 2.5.
    const Vector2 at{c.x + rnd.Range(-halfW + 2.5f, halfW - 2.5f),
                     c.y + rnd.Range(-halfH + 2.5f, halfH - 2.5f)};
    AddSprite(list, i % 5 == 0 ? cracked : crate, at, 0.0f, kObjects, 1, false);
  }
  // Power-ups.
  const char* boxes[] = {"medbox_1",     "speed_box",  "atkspd_box",
                         "atkrange_box", "dubble_box", "bee_box"};
  for (int i = 0; i < 6; ++i) {
    AddSprite(list, pictures.Get(std::string("Images/Boxes/") + boxes[i]),
              {c.x - 12.0f + 4.5f * static_cast<float>(i), c.y - 7.5f}, 0.0f, kObjects, 1, false);
  }

  // Tanks: hull, turret, track marks behind, name and level above.
  std::vector<Vector2> placed;
  for (int i = 0; i < load.tanks; ++i) {
    // Ids run from 1 to 6 and repeat, so 11 tanks use sets 1 to 5 twice and set 6 once.
    const int id = i % 6 + 1;
    const std::string n = std::to_string(id);
    const float angle = rnd.Range(-180.0f, 180.0f);
    Vector2 at;
    // Up to 50 tries, each costing two random draws. If none is clear of the others, the last
    // position stands, so a crowded load still ends.
    for (int attempt = 0; attempt < 50; ++attempt) {  // keep tanks apart for a readable picture
      at = {c.x + rnd.Range(-halfW + 4.0f, halfW - 4.0f),
            c.y + rnd.Range(-halfH + 4.0f, halfH - 4.0f)};
      bool clear = true;
      for (const Vector2& other : placed) clear = clear && Vector2::Distance(at, other) > 4.0f;
      if (clear) break;
    }
    placed.push_back(at);
    // Points out of the rear of the hull, whose picture faces up at angle 0. The marks lie 1.05,
    // 1.5 and 1.95 units back with alpha 0.7, 0.4 and 0.1.
    const Vector2 back = engine::Rotate({0.0f, -1.0f}, angle);
    for (int k = 1; k <= 3; ++k) {
      Sprite mark;
      mark.picture = pictures.Get("Images/Ch/trail_" + n);
      mark.position = at + back * (0.6f + 0.45f * static_cast<float>(k));
      mark.rotation = angle;
      mark.alpha = 1.0f - 0.3f * static_cast<float>(k);
      mark.sort = {kMarks, 0};
      list.Add(mark);
    }
    if (i == 0) {
      AddSprite(list, pictures.Get("Images/Common/player_marker"), at, 0.0f, kMarks, 1, false);
    }
    // Hull and turret handles are pushed in the same pass, so one index means the same tank in
    // both vectors; the animation depends on that.
    sample.tankHulls.push_back(
        AddSprite(list, pictures.Get("Images/Tanks/hull_" + n), at, angle, kObjects, 10, true));
    sample.tankTurrets.push_back(AddSprite(list, pictures.Get("Images/Tanks/turret_" + n), at,
                                           angle + rnd.Range(-60.0f, 60.0f), kObjects, 12, true));
    TextLabel name;
    name.text = i == 0 ? "Player" : "Bot " + std::to_string(i);
    name.position = at + Vector2{0.0f, 1.55f};
    name.height = 0.42f;
    name.color = i == 0 ? Color::Hex(0x6dff7a) : Color::Hex(0xff6a5a);
    name.sort = {kLabels, 0};
    list.Add(name);
    TextLabel level;
    // Stepping by 7 modulo 12 gives levels 1, 8, 3, 10 and so on, with no repeat among the first
    // twelve tanks.
    level.text = "Lv " + std::to_string(1 + (i * 7) % 12);
    level.position = at + Vector2{0.0f, 1.1f};
    level.height = 0.32f;
    level.sort = {kLabels, 0};
    list.Add(level);
    if (i == 3) {
      AddSprite(list, pictures.Get("Images/Common/crown"), at + Vector2{0.0f, 2.1f}, 0.0f, kLabels,
                1, false);
    }
  }

  // Shells in flight, of all three kinds.
  const char* shells[] = {"Images/Bullets/shell_s", "Images/Bullets/pierce_m",
                          "Images/Bullets/rocket_s", "Images/Bullets/shell_l"};
  for (int i = 0; i < load.shells; ++i) {
    sample.shells.push_back(AddSprite(list, pictures.Get(shells[i % 4]),
                                      {c.x + rnd.Range(-halfW + 2.0f, halfW - 2.0f),
                                       c.y + rnd.Range(-halfH + 2.0f, halfH - 2.0f)},
                                      rnd.Range(-180.0f, 180.0f), kEffects, 0, false));
  }

  // Explosions with their sparks, and a missile trail.
  const char* booms[] = {"Images/Explosions/boom_31", "Images/Explosions/boom_2",
                         "Images/Explosions/boom_30", "Images/Explosions/boom_pierce"};
  // The first four sit at x offsets -8, -2.5, 3 and 8.5, alternately 1.5 above and below the
  // centre, and take no random draws for it.
  for (int i = 0; i < load.bursts; ++i) {
    // Four in a row across the view; a heavier load spreads the rest over it.
    const Vector2 at =
        i < 4 ? Vector2{c.x - 8.0f + 5.5f * static_cast<float>(i),
                        c.y + 1.5f - 3.0f * static_cast<float>(i % 2)}
              : Vector2{c.x + rnd.Range(-halfW + 3.0f, halfW - 3.0f),
                        c.y + rnd.Range(-halfH + 3.0f, halfH - 3.0f)};
    AddSprite(list, pictures.Get(booms[i % 4]), at, 0.0f, kEffects, 1, false);
    engine::ParticleItem sparks{
        engine::ParticleBurst({.count = 24, .speedMin = 2.0f, .speedMax = 6.0f, .lifetime = 0.7f},
                              77u + static_cast<unsigned>(i))};
    // Emitting here gives a picture drawn without AnimateArenaSample its sparks too. The origin is
    // kept at the same index as the handle, for later bursts.
    sparks.burst.Emit(at);
    sparks.sort = {kEffects, 2};
    sample.sparks.push_back(list.Add(std::move(sparks)));
    sample.sparkOrigins.push_back(at);
  }
  engine::TrailItem smoke{engine::Trail({.lifetime = 1.0f,
                                         .width = 0.35f,
                                         .minDistance = 0.15f,
                                         .color = {0.92f, 0.9f, 0.86f, 0.7f}})};
  for (int k = 0; k <= 20; ++k) {
    const float t = static_cast<float>(k) / 20.0f;
    smoke.trail.AddPoint({c.x + 3.0f + 5.0f * t, c.y - 5.0f + 2.0f * std::sin(t * 3.0f)});
  }
  smoke.sort = {kEffects, 0};
  // The trail and missile are added whatever the load says, so both handles can be used without a
  // check.
  sample.trail = list.Add(std::move(smoke));
  sample.missile = AddSprite(list, pictures.Get("Images/Bullets/missile"),
            {c.x + 8.1f, c.y - 5.0f + 2.0f * std::sin(3.0f)}, -75.0f, kEffects, 1, false);
  return sample;
}

// Hulls and shells move a fixed step per call, while turret swing and missile follow t. Calling
// this twice with the same t therefore still moves the first two. Ageing the sparks is left to the
// list's Advance.
void AnimateArenaSample(DrawList& list, const ArenaSample& sample, float t) {
  for (std::size_t i = 0; i < sample.tankHulls.size(); ++i) {
    Sprite& hull = list.sprite(sample.tankHulls[i]);
    hull.rotation += 0.5f;
    // Assigned, not added: the turret swings 40 degrees either side of its hull, and the random
    // angle it was built with is gone after the first call.
    list.sprite(sample.tankTurrets[i]).rotation = hull.rotation + 40.0f * std::sin(t);
  }
  const Vector2 lo = sample.centre - sample.half;
  const Vector2 hi = sample.centre + sample.half;
  const Vector2 span = hi - lo;
  for (DrawHandle h : sample.shells) {
    Sprite& s = list.sprite(h);
    s.position += engine::Rotate({0.0f, 0.2f}, s.rotation);
    // Shifting by the whole span keeps the overshoot: between 40 and 60, 39.9 becomes 59.9. One
    // shift is enough because a step is only 0.2 units and shells start inside the rectangle.
    if (s.position.x < lo.x) s.position.x += span.x;
    if (s.position.x > hi.x) s.position.x -= span.x;
    if (s.position.y < lo.y) s.position.y += span.y;
    if (s.position.y > hi.y) s.position.y -= span.y;
  }
  for (std::size_t i = 0; i < sample.sparks.size(); ++i) {
    engine::ParticleBurst& burst = list.particles(sample.sparks[i]).burst;
    if (!burst.alive()) burst.Emit(sample.sparkOrigins[i]);
  }
  // The missile circles in the lower right, trailing smoke.
  const Vector2 at = sample.centre + Vector2{6.0f, -4.0f} +
                     Vector2{3.0f * std::cos(t * 2.0f), 2.0f * std::sin(t * 2.0f)};
  list.sprite(sample.missile).position = at;
  // Turns the orbit angle of 2t radians into degrees. At t = 0 the missile is at the right end of
  // its ellipse, moving up, which matches rotation 0.
  list.sprite(sample.missile).rotation = t * 2.0f * 57.29578f;
  list.trail(sample.trail).trail.AddPoint(at);
}
