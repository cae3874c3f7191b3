/*
 * Keeps one trail item in the draw list while live. Attaching lays the first point, each sync adds
 * another, and detaching removes the item together with its points.
 */
#include "engine/world/trail_renderer.h"

#include "engine/scene/scene_object.h"
#include "engine/world/world.h"

namespace engine {

void TrailRenderer::OnAttach(World& world) {
  // The settings are handed over only here; SyncDraw refreshes just the sort key and the position.
  handle_ = world.drawList().Add(TrailItem{Trail(settings), {sortingLayer, order}});
  live_ = true;
  world.drawList().trail(handle_).trail.AddPoint(sceneObject()->position());
}

void TrailRenderer::OnDetach(World& world) {
  if (live_) world.drawList().Remove(handle_);
  live_ = false;
}

void TrailRenderer::Clear() {
  if (live_ && world() != nullptr) world()->drawList().trail(handle_).trail.Clear();
}

std::size_t TrailRenderer::pointCount() const {
  return live_ && world() != nullptr ? world()->drawList().trail(handle_).trail.points().size() : 0;
}

void TrailRenderer::SyncDraw(World& world) {
  TrailItem& item = world.drawList().trail(handle_);
  item.sort = {sortingLayer, order};
  item.trail.AddPoint(sceneObject()->position());
}

}  // namespace engine
