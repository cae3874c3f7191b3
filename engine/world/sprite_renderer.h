#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/world/world_component.h"

namespace engine {

struct Picture;

// Draws a picture at its object's world transform (position, rotation, scale times `scale`).
//
// Tiling: with `tileArea` set (world units, both above 0) the picture is repeated on a grid of
// `tileSize` cells covering the area, centred on the object: ground and wall runs are one
// component each. The picture is taken from the World's renderer when there is one; without a
// renderer the draw items still follow the object (with no picture).
class SpriteRenderer : public WorldComponent {
 public:
  std::string picturePath;  // resource path, e.g. "Images/Ground/wall_1"
  Color tint = colors::kWhite;
  float alpha = 1.0f;
  Material material = Material::Normal;
  Vector2 shadowOffset{0.12f, -0.12f};
  Vector2 scale{1.0f, 1.0f};  // on top of the object's scale; negative mirrors
  Vector2 offset;             // in the object's space
  int sortingLayer = 0;
  int order = 0;
  bool visible = true;
  Vector2 tileArea;  // zero: one picture
  Vector2 tileSize{1.0f, 1.0f};
  // Never moves or changes (the arena's ground and walls): its pictures are drawn from the
  // renderer's cached still layer (see engine::Sprite::still).
  bool still = false;

  // Changes the picture (a damaged look); takes effect at the next draw.
  void SetPicture(const std::string& path);
  // The resolved picture, or null (none yet, no renderer, or missing).
  const Picture* picture() const { return picture_; }
  // The draw items (one, or one per tile); empty while not live.
  const std::vector<DrawHandle>& handles() const { return handles_; }

 protected:
  void OnAttach(World& world) override;
  void OnDetach(World& world) override;

 private:
  void SyncDraw(World& world) override;
  void OnWorldGone() override {
    handles_.clear();
    synced_.reset();
  }

  // What the draw items were last written from: unchanged (a wall, the ground's thousands of
  // tiles), the items are left as they are.
  struct Synced {
    const Picture* picture;
    Vector2 position;
    float rotation;
    Vector2 scale;
    Color tint;
    float alpha;
    Material material;
    Vector2 shadowOffset;
    int sortingLayer;
    int order;
    bool visible;
    bool still;
    bool operator==(const Synced&) const = default;
  };

  std::vector<DrawHandle> handles_;
  std::optional<Synced> synced_;
  std::vector<Vector2> cells_;  // tile centres in the object's space
  const Picture* picture_ = nullptr;
  std::uint32_t pictureGeneration_ = 0;  // the world's picture generation they were taken at
};

}  // namespace engine
