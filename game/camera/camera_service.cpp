/*
 * Drives one camera through a look-at point and two tweens, and answers spatial questions from the
 * arena box and the camera's viewport. Follow and the glide move the camera to the look-at point,
 * while the shake touches only its rotation, as an offset on a remembered base. The tween
 * callbacks hold raw pointers to the camera or to this service, so both tweens are stopped before
 * either goes away. Opponents are switched on and off by their distance from the look-at point,
 * not from the camera itself.
 */
#include "game/camera/camera_service.h"

#include "engine/anim/tween_manager.h"
#include "engine/core/platform.h"
#include "engine/core/random.h"
#include "engine/ecs/group.h"
#include "game/battle/entity_service.h"
#include "game/config/game_config.h"
#include "game/entity/contexts.h"
#include "game/shell/game_controler.h"
#include "game/shell/services.h"

namespace {

constexpr float kGlideSeconds = 1.0f;
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeDegrees = 1.0f;
constexpr int kShakeVibrato = 5;
constexpr float kShakeRandomness = 90.0f;
constexpr float kWalkStep = 15.0f;
// A walk gives up after this many steps (a screen or arena this large does not exist); it then
// returns the last probe, which is far outside anything the game draws.
constexpr int kWalkLimit = 100000;

// Angle 0 points along +y. The vector has length 1, so a multiple of kWalkStep is a distance in
// world units.
engine::Vector2 Direction(float angle) {
  return engine::Rotate(engine::Vector2{0.0f, 1.0f}, angle);
}

}  // namespace

CameraService::CameraService(Contexts* contexts_, GameConfig* config_, engine::TweenManager* tweens)
    : contexts(contexts_), config(config_), tweens_(tweens) {
  // Set before anything reads it: _mainCamera is never null from here on, and the methods use it
  // unchecked.
  _mainCamera = &ownCamera_;
  cameraLookAtPosition = _mainCamera->position();
  isShake = false;
}

CameraService::~CameraService() {
  // The shake's callbacks capture this service, so they must not run after it is gone.
  glide_.Stop();
  shake_.Stop();
}

engine::TweenManager& CameraService::Tweens() const {
  return tweens_ != nullptr ? *tweens_ : engine::TweenManager::Shared();
}

void CameraService::SetMainCamera(engine::Camera* camera) {
  // The glide captured the old camera's pointer and would go on moving that camera after the
  // switch.
  glide_.Stop();
  shake_.Stop();
  isShake = false;
  shakeOffset_ = 0.0f;
  engine::Camera* next = camera != nullptr ? camera : &ownCamera_;
  if (next != _mainCamera) {
    // The new camera takes over the old position so the view does not jump. Rotation is not
    // carried over: the new camera's own becomes the base for later shakes.
    next->SetPosition(_mainCamera->position());
  }
  _mainCamera = next;
  baseRotation_ = _mainCamera->rotation();
}

void CameraService::setMapBounds(const MapBounds& bounds) {
  _mapBounds = bounds;
  // The maximum corner goes in as it is, not as a size: bounds from (-10, -5) to (30, 25) give
  // {-10, -5, 30, 25}.
  mapRect = Rect{bounds.min.x, bounds.min.y, bounds.max.x, bounds.max.y};
}

void CameraService::Follow() {
  _mainCamera->SetPosition(cameraLookAtPosition);
}

void CameraService::LookAtCenter() {
  cameraLookAtPosition = _mapBounds.center();
  Follow();
}

void CameraService::TweenFollow(engine::Vector2 pp) {
  isShake = false;
  // The look-at point jumps to the target at once while the camera is still gliding, so distance
  // checks against it already use the destination.
  cameraLookAtPosition = pp;
  glide_.Stop();
  engine::Camera* camera = _mainCamera;
  glide_ = Tweens()
               .Move(camera->position(), pp, kGlideSeconds,
                     [camera](engine::Vector2 p) { camera->SetPosition(p); })
               .SetEase(engine::Ease::InOutSine)
               .OnComplete([] {
                 if (GameControler* controller = GameControler::GetInstance()) {
                   controller->setGameState(GameState::PLAYING);
                 }
               });
}

void CameraService::ApplyShake(float offset) {
  shakeOffset_ = offset;
  // Set from the base each time, not added to the current rotation, so successive offsets do not
  // accumulate.
  _mainCamera->SetRotation(baseRotation_ + offset);
}

void CameraService::DoShake() {
  if (isShake) return;
  isShake = true;
  // Takes out any offset still applied, so the base is the resting rotation: a camera at 10.5 with
  // an offset of 0.5 gives 10.
  baseRotation_ = _mainCamera->rotation() - shakeOffset_;
  shake_ = Tweens()
               .ShakeRotation(kShakeSeconds, kShakeDegrees, kShakeVibrato, kShakeRandomness, true,
                              [this](float offset) { ApplyShake(offset); })
               .OnComplete([this] {
                 // Puts the camera back exactly on its base before another shake is allowed.
                 ApplyShake(0.0f);
                 isShake = false;
               });
  engine::Platform::HapticPulse();
}

bool CameraService::CheckInMap(engine::Vector2 pos) const {
  // Compares with width and height directly because they hold the maximum corner. Before bounds
  // are set all four are 0 and no point passes.
  return mapRect.x < pos.x && pos.x < mapRect.width && mapRect.y < pos.y && pos.y < mapRect.height;
}

bool CameraService::CheckInCamera(engine::Vector2 pos) const {
  engine::Vector2 v = _mainCamera->WorldToViewport(pos);
  return v.x >= 0.1f && v.x <= 1.1f && v.y >= -0.1f && v.y <= 1.1f;
}

engine::Vector2 CameraService::Getposition() const {
  engine::Random& random = engine::Random::Shared();
  float x = random.Range(mapRect.x, mapRect.width);
  float y = random.Range(mapRect.y, mapRect.height);
  return {x, y};
}

engine::Vector2 CameraService::GetPositon2() const {
  engine::Random& random = engine::Random::Shared();
  int w = _mainCamera->screenWidth();
  int h = _mainCamera->screenHeight();
  int x = random.Range(-w - 50, w + 50);
  int y = random.Range(-h - 50, h + 50);
  return _mainCamera->ScreenToWorld(engine::Vector2{static_cast<float>(x), static_cast<float>(y)});
}

float CameraService::RenderDistance() const {
  return config != nullptr ? static_cast<float>(config->CameraRenderDistance) : 20.0f;
}

bool CameraService::IsSafeDistance(engine::Vector2 pos1, engine::Vector2 pos2) const {
  return engine::Vector2::Distance(pos1, pos2) >= RenderDistance();
}

engine::Vector2 CameraService::GetOutMapPosition(engine::Vector2 origin, float angle) const {
  engine::Vector2 dir = Direction(angle);
  engine::Vector2 probe = origin;
  for (int i = 1; i <= kWalkLimit; ++i) {
    // Each probe is computed from the origin, so rounding does not build up over a long walk. The
    // result can overshoot the edge by up to one step: from (0, 0) at angle 0 with the top edge at
    // 40, the probes are 15, 30 and 45, and (0, 45) is returned.
    probe = origin + dir * (kWalkStep * static_cast<float>(i));
    if (!CheckInMap(probe)) break;
  }
  return probe;
}

engine::Vector2 CameraService::GetOutCameraPosition(engine::Vector2 origin, float angle) const {
  engine::Vector2 dir = Direction(angle);
  engine::Vector2 probe = origin;
  for (int i = 1; i <= kWalkLimit; ++i) {
    probe = origin + dir * (kWalkStep * static_cast<float>(i));
    // The limits are those of CheckInCamera, whose margins differ from the exact screen edge.
    if (!CheckInCamera(probe)) break;
  }
  return probe;
}

void CameraService::UpdateCameraRoundEntities(engine::ecs::Group& group) {
  GameEntity* nearest = nullptr;
  if (contexts != nullptr && contexts->meta.hasServices()) {
    Services* services = contexts->meta.services()->instance;
    if (services != nullptr && services->entityService != nullptr) {
      nearest = services->entityService->playerNearestAI;
    }
  }
  float range = RenderDistance();
  // Replacing Active changes no membership of this group (AI), but listeners may react: walk a
  // snapshot.
  group.GetEntities(buffer_);
  for (GameEntity* e : buffer_) {
    // The nearest opponent is wanted whatever its distance, even without a Position; any other
    // entity needs a Position within range.
    bool wanted = e == nearest;
    if (e->hasPosition() &&
        engine::Vector2::Distance(e->position()->value, cameraLookAtPosition) <= range) {
      wanted = true;
    }
    bool current = e->hasActive() && e->active()->value;
    // The second test gives an entity that has no Active yet an explicit false. Otherwise an
    // unchanged value is left alone, so listeners are not woken every call.
    if (wanted != current || !e->hasActive()) e->ReplaceActive(wanted);
  }
}
