#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/vector2.h"

// Types that components hold but that belong to other parts of the game. Components keep raw,
// non-owning pointers to them: the owners (pools, the profile, the view layer) outlive the
// components that point at them, and components are plain records that never free anything.

namespace engine {
class SceneObject;
namespace ecs {
class Group;
}  // namespace ecs
}  // namespace engine

class GameEntity;
class IAINode;
class IBulletLogic;
class IBoomLogic;
class IPotLogic;
class IViewController;
class TempTankData;
class TempBulletData;
class Services;

// The Rotation component's value (declared, unused by the game): x, y, z, w.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;
};

using GameEntityList = std::vector<GameEntity*>;
using Vector2List = std::vector<engine::Vector2>;
using SceneObjectList = std::vector<engine::SceneObject*>;
// A row of a loaded data table; the table owns it for the whole run.
using ConfigRow = const nlohmann::ordered_json*;
