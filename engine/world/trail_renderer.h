#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/trail.h"
#include "engine/world/world_component.h"

namespace engine {

// A ribbon behind its moving object (missile smoke). Starts empty each time it goes live; lays
// a point at the object's world position every frame.
class TrailRenderer : public WorldComponent {
 public:
  TrailSettings settings;
  int sortingLayer = 0;
  int order = 0;

  // Forgets every laid point.
  void Clear();
  std::size_t pointCount() const;
  DrawHandle handle() const { return handle_; }

 protected:
  void OnAttach(World& world) override;
  void OnDetach(World& world) override;

 private:
  void SyncDraw(World& world) override;
  void OnWorldGone() override { live_ = false; }

  DrawHandle handle_;
  bool live_ = false;
};

}  // namespace engine
