#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_cache.h"
#include "engine/render/scaled_copy_cache.h"
#include "engine/render/turned_copy_cache.h"
#include "engine/render/sdl_handles.h"
#include "engine/render/static_layer_cache.h"
#include "engine/render/text_cache.h"

namespace engine {

struct RendererOptions {
  PictureResolver resolver;        // where pictures come from; none: every picture is missing
  std::filesystem::path fontFile;  // the TrueType font of text labels; empty: no text
  // Resolution SVG art is rasterised at; 0 picks the screen's pixels per unit at a 20-unit view.
  float pixelsPerUnit = 0.0f;
};

// What the last Draw call drew.
struct DrawStats {
  int sprites = 0;
  int texts = 0;
  int particles = 0;
  int trailSegments = 0;
  int culled = 0;  // sprites wholly off screen
  int stillChunks = 0;  // chunks of still sprites copied (software renderer; see StaticLayerCache)
};

// Draws a DrawList through an SDL_Renderer. One class serves both targets: a window (SDL's
// hardware or software renderer) and, for headless runs, SDL's software renderer on an offscreen
// RGBA surface, which needs no SDL_Init and no display. Both run the same drawing code, so a
// headless screenshot shows what the window shows.
class Renderer {
 public:
  // An offscreen frame of width x height pixels.
  static std::unique_ptr<Renderer> CreateHeadless(int width, int height, RendererOptions options);
  // A window; initialises SDL's video subsystem if needed. Raises engine::Error when no window
  // can be made (no display).
  static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height,
                                                  RendererOptions options);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool headless() const { return window_ == nullptr; }
  // The drawable size in pixels (a window may be resized by the user).
  int width() const;
  int height() const;
  SDL_Renderer* sdl() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  // SDL's software renderer (headless, or a window without a working GPU driver).
  bool software() const { return software_; }
  // SDL's name of the renderer in use ("software", "opengl", ...).
  const std::string& rendererName() const { return rendererName_; }

  PictureCache& pictures() { return *pictures_; }
  TextCache& texts() { return *texts_; }
  // Software renderer: pictures kept at the sizes they are stretched to (see ScaledCopyCache).
  ScaledCopyCache& scaledCopies() { return *scaledCopies_; }
  // Software renderer: large turned pictures kept turned (see TurnedCopyCache).
  TurnedCopyCache& turnedCopies() { return *turnedCopies_; }

  void Clear(Color background);
  // Draws every visible item of `list` in sorted order as seen by `camera`, whose screen size
  // should be this renderer's width() x height() (update it when a window is resized).
  // On the software renderer, right after a Clear, the still sprites that sort below every
  // other item (the arena's ground and walls) come from the static layer cache when the view is
  // not turned; other still sprites, and all of them otherwise, are drawn one by one.
  void Draw(const DrawList& list, const Camera& camera);
  // Shows the frame in the window; headless frames are complete without it.
  void Present();

  // The current frame as an RGBA32 surface (null on failure).
  SurfacePtr Capture() const;
  // Writes the current frame to a PNG file; false (and a log line) on failure.
  bool SaveScreenshot(const std::filesystem::path& file) const;

  const DrawStats& stats() const { return stats_; }

 private:
  friend class StaticLayerCache;

  Renderer(SDL_Window* window, SDL_Surface* target, SDL_Renderer* renderer,
           RendererOptions options);
  // Points drawing at `texture` (null: the frame); turned pictures come back to it.
  void BeginTarget(SDL_Texture* texture);
  // The sort key of the first item of order_ that is not a still sprite (the largest key when
  // there is none) into `cut`; whether some still sprite sorts below it.
  bool StillCut(const DrawList& list, SortKey& cut) const;

  void DrawSprite(const Sprite& s, const Camera& camera);
  void DrawText(const TextLabel& t, const Camera& camera);
  void DrawParticles(const ParticleItem& p, const Camera& camera);
  void DrawTrail(const TrailItem& t, const Camera& camera);
  // Draws a turned or mirrored quad: straight through SDL_RenderGeometry on a GPU; on the
  // software renderer the picture is first copied turned into the scratch texture (a plain
  // copy there, which SDL does in place) and that is blended onto the frame, because SDL's
  // software geometry blends through a new surface per triangle.
  void DrawQuad(SDL_Texture* texture, const SDL_Vertex (&quad)[4], SDL_Color col);
  struct ScratchArea {
    bool empty = true;  // wholly off the frame: nothing to draw
    int slot = 0;       // which scratch texture
    SDL_Rect local{};   // in the scratch texture
    SDL_Rect frame{};   // on the frame
  };
  // Software only: points drawing at the cleared part of a scratch texture that the vertices'
  // bounds (clipped to the frame) need, the one kept for tint `col`; false when no scratch
  // texture can be used.
  bool BeginScratch(const SDL_Vertex* vertices, int count, SDL_Color col, ScratchArea& area);
  // Points drawing back at the target and blends the area onto it, tinted by `col`.
  void EndScratch(const ScratchArea& area, SDL_Color col);

  SDL_Window* window_ = nullptr;
  SDL_Surface* target_ = nullptr;  // headless only
  SDL_Renderer* renderer_ = nullptr;
  bool ownsVideo_ = false;
  bool software_ = false;
  std::string rendererName_;
  // Software only: where turned pictures are copied first. One per kind of tint (none, colour
  // only, alpha only, both): SDL rebuilds a surface's blit mapping, and allocates, whenever the
  // kind of tint it is copied with changes, so each scratch texture keeps one kind.
  struct Scratch {
    TexturePtr texture;
    int width = 0;
    int height = 0;
  };
  Scratch scratch_[4];
  SDL_Texture* drawTarget_ = nullptr;  // null: the frame
  std::unique_ptr<StaticLayerCache> still_;  // software only
  bool cleared_ = false;  // Clear was the last thing drawn
  Color clearColor_{};
  std::unique_ptr<PictureCache> pictures_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<ScaledCopyCache> scaledCopies_;
  std::unique_ptr<TurnedCopyCache> turnedCopies_;
  std::vector<std::uint32_t> turnBuffer_;  // software only: the straight frame while turning it
  TexturePtr dot_;  // soft round particle
  DrawStats stats_;
  std::vector<DrawHandle> order_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
