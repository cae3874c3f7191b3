#pragma once

namespace engine {

// The kit's three sticks: steer, aim and fire, and the missile call.
enum class StickId { Direction = 0, Fire = 1, Missile = 2 };

inline constexpr int kStickCount = 3;

}  // namespace engine
