#pragma once

#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/vector2.h"
#include "engine/render/camera.h"
#include "game/presentation/i_service.h"

class Contexts;
class GameEntity;
class GameConfig;
namespace engine {
class TweenManager;
namespace ecs {
class Group;
}  // namespace ecs
}  // namespace engine

// An axis-aligned box of the arena outline, in world units.
struct MapBounds {
  engine::Vector2 min;
  engine::Vector2 max;
  engine::Vector2 center() const { return (min + max) * 0.5f; }
};

// The arena camera and the geometry of the loaded arena: where the camera looks, the 1 s glide
// onto the player that starts play, the hit shake, and the spatial questions of the battle
// (inside the arena, on screen, random points, walks out of the arena or the screen, opponents
// near the camera).
//
// The camera is the main camera of the arena view; until the world hands its camera over
// (SetMainCamera) the service drives a camera of its own with the default 20-unit view, so the
// on-screen tests keep their meaning in headless tools and tests.
class CameraService : public IService {
 public:
  // `contexts` and `config` may be null in tests of the geometry alone. `tweens` runs the glide
  // and the shake; null uses engine::TweenManager::Shared().
  CameraService(Contexts* contexts, GameConfig* config, engine::TweenManager* tweens = nullptr);
  ~CameraService() override;
  CameraService(const CameraService&) = delete;
  CameraService& operator=(const CameraService&) = delete;

  // The camera this service drives (not owned; must outlive the service or be replaced).
  // Null goes back to the service's own camera. The look-at point is left as it was.
  void SetMainCamera(engine::Camera* camera);
  engine::Camera& mainCamera() const { return *_mainCamera; }

  // The arena outline's bounds; setting them also sets mapRect.
  const MapBounds& mapBounds() const { return _mapBounds; }
  void setMapBounds(const MapBounds& bounds);

  // Moves the camera to cameraLookAtPosition at once.
  void Follow();
  // Looks at the arena's centre.
  void LookAtCenter();
  // Glides onto `pp` in 1 s of game time, then sets the top-level state PLAYING.
  void TweenFollow(engine::Vector2 pp);
  // The hit shake: a 0.4 s, 1 degree rotation shake with a haptic pulse; a shake already
  // running is neither restarted nor extended.
  void DoShake();

  // Strictly inside the arena's bounding box (a point on the edge is outside).
  bool CheckInMap(engine::Vector2 pos) const;
  // On screen: viewport x in [0.1, 1.1], y in [-0.1, 1.1].
  bool CheckInCamera(engine::Vector2 pos) const;
  // A random point of the arena's bounding box ((0, 0) before an arena was loaded).
  engine::Vector2 Getposition() const;
  // A random point of the screen area widened by one screen and 50 pixels on every side, in
  // world units.
  engine::Vector2 GetPositon2() const;
  // The two points are at least CameraRenderDistance apart.
  bool IsSafeDistance(engine::Vector2 pos1, engine::Vector2 pos2) const;
  // From `origin` along `angle` in steps of 15 units: the first point outside the arena
  // (never `origin` itself).
  engine::Vector2 GetOutMapPosition(engine::Vector2 origin, float angle) const;
  // The same walk, to the first point off screen.
  engine::Vector2 GetOutCameraPosition(engine::Vector2 origin, float angle) const;
  // Opponents within CameraRenderDistance of the look-at point, and the player's nearest
  // opponent wherever it is, become Active true; all others Active false. Active is replaced
  // only when its value changes.
  void UpdateCameraRoundEntities(engine::ecs::Group& group);

  // CameraRenderDistance of the configuration (20 without one).
  float RenderDistance() const;

  // ---- fields ----
  engine::Camera* _mainCamera = nullptr;
  // (min x, min y, max x, max y) in the slots x, y, width, height.
  struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
  } mapRect;
  MapBounds _mapBounds;
  Contexts* contexts = nullptr;
  GameConfig* config = nullptr;
  engine::Vector2 cameraLookAtPosition;
  bool isShake = false;

 private:
  engine::TweenManager& Tweens() const;
  // Applies the current glide position and shake offset to the camera.
  void ApplyShake(float offset);

  engine::Camera ownCamera_;
  engine::TweenManager* tweens_ = nullptr;
  engine::Tween glide_;
  engine::Tween shake_;
  float shakeOffset_ = 0.0f;
  float baseRotation_ = 0.0f;
  std::vector<GameEntity*> buffer_;
};
