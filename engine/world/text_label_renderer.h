#pragma once

#include <string>

#include "engine/core/vector2.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/world/world_component.h"

namespace engine {

// A line of text centred on its object's world position plus `offset` (world units, not
// turned with the object: overhead names stay upright).
class TextLabelRenderer : public WorldComponent {
 public:
  std::string text;
  float height = 0.4f;  // world units
  Color color = colors::kWhite;
  float alpha = 1.0f;
  bool outline = true;
  Vector2 offset;
  int sortingLayer = 0;
  int order = 0;
  bool visible = true;

  void SetText(std::string value) { text = std::move(value); }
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
