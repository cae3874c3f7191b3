/*
 * Turns one component into one draw item, or a grid of them, and rewrites the items only when
 * something has changed. OnAttach fixes the cells and adds an item for each, then SyncDraw
 * compares the current state with synced_ and stops if they match. offset, tileArea and tileSize
 * are read only in OnAttach, so changes to them wait for the next attach.
 */
#include "engine/world/sprite_renderer.h"

#include <cmath>

#include "engine/anim/affine2.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world.h"

namespace engine {

void SpriteRenderer::SetPicture(const std::string& path) {
  // Taken by reference: setting the picture it already shows (a pooled view linked again)
  // copies nothing.
  if (path == picturePath) return;
  picturePath = path;
  picture_ = nullptr;
  pictureGeneration_ = 0;
}

void SpriteRenderer::OnAttach(World& world) {
  cells_.clear();
  if (tileArea.x > 0.0f && tileArea.y > 0.0f && tileSize.x > 0.0f && tileSize.y > 0.0f) {
    // The 1e-4 keeps rounding from adding a cell: a ratio of 3.00001 gives 3, while 3.6 gives 4.
    const int nx = std::max(1, static_cast<int>(std::ceil(tileArea.x / tileSize.x - 1e-4f)));
    const int ny = std::max(1, static_cast<int>(std::ceil(tileArea.y / tileSize.y - 1e-4f)));
    // Four cells of width 2.5 start at -3 * 2.5 * 0.5 = -3.75 and end at 3.75, centred on 0.
    const Vector2 first{-(nx - 1) * tileSize.x * 0.5f, -(ny - 1) * tileSize.y * 0.5f};
    for (int y = 0; y < ny; ++y) {
      for (int x = 0; x < nx; ++x) {
        cells_.push_back(offset + first + Vector2{x * tileSize.x, y * tileSize.y});
      }
    }
  } else {
    cells_.push_back(offset);
  }
  handles_.clear();
  for (std::size_t i = 0; i < cells_.size(); ++i)
    handles_.push_back(world.drawList().Add(Sprite{}));
  // The new items are blank, so SyncDraw must not find a matching old state.
  synced_.reset();
  SyncDraw(world);
}

void SpriteRenderer::OnDetach(World& world) {
  for (DrawHandle h : handles_) world.drawList().Remove(h);
  handles_.clear();
  synced_.reset();
}

void SpriteRenderer::SyncDraw(World& world) {
  if (pictureGeneration_ != world.pictureGeneration()) {
    picture_ = world.LoadPicture(picturePath);
    pictureGeneration_ = world.pictureGeneration();
  }
  const SceneObject& object = *sceneObject();
  const float rotation = object.rotation();
  const Vector2 lossy = object.lossyScale();
  const Vector2 position = object.position();
  const Synced now{picture_,     position, rotation, {lossy.x * scale.x, lossy.y * scale.y},
                   tint,         alpha,    material, shadowOffset,
                   sortingLayer, order,    visible,  still};
  // A field written to the items must be part of Synced, or a change to it alone is not drawn.
  if (synced_ && *synced_ == now) return;
  // One walk up the hierarchy for all tiles.
  const Affine2 toWorld = Affine2::FromTRS(position, rotation, lossy);
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    Sprite& s = world.drawList().sprite(handles_[i]);
    s.picture = now.picture;
    // toWorld leaves out the scale field, which resizes the pictures but not their spacing.
    s.position = toWorld.Apply(cells_[i]);
    s.rotation = rotation;
    s.scale = now.scale;
    s.tint = tint;
    s.alpha = alpha;
    s.material = material;
    s.shadowOffset = shadowOffset;
    s.sort = {sortingLayer, order};
    s.visible = visible;
    s.still = still;
  }
  synced_ = now;
}

}  // namespace engine
