#pragma once

namespace engine {

class Renderer;
class UIElement;

// Draws `root` and everything shown inside it with the renderer's SDL renderer, picture cache
// and text cache, in screen pixels. Disabled elements are drawn darkened.
void PaintUI(Renderer& renderer, const UIElement& root);

}  // namespace engine
