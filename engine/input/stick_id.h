#pragma once

namespace engine {

// The kit's three sticks: drive, aim and fire, call the missile plane.
enum class StickId { Direction = 0, Fire = 1, Missile = 2 };

inline constexpr int kStickCount = 3;

}  // namespace engine
