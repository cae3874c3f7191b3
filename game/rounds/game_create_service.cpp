/*
 * Carries an arena change from the check for a reusable arena to the start of its objects.
 * CheckMap and RequestMap communicate with the state machine through the profile's state, so each
 * call decides which step the next frame runs. A new arena is built beside the old one and takes
 * over only after passing every check. The path, template, object and logic pointer describe the
 * same arena and change together in RequestMap.
 */
#include "game/rounds/game_create_service.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider_2d.h"
#include "engine/world/template.h"
#include "engine/world/walkable_grid_source.h"
#include "engine/world/world.h"
#include "game/camera/camera_service.h"
#include "game/profile/user_data.h"
#include "game/rounds/i_map_logic.h"
#include "game/rounds/rounds_registration.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_controler.h"
#include "game/shell/services.h"

namespace {

// The arena's outline: the first closed edge chain of the tree, inactive parts included.
engine::Collider2D* FindOutline(engine::SceneObject& object) {
  // The object's own behaviours come before its children, and children are searched depth first,
  // so an outline higher up a branch wins over one below it.
  for (std::size_t i = 0; i < object.behaviourCount(); ++i) {
    auto* collider = dynamic_cast<engine::Collider2D*>(object.behaviour(i));
    if (collider != nullptr && collider->shape() == engine::ColliderShape::EdgeChain &&
        collider->points.size() >= 3) {
      return collider;
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    if (engine::Collider2D* found = FindOutline(*object.child(i))) return found;
  }
  return nullptr;
}

engine::WalkableGridSource* FindGrid(engine::SceneObject& object) {
  if (auto* own = object.GetBehaviour<engine::WalkableGridSource>()) return own;
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    if (engine::WalkableGridSource* found = FindGrid(*object.child(i))) return found;
  }
  return nullptr;
}

// World bounds of the outline's points (valid whether or not the collider is live yet).
engine::Bounds OutlineBounds(const engine::Collider2D& outline) {
  const engine::SceneObject& object = *outline.sceneObject();
  // Starts inside out, so the first point sets all four sides. Points (2, 5) and (-1, 3) give min
  // (-1, 3) and max (2, 5).
  engine::Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                   {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  for (engine::Vector2 local : outline.points) {
    engine::Vector2 p = object.TransformPoint(local);
    b.min.x = std::min(b.min.x, p.x);
    b.min.y = std::min(b.min.y, p.y);
    b.max.x = std::max(b.max.x, p.x);
    b.max.y = std::max(b.max.y, p.y);
  }
  return b;
}

bool Finite(engine::Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// Why an instantiated arena cannot be played, or empty when it can.
std::string CheckArena(engine::SceneObject& arena, engine::Bounds& outlineBounds) {
  engine::Collider2D* outline = FindOutline(arena);
  if (outline == nullptr) return "it has no closed edge-chain outline";
  outlineBounds = OutlineBounds(*outline);
  // The finite test comes first because a NaN would make both size comparisons false and slip
  // through. An outline 0.5 wide is refused even if it is 100 high.
  if (!Finite(outlineBounds.min) || !Finite(outlineBounds.max) ||
      outlineBounds.max.x - outlineBounds.min.x < 1.0f ||
      outlineBounds.max.y - outlineBounds.min.y < 1.0f) {
    return "its outline encloses no area";
  }
  engine::WalkableGridSource* grid = FindGrid(arena);
  if (grid == nullptr) return "it has no walkable-grid settings";
  const engine::GridSettings& s = grid->settings();
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(s.nodeSize > 0.0f) || !std::isfinite(s.nodeSize)) {
    return "its walkable grid has no usable node size";
  }
  // Explicit bounds are optional and only checked when present. With a node size of 2, bounds of
  // 10 by 1 are refused because not even one node fits in the height.
  if (grid->hasBounds()) {
    engine::Vector2 size = s.bounds.max - s.bounds.min;
    if (!Finite(s.bounds.min) || !Finite(s.bounds.max) || size.x < s.nodeSize ||
        size.y < s.nodeSize) {
      return "its walkable grid covers no area";
    }
  }
  return {};
}

}  // namespace

GameCreateService::ArenaKind GameCreateService::ArenaOf(GameMode mode) {
  switch (mode) {
    case GameMode::TEAM_3V3_MODE:
      return {"Prefabs/Map_team", "ClassicMapLogic"};
    case GameMode::CHAO_MODE:
      return {"Prefabs/Map_dld", "ChaoMapLogic"};
    case GameMode::CLASSIC_MODE:
      // Leaves the switch for the shared return below, which also serves a value outside the
      // listed modes.
      break;
  }
  return {"Prefabs/Map", "ClassicMapLogic"};
}

GameCreateService::GameCreateService(Contexts* contexts, Services* serv,
                                     engine::Resources* resources)
    : _contexts(contexts), _service(serv), resources_(resources) {
  // The behaviours have to be registered before RequestMap attaches an arena's logic by its class
  // name.
  RegisterRoundBehaviours();
}

GameCreateService::~GameCreateService() = default;

engine::TemplateLibrary& GameCreateService::Templates() {
  // A library set from outside takes precedence, even if an own one already exists. The own
  // library is made on first need and kept, so later loads go through the same one.
  if (templates_ != nullptr) return *templates_;
  if (!ownTemplates_) {
    engine::Resources& resources = resources_ != nullptr ? *resources_ : engine::Resources::Shared();
    ownTemplates_ = std::make_unique<engine::TemplateLibrary>(resources, engine::SceneManager::Shared());
  }
  return *ownTemplates_;
}

void GameCreateService::CheckMap() {
  UserData& profile = UserData::GetInstance();
  const std::string path = ArenaOf(profile.mode).path;
  // The path alone is not enough: the logic must exist too, since InitGame does nothing without
  // it.
  if (_lastMapUrl && *_lastMapUrl == path && map != nullptr) {
    // Same mode again: the arena, its pools and the pickups left by the last round stay.
    profile.state = PlayerState::REQUEST_BORN;
    return;
  }
  // Only the old arena's entities go now. The arena object itself stays until RequestMap has a
  // checked replacement, so a refused load still leaves a map in place.
  if (map != nullptr) map->RemoveObjects();
  profile.state = PlayerState::REQUEST_MAP;
}

void GameCreateService::RequestMap() {
  UserData& profile = UserData::GetInstance();
  const ArenaKind kind = ArenaOf(profile.mode);
  const std::string path = kind.path;
  if (_lastMapUrl && *_lastMapUrl == path && map != nullptr) return;

  // Load, build and check the new arena before the old one goes, so that a broken template
  // leaves everything as it was.
  std::shared_ptr<const engine::Template> asset;
  engine::SceneObject* arena = nullptr;
  try {
    asset = Templates().Load(path);
    engine::SceneObject* parent = nullptr;
    // Without a UI manager the parent stays null and the arena is instantiated without the
    // background layer.
    if (_service != nullptr && _service->uiManager != nullptr) parent = _service->uiManager->bgLayer;
    arena = asset->Instantiate(engine::SceneManager::Shared(), parent);
  } catch (const engine::Error& e) {
    RefuseArena(path, e.what());
    return;
  }
  engine::Bounds bounds;
  std::string why = CheckArena(*arena, bounds);
  engine::Behaviour* logic = nullptr;
  if (why.empty()) {
    // The logic is attached only to an arena that passed the checks. It must also implement
    // IMapLogic, or the arena is refused like a broken one.
    logic = arena->AddBehaviour(kind.logicClass);
    if (logic == nullptr || dynamic_cast<IMapLogic*>(logic) == nullptr) {
      why = std::string("its logic '") + kind.logicClass + "' is unknown";
    }
  }
  if (!why.empty()) {
    // The rejected instance is already in the scene, so it has to be destroyed here. The fields
    // still describe the previous arena.
    arena->Destroy();
    RefuseArena(path, why);
    return;
  }

  // The old logic lives on the old arena object and goes with it, so the pointer is cleared
  // straight after.
  if (map != nullptr) map->DestroyMap();
  map = nullptr;
  mapAsset = nullptr;
  _lastMapUrl = path;
  mapAsset = std::move(asset);
  arena_ = arena;
  // Cannot yield null, because the same cast was tested before the old arena was given up.
  map = dynamic_cast<IMapLogic*>(logic);
  // Init supplies the contexts and services that InitObjects and the placement routine depend on,
  // so it precedes the state change that leads there.
  map->Init(_contexts, _service);

  outlineBounds_ = bounds;
  if (_service != nullptr && _service->cameraService != nullptr) {
    _service->cameraService->setMapBounds(MapBounds{bounds.min, bounds.max});
  }
  lastError_.reset();
  profile.state = PlayerState::LoadMAP_SUCCESS;
}

void GameCreateService::InitGame() {
  if (map != nullptr) map->InitObjects();
}

void GameCreateService::RescanGrid() {
  if (arena_ == nullptr) return;
  // The world is looked up from the arena object; an arena that belongs to none is left unscanned.
  engine::World* world = engine::World::Of(*arena_);
  if (world != nullptr) world->ScanWalkableGrid(*arena_);
}

void GameCreateService::RefuseArena(const std::string& path, const std::string& why) {
  lastError_ = "The arena template '" + path + "' cannot be played: " + why +
               ". The round does not start.";
  engine::Log::Error(*lastError_);
  UserData& profile = UserData::GetInstance();
  // The round is abandoned before it began; the saved profile is not touched.
  profile.lifeCount = -1;
  // IDLE stops the state machine from requesting the same arena again next frame, and it is set
  // before the controller is told to go home.
  profile.state = PlayerState::IDLE;
  GameControler* controller = _service != nullptr ? _service->gameControler : nullptr;
  if (controller != nullptr) controller->setGameState(GameState::HOME);
}
