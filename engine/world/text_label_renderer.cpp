/*
 * Keeps one text item in the world's draw list while the component is live, and rewrites it from
 * the public members on each sync.
 */
#include "engine/world/text_label_renderer.h"

#include "engine/scene/scene_object.h"
#include "engine/world/world.h"

namespace engine {

void TextLabelRenderer::OnAttach(World& world) {
  handle_ = world.drawList().Add(TextLabel{});
  live_ = true;
  // Fills the new item at once, so it holds no default label before the next sync.
  SyncDraw(world);
}

void TextLabelRenderer::OnDetach(World& world) {
  if (live_) world.drawList().Remove(handle_);
  live_ = false;
}

void TextLabelRenderer::SyncDraw(World& world) {
  TextLabel& label = world.drawList().text(handle_);
  if (label.text != text) label.text = text;
  label.position = sceneObject()->position() + offset;
  label.height = height;
  label.color = color;
  label.alpha = alpha;
  label.outline = outline;
  label.sort = {sortingLayer, order};
  label.visible = visible;
}

}  // namespace engine
