#pragma once

// The per-scene world: it joins the scene objects to physics, drawing, tweens and paths.
//
// A World owns the physics world, the draw list, the camera, the tween manager and the path
// finder of one scene, and runs them from the frame loop:
//
//   Routines     tweens advanced (game-time tweens by the frame's game time, real-time ones by
//                its unscaled time)                                    order kTweens
//   FixedUpdate  (behaviours' FixedUpdate ran at frame_order::kBehaviours)
//                moved objects teleport their bodies, physics step, the objects of dynamic
//                bodies take the bodies' positions
//                                                                      frame_order::kPhysics
//                trigger-enter notifications to the behaviours of both objects
//                                                                      frame_order::kTriggers
//   Draw         draw items follow their objects' world transforms     order kSync
//                the renderer draws the list (when one is attached)    order kRender
//                overlays and screenshots                              order kOverlay
//                the window shows the frame                            order kPresent
//   EndOfFrame   finished path searches handed to their callbacks, after the frame's
//                destroyed objects were torn down                      order kPaths
//
// Components (SpriteRenderer, RigidBody2D, Collider2D, SkeletonAnimation, ParticleSystem,
// TrailRenderer, TextLabelRenderer) find their World through World::Of(object) when they become
// live, so the World must exist before the objects that use it go live, and it must outlive
// them or be destroyed first (it then detaches every component, which stop using it).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/tween_manager.h"
#include "engine/core/frame_loop.h"
#include "engine/nav/path_finder.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/scene/trigger_contact.h"

namespace engine {

class Renderer;
struct Picture;
class Scene;
class SceneObject;
class WorldComponent;
class WalkableGridSource;

namespace world_order {
inline constexpr int kTweens = 50;      // Routines: after the routines themselves
inline constexpr int kSync = -100;      // Draw: items follow their objects
inline constexpr int kRender = 0;       // Draw: the renderer draws the list
inline constexpr int kOverlay = 50;     // Draw: things drawn over the world (labels, sticks)
inline constexpr int kScreenshot = 90;  // Draw: the finished picture is read back
inline constexpr int kPresent = 100;    // Draw: the window shows the frame
inline constexpr int kPaths = 1050;     // EndOfFrame: after destroyed objects are torn down
}  // namespace world_order

struct WorldOptions {
  // The scene whose objects this world serves; null serves every scene (the usual case: one
  // world for the game, whatever scene is active).
  Scene* scene = nullptr;
  // Tweens run by this world; null makes the world own one.
  TweenManager* tweens = nullptr;
  PathFinderMode pathMode = PathFinderMode::Threaded;
  Color background = Color::Hex(0x202428);
  // World units from the bottom to the top of the screen.
  float viewHeight = 20.0f;
};

class World {
 public:
  // Registers the passes on `loop` (removed again by the destructor).
  explicit World(FrameLoop& loop, WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that serves `object`'s scene (or the most recent world serving every scene);
  // null when there is none.
  static World* Of(const SceneObject& object);

  FrameLoop& loop() { return loop_; }
  Time& time() { return loop_.time(); }
  PhysicsWorld& physics() { return *physics_; }
  DrawList& drawList() { return drawList_; }
  Camera& camera() { return camera_; }
  const Camera& camera() const { return camera_; }
  TweenManager& tweens() { return *tweens_; }
  PathFinder& paths() { return *paths_; }

  // The renderer that draws this world, or null (nothing is drawn; draw items still follow
  // their objects). Not owned; must outlive the world or be detached first.
  void SetRenderer(Renderer* renderer);
  Renderer* renderer() const { return renderer_; }
  void SetBackground(Color color) { background_ = color; }
  // The picture at a resource path from the renderer's cache; null without a renderer or when
  // the picture is missing.
  const Picture* LoadPicture(std::string_view path);
  // Changes whenever the renderer does: pictures resolved under an older value are stale.
  std::uint32_t pictureGeneration() const { return pictureGeneration_; }

  // Scans the walkable grid from the physics colliders with the settings of the
  // WalkableGridSource found on `arena` or below it. Raises engine::Error when there is none.
  void ScanWalkableGrid(const SceneObject& arena);

  // The passes, public for tests and tools that run them by hand.
  void StepPhysics(float dt);
  void DeliverTriggers();
  void SyncDrawList();
  void Render();
  void Present();

  // --- used by the components
  void Register(WorldComponent* component);
  void Unregister(WorldComponent* component);
  // Which scene object a collider belongs to, for trigger reports.
  void LinkCollider(ColliderId collider, int objectId);
  void UnlinkCollider(ColliderId collider);
  // A trigger handler that queues the contact for DeliverTriggers.
  TriggerHandler MakeTriggerHandler();
  // The object of a collider, or 0.
  int ObjectOfCollider(ColliderId collider) const;

  std::size_t componentCount() const { return components_.size(); }
  std::size_t pendingTriggers() const { return triggers_.size(); }

 private:
  struct QueuedTrigger {
    ColliderId self;
    ColliderId other;
    std::string otherTag;
  };

  static std::uint64_t Key(ColliderId c) { return (std::uint64_t{c.generation} << 32) | c.index; }
  void Deliver(int receiverId, const TriggerContact& contact);

  FrameLoop& loop_;
  Scene* scene_;
  std::unique_ptr<TweenManager> ownTweens_;
  TweenManager* tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<PathFinder> paths_;
  DrawList drawList_;
  Camera camera_;
  Renderer* renderer_ = nullptr;
  std::uint32_t pictureGeneration_ = 1;
  Color background_;
  std::vector<WorldComponent*> components_;
  std::unordered_map<std::uint64_t, int> colliderObjects_;
  std::vector<QueuedTrigger> triggers_;
  std::vector<QueuedTrigger> delivering_;
  std::vector<FrameLoop::CallbackId> callbacks_;
};

}  // namespace engine
