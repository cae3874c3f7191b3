#include "engine/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/render/frame_turn.h"
#include "engine/render/gl_probe.h"
#include "engine/render/picture.h"

namespace engine {

namespace {

constexpr int kDotSize = 32;

// A white disc whose alpha falls off toward the rim: the one picture every particle uses.
SurfacePtr MakeDot() {
  SurfacePtr dot(
      SDL_CreateRGBSurfaceWithFormat(0, kDotSize, kDotSize, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!dot) return dot;
  const float r = kDotSize * 0.5f;
  for (int y = 0; y < kDotSize; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dot->pixels) + y * dot->pitch);
    for (int x = 0; x < kDotSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - r) / r;
      const float dy = (static_cast<float>(y) + 0.5f - r) / r;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      const Uint32 alpha = static_cast<Uint32>(std::pow(a, 0.6f) * 255.0f);
      row[x] = (alpha << 24) | 0x00FFFFFFu;
    }
  }
  return dot;
}

SDL_Color ToSdl(Color c, float alpha) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alpha)};
}

void ApplyColor(SDL_Texture* texture, Color c, float alpha) {
  const SDL_Color m = ToSdl(c, alpha);
  SDL_SetTextureColorMod(texture, m.r, m.g, m.b);
  SDL_SetTextureAlphaMod(texture, m.a);
}

}  // namespace

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height, RendererOptions options) {
  if (width <= 0 || height <= 0) throw Error("Headless frame size must be above 0");
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) throw Error(std::string("Cannot create the offscreen frame: ") + SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  if (!renderer) {
    SDL_FreeSurface(target);
    throw Error(std::string("Cannot create the software renderer: ") + SDL_GetError());
  }
  return std::unique_ptr<Renderer>(new Renderer(nullptr, target, renderer, std::move(options)));
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height,
                                                   RendererOptions options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw Error(std::string("Cannot start SDL video: ") + SDL_GetError(),
                "run headless when there is no display");
  }
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw Error(std::string("Cannot open a window: ") + SDL_GetError(),
                "run headless when there is no display");
  }
  // A software renderer draws into the window's surface, which SDL would otherwise show through
  // an OpenGL texture of its own: on machines without a GPU driver that is a second software
  // rasterizer, and it doubled the frame time. The window system's own image transfer is used
  // instead (SDL_FRAMEBUFFER_ACCELERATION in the environment still decides when set).
  auto useDirectFramebuffer = [] {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  };
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver != nullptr && SDL_strcasecmp(driver, "software") == 0) useDirectFramebuffer();
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    useDirectFramebuffer();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw Error(std::string("Cannot create a renderer: ") + SDL_GetError());
  }
  // OpenGL rasterised on the processor: its emulated vsync halved the frame rate (30 frames per
  // second under a virtual X server), so the game's own pacing holds the rate instead.
  std::string accelerated = " (accelerated, vsync)";
  if (const std::string cpu = SoftwareOpenGLName(renderer); !cpu.empty()) {
    SDL_RenderSetVSync(renderer, 0);
    accelerated = " (accelerated on the processor by " + cpu + ": vsync off)";
  }
  auto result =
      std::unique_ptr<Renderer>(new Renderer(window, nullptr, renderer, std::move(options)));
  result->ownsVideo_ = true;
  Log::Info("Renderer: " + result->rendererName_ +
            (!result->software_ ? accelerated
             : driver != nullptr && SDL_strcasecmp(driver, "software") == 0
                 ? " (software, as SDL_RENDER_DRIVER asks)"
                 : " (software: no accelerated renderer could be made)"));
  return result;
}

Renderer::Renderer(SDL_Window* window, SDL_Surface* target, SDL_Renderer* renderer,
                   RendererOptions options)
    : window_(window), target_(target), renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || target_ != nullptr;
    rendererName_ = info.name != nullptr ? info.name : "unknown";
  }
  float ppu = options.pixelsPerUnit;
  if (ppu <= 0.0f) ppu = std::max(16.0f, static_cast<float>(height()) / 20.0f);
  PictureResolver resolver = options.resolver
                                 ? std::move(options.resolver)
                                 : PictureResolver([](std::string_view, std::string_view) {
                                     return std::optional<std::filesystem::path>();
                                   });
  pictures_ = std::make_unique<PictureCache>(renderer_, std::move(resolver), ppu);
  texts_ = std::make_unique<TextCache>(renderer_, options.fontFile);
  if (software_) still_ = std::make_unique<StaticLayerCache>(*this);
  scaledCopies_ = std::make_unique<ScaledCopyCache>(renderer_);
  turnedCopies_ = std::make_unique<TurnedCopyCache>(renderer_);
  if (SurfacePtr dot = MakeDot()) {
    dot_.reset(SDL_CreateTextureFromSurface(renderer_, dot.get()));
    if (dot_) SDL_SetTextureBlendMode(dot_.get(), SDL_BLENDMODE_BLEND);
  }
}

Renderer::~Renderer() {
  // Textures belong to the SDL renderer: drop them first.
  for (Scratch& s : scratch_) s.texture.reset();
  still_.reset();
  scaledCopies_.reset();
  turnedCopies_.reset();
  dot_.reset();
  texts_.reset();
  pictures_.reset();
  SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Renderer::width() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Renderer::height() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void Renderer::Clear(Color background) {
  SDL_SetRenderDrawColor(renderer_, ToByte(background.r), ToByte(background.g),
                         ToByte(background.b), ToByte(background.a));
  SDL_RenderClear(renderer_);
  cleared_ = true;
  clearColor_ = background;
}

void Renderer::BeginTarget(SDL_Texture* texture) {
  drawTarget_ = texture;
  SDL_SetRenderTarget(renderer_, texture);
}

bool Renderer::StillCut(const DrawList& list, SortKey& cut) const {
  cut = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
  std::size_t first = 0;  // the first item that is not a still sprite
  for (; first < order_.size(); ++first) {
    const DrawHandle h = order_[first];
    if (h.kind == DrawKind::Sprite && list.sprite(h).still) continue;
    switch (h.kind) {
      case DrawKind::Sprite:
        cut = list.sprite(h).sort;
        break;
      case DrawKind::Text:
        cut = list.text(h).sort;
        break;
      case DrawKind::Particles:
        cut = list.particles(h).sort;
        break;
      case DrawKind::Trail:
        cut = list.trail(h).sort;
        break;
    }
    break;
  }
  // Still sprites of the cut's own layer and order are left to be drawn one by one.
  for (std::size_t i = 0; i < first; ++i) {
    if (StaticLayerCache::Holds(list.sprite(order_[i]), cut)) return true;
  }
  return false;
}

void Renderer::Draw(const DrawList& list, const Camera& camera) {
  // A view turned by a little (the hit shake) on the software renderer: drawn straight, through
  // the fast copies and the cached ground, then the frame's pixels turned once; drawn turned,
  // every picture (the whole ground) would go through SDL's slow triangle fill.
  constexpr float kTurnFrameUpTo = 5.0f;  // degrees; beyond, the uncovered corners would show
  if (software_ && drawTarget_ == nullptr && camera.rotation() != 0.0f &&
      std::fabs(camera.rotation()) <= kTurnFrameUpTo) {
    SDL_Surface* frame = target_ != nullptr ? target_ : SDL_GetWindowSurface(window_);
    if (frame != nullptr && frame->format->BytesPerPixel == 4) {
      Camera straight = camera;
      straight.SetRotation(0.0f);
      Draw(list, straight);
      SDL_RenderFlush(renderer_);
      TurnSurfacePixels(frame, camera.rotation(), turnBuffer_);
      return;
    }
  }
  stats_ = {};
  // The world rectangle holding the whole (possibly turned) screen.
  const float sw = static_cast<float>(camera.screenWidth());
  const float sh = static_cast<float>(camera.screenHeight());
  const Vector2 corners[4] = {camera.PixelToWorld({0.0f, 0.0f}), camera.PixelToWorld({sw, 0.0f}),
                              camera.PixelToWorld({0.0f, sh}), camera.PixelToWorld({sw, sh})};
  Vector2 lo = corners[0];
  Vector2 hi = corners[0];
  for (const Vector2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  stats_.culled = static_cast<int>(list.SortedItems(order_, lo, hi));
  bool cached = false;
  SortKey cut;
  if (still_) {
    const bool below = StillCut(list, cut);
    still_->Update(list, camera, clearColor_, cut);
    cached = cleared_ && below && camera.rotation() == 0.0f && still_->Draw(camera);
    if (cached) stats_.stillChunks = still_->copiedLastDraw();
  }
  cleared_ = false;
  for (const DrawHandle& h : order_) {
    switch (h.kind) {
      case DrawKind::Sprite:
        if (cached && StaticLayerCache::Holds(list.sprite(h), cut)) {
          ++stats_.sprites;  // shown through its chunk
          break;
        }
        DrawSprite(list.sprite(h), camera);
        break;
      case DrawKind::Text:
        DrawText(list.text(h), camera);
        break;
      case DrawKind::Particles:
        DrawParticles(list.particles(h), camera);
        break;
      case DrawKind::Trail:
        DrawTrail(list.trail(h), camera);
        break;
    }
  }
}

void Renderer::DrawSprite(const Sprite& s, const Camera& camera) {
  if (!s.picture || !s.picture->texture || s.alpha <= 0.0f) return;
  const Picture& pic = *s.picture;
  const float ppu = camera.pixelsPerUnit();
  const float w = pic.size.x * std::fabs(s.scale.x) * ppu;
  const float h = pic.size.y * std::fabs(s.scale.y) * ppu;
  if (w < 0.5f || h < 0.5f) return;
  Vector2 position = s.position;
  if (s.material == Material::Shadow) position += s.shadowOffset;
  const Vector2 at = camera.WorldToPixel(position);
  // Cull by the circle around the pivot that holds the whole picture.
  const float reach = std::sqrt(w * w + h * h);
  if (at.x + reach < 0.0f || at.y + reach < 0.0f ||
      at.x - reach > static_cast<float>(camera.screenWidth()) ||
      at.y - reach > static_cast<float>(camera.screenHeight())) {
    ++stats_.culled;
    return;
  }
  Vector2 pivot = s.pivot.value_or(pic.pivot);
  int flip = SDL_FLIP_NONE;
  if (s.scale.x < 0.0f) {
    flip |= SDL_FLIP_HORIZONTAL;
    pivot.x = 1.0f - pivot.x;
  }
  if (s.scale.y < 0.0f) {
    flip |= SDL_FLIP_VERTICAL;
    pivot.y = 1.0f - pivot.y;
  }
  // The pivot in the picture's pixels, measured from its top left (SDL's frame).
  const SDL_FPoint centre{pivot.x * w, (1.0f - pivot.y) * h};
  SDL_FRect dst{at.x - centre.x, at.y - centre.y, w, h};
  const float turn = s.rotation - camera.rotation();
  if (turn == 0.0f) {
    // Unturned pictures (ground tiles, walls) land on whole pixels, edge to edge, so that
    // neighbouring tiles leave no seam between them.
    const float left = std::round(dst.x);
    const float top = std::round(dst.y);
    const float pw = static_cast<float>(pic.pixelWidth);
    const float ph = static_cast<float>(pic.pixelHeight);
    if (!pic.opaque && std::fabs(dst.w - pw) < 1.0f && std::fabs(dst.h - ph) < 1.0f) {
      // Drawn at its own pixel size (a plain blend, where a copy stretched by a pixel makes
      // SDL's software renderer scale through a new surface); no neighbour to meet edge to edge.
      dst = {left, top, pw, ph};
    } else {
      dst = {left, top, std::round(dst.x + dst.w) - left, std::round(dst.y + dst.h) - top};
    }
  }
  SDL_Texture* texture = pic.texture.get();
  const SDL_Color col = s.material == Material::Shadow
                            ? ToSdl({0.02f, 0.02f, 0.06f, s.tint.a}, s.alpha * s.shadowOpacity)
                            : ToSdl(s.tint, s.alpha);
  SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(texture, col.a);
  // Opaque pictures at full opacity (ground tiles, most walls) are copied without blending:
  // the same pixels, several times faster in the software renderer.
  const bool copy = pic.opaque && s.material == Material::Normal && s.tint.a * s.alpha >= 1.0f;
  SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // SDL turns clockwise on screen; game angles (and the view's own turn) are counter-clockwise.
  if (turn == 0.0f && flip == SDL_FLIP_NONE) {
    const int dw = static_cast<int>(dst.w);
    const int dh = static_cast<int>(dst.h);
    if (software_ && (dw != pic.pixelWidth || dh != pic.pixelHeight)) {
      // Stretched (a health strip, the sticks' rings): SDL's software renderer stretches a
      // tinted picture through new surfaces on every copy. Kept stretched once at this size
      // (by the same stretch) and copied 1:1 from then on.
      if (SDL_Texture* stretched = scaledCopies_->Get(texture, dw, dh)) {
        texture = stretched;
        SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(texture, col.a);
        SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      }
    }
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  } else {
    // A textured quad turned about the pivot. SDL's software renderer rasterises this directly,
    // where a rotated copy would first rotate the whole picture into a scratch surface.
    const float rad = turn * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad);
    const float sn = std::sin(rad);
    const float u0 = (flip & SDL_FLIP_HORIZONTAL) ? 1.0f : 0.0f;
    const float v0 = (flip & SDL_FLIP_VERTICAL) ? 1.0f : 0.0f;
    // Corners relative to the pivot, in pixels with y down; screen turn is counter-clockwise.
    const float xs[4] = {-centre.x, w - centre.x, w - centre.x, -centre.x};
    const float ys[4] = {-centre.y, -centre.y, h - centre.y, h - centre.y};
    const float us[4] = {u0, 1.0f - u0, 1.0f - u0, u0};
    const float vs[4] = {v0, v0, 1.0f - v0, 1.0f - v0};
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
      quad[i].position = {at.x + xs[i] * c + ys[i] * sn, at.y - xs[i] * sn + ys[i] * c};
      quad[i].color = col;
      quad[i].tex_coord = {us[i], vs[i]};
    }
    DrawQuad(texture, quad, col);
  }
  ++stats_.sprites;
}

void Renderer::DrawQuad(SDL_Texture* texture, const SDL_Vertex (&quad)[4], SDL_Color col) {
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  if (software_ && turnedCopies_->Draw(texture, quad, col)) return;
  ScratchArea area;
  if (!software_ || !BeginScratch(quad, 4, col, area)) {
    SDL_RenderGeometry(renderer_, texture, quad, 4, kQuad, 6);
    return;
  }
  SDL_Vertex local[4];
  for (int i = 0; i < 4; ++i) {
    local[i] = quad[i];
    local[i].position.x -= static_cast<float>(area.frame.x);
    local[i].position.y -= static_cast<float>(area.frame.y);
    local[i].color = {255, 255, 255, 255};
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, texture, local, 4, kQuad, 6);
  EndScratch(area, col);
}

bool Renderer::BeginScratch(const SDL_Vertex* vertices, int count, SDL_Color col,
                            ScratchArea& area) {
  // The pixels the vertices cover, clipped to the frame.
  float x0 = vertices[0].position.x;
  float y0 = vertices[0].position.y;
  float x1 = x0;
  float y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y);
    x1 = std::max(x1, vertices[i].position.x);
    y1 = std::max(y1, vertices[i].position.y);
  }
  int frameW = 0;
  int frameH = 0;
  if (drawTarget_ != nullptr) {
    SDL_QueryTexture(drawTarget_, nullptr, nullptr, &frameW, &frameH);
  } else {
    SDL_GetRendererOutputSize(renderer_, &frameW, &frameH);
  }
  if (x1 <= 0.0f || y1 <= 0.0f || x0 >= static_cast<float>(frameW) ||
      y0 >= static_cast<float>(frameH)) {
    area.empty = true;
    return true;  // nothing of it shows
  }
  // The whole bounds, not clipped to the frame: SDL's software geometry also goes through a
  // surface of its own for a triangle it must clip. The copy onto the frame clips instead.
  const int left = static_cast<int>(std::floor(x0));
  const int top = static_cast<int>(std::floor(y0));
  const int w = static_cast<int>(std::ceil(x1)) - left;
  const int h = static_cast<int>(std::ceil(y1)) - top;
  constexpr int kLargest = 2048;
  if (w > kLargest || h > kLargest) return false;
  const int slot = ((col.r & col.g & col.b) != 255 ? 1 : 0) | (col.a != 255 ? 2 : 0);
  Scratch& scratch = scratch_[slot];
  if (w > scratch.width || h > scratch.height) {
    // Grows to the largest area seen, then stays.
    scratch.width = std::max(scratch.width, std::max(w, 256));
    scratch.height = std::max(scratch.height, std::max(h, 256));
    scratch.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, scratch.width,
                                            scratch.height));
    if (!scratch.texture) {
      scratch.width = 0;
      scratch.height = 0;
    }
  }
  if (!scratch.texture || SDL_SetRenderTarget(renderer_, scratch.texture.get()) != 0) return false;
  area.empty = false;
  area.slot = slot;
  area.local = {0, 0, w, h};
  area.frame = {left, top, w, h};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderFillRect(renderer_, &area.local);
  return true;
}

void Renderer::EndScratch(const ScratchArea& area, SDL_Color col) {
  if (area.empty) return;
  SDL_SetRenderTarget(renderer_, drawTarget_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_Texture* scratch = scratch_[area.slot].texture.get();
  SDL_SetTextureColorMod(scratch, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(scratch, col.a);
  // Blended even for an opaque picture: turned, it has clear corners around it.
  SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_, scratch, &area.local, &area.frame);
}

void Renderer::DrawText(const TextLabel& t, const Camera& camera) {
  if (t.text.empty() || t.alpha <= 0.0f) return;
  const int pixelSize = static_cast<int>(std::lround(t.height * camera.pixelsPerUnit()));
  const TextTexture* tex = texts_->Get(t.text, pixelSize, t.outline);
  if (!tex) return;
  const Vector2 at = camera.WorldToPixel(t.position);
  const SDL_FRect dst{std::round(at.x - static_cast<float>(tex->width) * 0.5f),
                      std::round(at.y - static_cast<float>(tex->height) * 0.5f),
                      static_cast<float>(tex->width), static_cast<float>(tex->height)};
  ApplyColor(tex->texture.get(), t.color, t.alpha);
  SDL_RenderCopyF(renderer_, tex->texture.get(), nullptr, &dst);
  ++stats_.texts;
}

void Renderer::DrawParticles(const ParticleItem& item, const Camera& camera) {
  if (!dot_) return;
  // The whole burst in one textured geometry call: a quad of the dot per live particle, its
  // colour in the vertices. Triangles are blended in order, as the copies one by one were.
  const float ppu = camera.pixelsPerUnit();
  const float fw = static_cast<float>(camera.screenWidth());
  const float fh = static_cast<float>(camera.screenHeight());
  vertices_.clear();
  indices_.clear();
  for (const Particle& p : item.burst.particles()) {
    if (p.lifetime <= 0.0f) continue;
    const float size = item.burst.SizeOf(p) * ppu;
    if (size < 0.5f) continue;
    const Vector2 at = camera.WorldToPixel(p.position);
    const float half = size * 0.5f;
    ++stats_.particles;
    if (at.x + half <= 0.0f || at.y + half <= 0.0f || at.x - half >= fw || at.y - half >= fh) {
      continue;  // counted as drawn, as a copy clipped away was
    }
    // Clipped to the frame here, texture coordinates with it: SDL's software geometry makes a
    // surface of its own for every triangle that crosses the frame's edge.
    const float x0 = std::max(at.x - half, 0.0f);
    const float y0 = std::max(at.y - half, 0.0f);
    const float x1 = std::min(at.x + half, fw);
    const float y1 = std::min(at.y + half, fh);
    // (Clamped: SDL refuses the whole call for a coordinate a rounding past 1.)
    const auto unit = [](float t) { return std::clamp(t, 0.0f, 1.0f); };
    const float u0 = unit((x0 - (at.x - half)) / size);
    const float v0 = unit((y0 - (at.y - half)) / size);
    const float u1 = unit((x1 - (at.x - half)) / size);
    const float v1 = unit((y1 - (at.y - half)) / size);
    const SDL_Color col = ToSdl(item.burst.ColorOf(p), 1.0f);
    const int k = static_cast<int>(vertices_.size());
    vertices_.push_back({{x0, y0}, col, {u0, v0}});
    vertices_.push_back({{x1, y0}, col, {u1, v0}});
    vertices_.push_back({{x1, y1}, col, {u1, v1}});
    vertices_.push_back({{x0, y1}, col, {u0, v1}});
    indices_.insert(indices_.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
  }
  if (indices_.empty()) return;
  SDL_SetTextureColorMod(dot_.get(), 255, 255, 255);
  SDL_SetTextureAlphaMod(dot_.get(), 255);
  SDL_RenderGeometry(renderer_, dot_.get(), vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
}

void Renderer::DrawTrail(const TrailItem& item, const Camera& camera) {
  const auto& points = item.trail.points();
  if (points.size() < 2) return;
  const TrailSettings& set = item.trail.settings();
  const float ppu = camera.pixelsPerUnit();
  vertices_.clear();
  indices_.clear();
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Direction along the ribbon at this point, in pixels.
    const Vector2 a = camera.WorldToPixel(points[i == 0 ? 0 : i - 1].position);
    const Vector2 b = camera.WorldToPixel(points[i == n - 1 ? n - 1 : i + 1].position);
    const Vector2 dir = (b - a).Normalized();
    const float along = static_cast<float>(i) / static_cast<float>(n - 1);  // 0 oldest, 1 newest
    const float half = 0.5f * set.width * ppu * along;
    const Vector2 side{-dir.y * half, dir.x * half};
    const Vector2 c = camera.WorldToPixel(points[i].position);
    const float fade = item.trail.FadeOf(points[i]);
    const SDL_Color col{ToByte(set.color.r), ToByte(set.color.g), ToByte(set.color.b),
                        ToByte(set.color.a * fade)};
    vertices_.push_back({{c.x + side.x, c.y + side.y}, col, {0.0f, 0.0f}});
    vertices_.push_back({{c.x - side.x, c.y - side.y}, col, {0.0f, 0.0f}});
    if (i > 0) {
      const int k = static_cast<int>(2 * i);
      indices_.insert(indices_.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
      ++stats_.trailSegments;
    }
  }
  const int vertexCount = static_cast<int>(vertices_.size());
  const int indexCount = static_cast<int>(indices_.size());
  ScratchArea area;
  if (software_ && BeginScratch(vertices_.data(), vertexCount, {255, 255, 255, 255}, area)) {
    // SDL's software renderer blends each triangle through a surface of its own: the ribbon is
    // laid unblended (its colours and alpha as they are) into the scratch texture and blended
    // onto the frame in one copy.
    if (area.empty) return;
    for (SDL_Vertex& v : vertices_) {
      v.position.x -= static_cast<float>(area.frame.x);
      v.position.y -= static_cast<float>(area.frame.y);
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), vertexCount, indices_.data(),
                       indexCount);
    EndScratch(area, {255, 255, 255, 255});
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), vertexCount, indices_.data(),
                     indexCount);
}

void Renderer::Present() {
  SDL_RenderPresent(renderer_);
}

SurfacePtr Renderer::Capture() const {
  const int w = width();
  const int h = height();
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!shot) return shot;
  SDL_RenderFlush(renderer_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) !=
      0) {
    Log::Warning(std::string("Screenshot: cannot read the frame (") + SDL_GetError() + ")");
    return nullptr;
  }
  return shot;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) const {
  SurfacePtr shot = Capture();
  if (!shot) return false;
  if (IMG_SavePNG(shot.get(), file.string().c_str()) != 0) {
    Log::Warning("Screenshot: cannot write '" + file.string() + "' (" + IMG_GetError() + ")");
    return false;
  }
  return true;
}

}  // namespace engine
