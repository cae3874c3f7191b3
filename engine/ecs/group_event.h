#pragma once

namespace engine::ecs {

// Which group changes a collector gathers. A replacement of a component while the entity stays a
// member counts as an addition (so `Added` sees every Replace), never as a removal.
enum class GroupEvent {
  Added,
  Removed,
  AddedOrRemoved,
};

}  // namespace engine::ecs
