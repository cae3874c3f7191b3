/*
 * Draws a UI tree through SDL, each element before its children and siblings in child order, so
 * later ones cover earlier ones. PaintUI sets up the first frame; Paint derives an element's own
 * frame from its parent's, draws by element type and then descends. Frames are copied on the way
 * down, so only the clip rectangle, which is renderer state, has to be put back. SDL also keeps
 * blend and colour settings on a texture, so they are set again before each copy.
 */
#include "engine/ui/ui_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/picture.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_graph.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_text_input.h"

namespace engine {

namespace {

// Multiplies the red, green and blue of greyed elements; their opacity is unaffected.
constexpr float kDisabledShade = 0.55f;

// Where an element's frame lies on screen: screen = origin + local * scale.
struct Frame {
  Vector2 origin;
  Vector2 scale{1.0f, 1.0f};
  float alpha = 1.0f;
  bool greyed = false;
  bool clipped = false;
  // In screen pixels, already cut to the clips of the ancestors; meaningful only when clipped is
  // true.
  SDL_Rect clip{};
};

class Painter {
 public:
  explicit Painter(Renderer& renderer) : renderer_(renderer), sdl_(renderer.sdl()) {}

  void PaintChildren(const UIComponent& c, const Frame& frame) {
    for (const auto& child : c.children()) Paint(*child, frame);
  }

  void Paint(const UIElement& e, const Frame& parent) {
    // Returning here skips the whole subtree, so children of a hidden or fully transparent element
    // are not visited.
    if (!e.shown() || e.alpha() <= 0.0f) return;
    Frame f = parent;
    const Vector2 topLeft = e.LocalToParent({0.0f, 0.0f});
    // The offset is in the parent's units, so it takes the parent's scale and not the element's
    // own: with parent origin 100 and scale 2, a left edge at 10 lands at 120.
    f.origin = parent.origin + Vector2{topLeft.x * parent.scale.x, topLeft.y * parent.scale.y};
    f.scale = {parent.scale.x * e.scale().x, parent.scale.y * e.scale().y};
    f.alpha = parent.alpha * e.alpha();
    // Greying is inherited: an enabled child of a disabled parent is still drawn greyed.
    f.greyed = parent.greyed || !e.enabled();
    const SDL_FRect rect{f.origin.x, f.origin.y, e.width() * f.scale.x, e.height() * f.scale.y};

    auto* el = const_cast<UIElement*>(&e);
    switch (e.type()) {
      case UIElementType::Image: {
        const UIImage& img = *el->AsImage();
        DrawPicture(img.picture(), rect, img.color(), f, UILoaderFill::Stretch);
        break;
      }
      case UIElementType::Graph: {
        const UIGraph& g = *el->AsGraph();
        if (g.shape() == UIGraph::Shape::Rect) FillRect(rect, g.color(), f);
        // The hook runs after the rectangle and whatever the shape is. It is handed the opacity
        // but not the greyed state.
        if (g.drawHook()) g.drawHook()(sdl_, rect, f.alpha);
        break;
      }
      case UIElementType::Text:
      case UIElementType::TextInput:
        DrawText(*el->AsText(), rect, f);
        break;
      case UIElementType::Loader: {
        const UILoader& l = *el->AsLoader();
        if (!l.picturePath().empty()) DrawPicture(l.picturePath(), rect, l.color(), f, l.fill());
        // The content is not in a child list, so it is painted from here, in the loader's frame
        // and over any picture.
        if (UIComponent* content = l.component()) Paint(*content, f);
        break;
      }
      case UIElementType::ProgressBar: {
        const UIProgressBar& p = *el->AsProgressBar();
        FillRect(rect, p.backColor(), f);
        SDL_FRect bar = rect;
        // Only the width shrinks, so the bar fills from the left; a fraction of 0 draws no bar.
        bar.w *= p.fraction();
        FillRect(bar, p.barColor(), f);
        break;
      }
      default:
        break;
    }

    if (const UIComponent* c = el->AsComponent()) {
      Frame inner = f;
      const bool clip = c->clipsChildren();
      if (clip) {
        // Edges round outwards so that partly covered pixels stay visible: x 10.4 with width 20.3
        // spans 10 to 31, a width of 21.
        SDL_Rect r{
            static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
            static_cast<int>(std::ceil(rect.x + rect.w)) - static_cast<int>(std::floor(rect.x)),
            static_cast<int>(std::ceil(rect.y + rect.h)) - static_cast<int>(std::floor(rect.y))};
        if (parent.clipped) {
          SDL_Rect both;
          // Nothing of the component is in view. The renderer's clip has not been changed yet, so
          // there is nothing to restore.
          if (!SDL_IntersectRect(&r, &parent.clip, &both)) return;
          r = both;
        }
        inner.clipped = true;
        inner.clip = r;
        SDL_RenderSetClipRect(sdl_, &r);
      }
      PaintChildren(*c, inner);
      // Later siblings need the parent's clip back; a null rectangle turns clipping off.
      if (clip) SDL_RenderSetClipRect(sdl_, parent.clipped ? &parent.clip : nullptr);
    }
  }

 private:
  SDL_Color Modulate(Color c, const Frame& f) const {
    const float shade = f.greyed ? kDisabledShade : 1.0f;
    return {ToByte(c.r * shade), ToByte(c.g * shade), ToByte(c.b * shade), ToByte(c.a * f.alpha)};
  }

  void FillRect(const SDL_FRect& rect, Color color, const Frame& f) {
    if (color.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
    const SDL_Color c = Modulate(color, f);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(sdl_, &rect);
  }

  void DrawPicture(const std::string& path, const SDL_FRect& rect, Color tint, const Frame& f,
                   UILoaderFill fill) {
    if (path.empty()) return;
    const Picture* pic = renderer_.pictures().Get(path);
    if (!pic || !pic->texture) return;
    SDL_FRect dst = rect;
    // The picture's own size in UI pixels: one art unit (SVG user unit, PNG pixel) each.
    const float nw = pic->size.x * kArtUnitsPerWorldUnit * f.scale.x;
    const float nh = pic->size.y * kArtUnitsPerWorldUnit * f.scale.y;
    // A picture without a usable size skips this block, which also avoids dividing by zero, and
    // fills the rectangle.
    if (fill != UILoaderFill::Stretch && nw > 0.0f && nh > 0.0f) {
      float w = nw;
      float h = nh;
      if (fill == UILoaderFill::Scale) {
        // The tighter axis decides: a 100 by 50 picture in a 200 by 200 rectangle gets k = min(2,
        // 4) = 2, so it is drawn 200 by 100.
        const float k = std::min(rect.w / nw, rect.h / nh);
        w = nw * k;
        h = nh * k;
      }
      // With None a larger picture sticks out equally on both sides: width 300 in 200 starts 50 to
      // the left.
      dst = {rect.x + (rect.w - w) * 0.5f, rect.y + (rect.h - h) * 0.5f, w, h};
    }
    const SDL_Color c = Modulate(tint, f);
    SDL_Texture* tex = pic->texture.get();
    if (renderer_.software()) {
      // The software renderer stretches to whole pixels: a copy at that size draws the same.
      const int w = static_cast<int>(dst.w);
      const int h = static_cast<int>(dst.h);
      if (w != pic->pixelWidth || h != pic->pixelHeight) {
        // If no copy is available, the original is stretched to the unrounded size instead.
        if (SDL_Texture* copy = renderer_.scaledCopies().Get(tex, w, h)) {
          tex = copy;
          dst.w = static_cast<float>(w);
          dst.h = static_cast<float>(h);
        }
      }
    }
    // These settings belong to one texture, so they come after the choice between original and
    // copy.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyF(sdl_, tex, nullptr, &dst);
  }

  void DrawText(UIText& t, const SDL_FRect& rect, const Frame& f) {
    const UITextInput* input = t.AsTextInput();
    const bool prompt = input && t.text().empty() && !input->prompt().empty();
    const std::string& text = prompt ? input->prompt() : t.text();
    // Text is requested at its final screen size, from the vertical scale alone: font size 20 at
    // scale 1.5 asks for 30. The minimum is 1.
    const int size = std::max(1, static_cast<int>(std::lround(t.fontSize() * f.scale.y)));
    float x = rect.x;
    const TextTexture* tex =
        text.empty() ? nullptr : renderer_.texts().Get(text, size, t.outline());
    float w = 0.0f;
    // Without a texture the font size stands in for the line height, so the caret of an empty
    // field still has a height and a place.
    float h = static_cast<float>(size);
    if (tex) {
      w = static_cast<float>(tex->width);
      h = static_cast<float>(tex->height);
      if (t.shrink() && w > rect.w && rect.w > 0.0f) {
        // Both sides shrink by the same factor: text 300 by 30 in a width of 200 becomes 200 by
        // 20.
        const float k = rect.w / w;
        w *= k;
        h *= k;
      }
    }
    if (t.align() == UIAlign::Center) x = rect.x + (rect.w - w) * 0.5f;
    if (t.align() == UIAlign::Right) x = rect.x + rect.w - w;
    float y = rect.y + (rect.h - h) * 0.5f;
    if (t.verticalAlign() == UIVerticalAlign::Top) y = rect.y;
    if (t.verticalAlign() == UIVerticalAlign::Bottom) y = rect.y + rect.h - h;
    if (tex) {
      Color color = t.color();
      if (prompt) color.a *= 0.5f;
      const SDL_Color c = Modulate(color, f);
      SDL_Texture* texture = tex->texture.get();
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(texture, c.a);
      const SDL_FRect dst{std::round(x), std::round(y), w, h};
      SDL_RenderCopyF(sdl_, texture, nullptr, &dst);
    }
    if (input && input->focused()) {
      // The caret, placed by its share of the characters (the font is not monospaced, so this is
      // close rather than exact mid-text; at the end it is exact).
      const int length = std::max(1, input->length());
      // With 8 characters, the caret at 4 and a drawn width of 100, this gives 50. A prompt is not
      // typed text, so the caret stays at its start. The minimum length of 1 prevents a division
      // by zero.
      const float at = prompt ? 0.0f : w * static_cast<float>(input->caretPosition()) / length;
      FillRect({std::round(x + at), y, 2.0f, h}, t.color(), f);
    }
  }

  Renderer& renderer_;
  SDL_Renderer* sdl_;
};

}  // namespace

void PaintUI(Renderer& renderer, const UIElement& root) {
  Painter painter(renderer);
  Frame frame;
  // Only a UIRoot brings a content scale; any other element is painted at scale 1 from the
  // screen's corner.
  if (const auto* r = dynamic_cast<const UIRoot*>(&root)) {
    frame.scale = {r->contentScale(), r->contentScale()};
  }
  // Drops any clip set earlier, since the first frame counts as unclipped.
  SDL_RenderSetClipRect(renderer.sdl(), nullptr);
  // A component passed in counts only through its shown flag: its own position, scale, opacity,
  // enabled state and clipping are not applied.
  if (const UIComponent* c = const_cast<UIElement&>(root).AsComponent()) {
    // The root is the screen: its children are drawn in its frame.
    if (root.shown()) painter.PaintChildren(*c, frame);
  } else {
    painter.Paint(root, frame);
  }
}

}  // namespace engine
