/*
 * Supplies one small skeleton, as JSON text and as loaded data, for tests to share. Its
 * attachments and the events of "idle" are listed out of order on purpose for sorting checks, and
 * "pulse" has no duration and a single event at time 0. With positive angles turning
 * counter-clockwise, the bones land at body (1,0), barbette (-1,0), pao (-2,0) and tip (-4,0), the
 * last step doubled by the scale of pao.
 */
#pragma once

#include <memory>

#include "engine/anim/skeleton_data.h"

namespace anim_test {

// A small turret tank: the hull turned a quarter turn, the barrel (aim bone) at scale 2.
//   root (0,0) -> body (1,0) rot 90 -> barbette (0,2) -> pao (0,1) scale 2 -> tip (0,1)
inline constexpr const char* kTankSkeleton = R"json({
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "x": 1, "y": 0, "rotation": 90},
    {"name": "barbette", "parent": "body", "x": 0, "y": 2},
    {"name": "pao", "parent": "barbette", "x": 0, "y": 1, "scaleX": 2, "scaleY": 2},
    {"name": "tip", "parent": "pao", "x": 0, "y": 1}
  ],
  "aim": "pao",
  "attachments": [
    {"name": "hull", "bone": "body", "picture": "Images/hull", "order": 1},
    {"name": "flash", "bone": "tip", "picture": "Images/flash", "order": 2, "visible": false},
    {"name": "treads", "bone": "root", "picture": "Images/treads", "order": 0}
  ],
  "animations": {
    "fire": {
      "duration": 1.0,
      "bones": {"pao": {"translate": [
        {"time": 0, "x": 0, "y": 1}, {"time": 0.5, "x": 0, "y": 0.5}, {"time": 1, "x": 0, "y": 1}]}},
      "attachments": {"flash": [{"time": 0, "visible": true}, {"time": 0.25, "visible": false}]},
      "events": [{"time": 0.375, "name": "shoot", "int": 3}]
    },
    "idle": {
      "duration": 0.5,
      "bones": {"body": {"rotate": [{"time": 0, "angle": 90}, {"time": 0.5, "angle": 180}]}},
      "events": [{"time": 0.25, "name": "mid"}, {"time": 0, "name": "start"}]
    },
    "pulse": {"events": [{"time": 0, "name": "tick"}]},
    "spin": {
      "duration": 1.0,
      "bones": {"body": {"rotate": [{"time": 0, "angle": 10, "curve": "stepped"},
                                   {"time": 1, "angle": 20}]}}
    }
  }
})json";

// Loads the text anew on each call; the result is const, so tests can't alter it. The second
// argument is the source name that the loader puts in its error messages.
inline std::shared_ptr<const engine::SkeletonData> TankData() {
  return engine::SkeletonData::FromJsonText(kTankSkeleton, "test/tank");
}

}  // namespace anim_test
