#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/physics/bounds.h"
#include "game/presentation/i_service.h"
#include "game/profile/game_mode.h"

class Contexts;
class Services;
class IMapLogic;
namespace engine {
class Resources;
class SceneObject;
class Template;
class TemplateLibrary;
}  // namespace engine

// Owns the arena of the current mode: whether it is loaded, loading and instantiating its
// template under the background layer, attaching its logic by class name, handing its outline
// to the camera and starting its objects. The arena stays loaded between rounds of one mode and
// is replaced when a round of another mode starts.
//
// Arena templates are checked when they load: a template that cannot be read, or has no
// edge-chain outline or no walkable-grid settings, ends the round start with an error line that
// names it, and the game returns home (the profile is not touched).
class GameCreateService : public IService {
 public:
  // The arena template and logic class of each mode.
  struct ArenaKind {
    const char* path;
    const char* logicClass;
  };
  static ArenaKind ArenaOf(GameMode mode);

  // Arena templates are read through `resources` (null: the shared resource loader).
  GameCreateService(Contexts* contexts, Services* serv, engine::Resources* resources = nullptr);
  ~GameCreateService() override;
  GameCreateService(const GameCreateService&) = delete;
  GameCreateService& operator=(const GameCreateService&) = delete;

  // CHECK_MAP: the mode's arena is loaded (REQUEST_BORN) or must be loaded (REQUEST_MAP).
  void CheckMap();
  // REQUEST_MAP: loads the mode's arena and sets LoadMAP_SUCCESS; a broken arena returns home.
  void RequestMap();
  // REQUEST_BORN: starts the arena's objects.
  void InitGame();
  // LoadMAP_SUCCESS: rescans the walkable grid from the loaded arena's colliders.
  void RescanGrid();

  // Templates are read through this library (not owned); without one the service makes its own
  // over the shared resources and scene manager.
  void SetTemplates(engine::TemplateLibrary* templates) { templates_ = templates; }

  // The arena object, or null.
  engine::SceneObject* arenaObject() const { return arena_; }
  // The message of the last refused arena, if any (cleared by a successful load).
  const std::optional<std::string>& lastError() const { return lastError_; }
  // The arena outline's world bounds, as handed to the camera.
  const engine::Bounds& outlineBounds() const { return outlineBounds_; }

  // ---- fields ----
  Contexts* _contexts = nullptr;
  Services* _service = nullptr;
  IMapLogic* map = nullptr;
  std::optional<std::string> _lastMapUrl;
  std::shared_ptr<const engine::Template> mapAsset;

 private:
  engine::TemplateLibrary& Templates();
  // Ends the round start after a refused arena: logs, abandons the round and goes home.
  void RefuseArena(const std::string& path, const std::string& why);

  engine::Resources* resources_ = nullptr;
  engine::TemplateLibrary* templates_ = nullptr;
  std::unique_ptr<engine::TemplateLibrary> ownTemplates_;
  engine::SceneObject* arena_ = nullptr;
  engine::Bounds outlineBounds_;
  std::optional<std::string> lastError_;
};
