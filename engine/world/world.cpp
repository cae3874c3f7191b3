/*
 * Runs physics, tweens, path results and drawing as callbacks on the frame loop, and keeps the
 * list of components that the physics and sync passes visit. Contacts reported through the trigger
 * handler are queued, then mapped from collider handles to object ids and delivered in a separate
 * pass. A process-wide list of worlds lets components find the one that serves their scene. The
 * constructor enters the world in that list and in the loop, and the destructor undoes both.
 */
#include "engine/world/world.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/nav/grid_settings.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider_2d.h"
#include "engine/world/walkable_grid_source.h"
#include "engine/world/world_component.h"

namespace engine {

namespace {

// Worlds in construction order, oldest first; World::Of relies on this to prefer the newest.
std::vector<World*>& Worlds() {
  static std::vector<World*> worlds;
  return worlds;
}

// Depth-first search: the object itself wins over its descendants, and an earlier child's subtree
// over a later one's.
const WalkableGridSource* FindGridSource(const SceneObject& object) {
  if (auto* own = object.GetBehaviour<WalkableGridSource>()) return own;
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    if (auto* found = FindGridSource(*object.child(i))) return found;
  }
  return nullptr;
}

// Same search order as FindGridSource. Detached colliders are passed over because the caller asks
// the physics world for the bounds of the handle found.
const Collider2D* FindOutline(const SceneObject& object) {
  for (std::size_t i = 0; i < object.behaviourCount(); ++i) {
    auto* c = dynamic_cast<const Collider2D*>(object.behaviour(i));
    if (c != nullptr && c->shape() == ColliderShape::EdgeChain && c->attached()) return c;
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    if (auto* found = FindOutline(*object.child(i))) return found;
  }
  return nullptr;
}

}  // namespace

World::World(FrameLoop& loop, WorldOptions options)
    : loop_(loop),
      scene_(options.scene),
      ownTweens_(options.tweens == nullptr ? std::make_unique<TweenManager>() : nullptr),
      tweens_(options.tweens != nullptr ? options.tweens : ownTweens_.get()),
      physics_(std::make_unique<PhysicsWorld>()),
      paths_(std::make_unique<PathFinder>(options.pathMode)),
      camera_(1280, 720, options.viewHeight),
      background_(options.background) {
  Worlds().push_back(this);
  callbacks_.push_back(loop_.Add(FrameStage::Routines, world_order::kTweens, [this] {
    tweens_->Update(time().deltaTime(), time().unscaledDeltaTime());
  }));
  callbacks_.push_back(loop_.Add(FrameStage::FixedUpdate, frame_order::kPhysics,
                                 [this] { StepPhysics(time().fixedDeltaTime()); }));
  callbacks_.push_back(
      loop_.Add(FrameStage::FixedUpdate, frame_order::kTriggers, [this] { DeliverTriggers(); }));
  callbacks_.push_back(loop_.Add(FrameStage::Draw, world_order::kSync, [this] { SyncDrawList(); }));
  callbacks_.push_back(loop_.Add(FrameStage::Draw, world_order::kRender, [this] { Render(); }));
  callbacks_.push_back(loop_.Add(FrameStage::Draw, world_order::kPresent, [this] { Present(); }));
  callbacks_.push_back(loop_.Add(FrameStage::EndOfFrame, world_order::kPaths,
                                 [this] { paths_->DeliverCompleted(); }));
}

World::~World() {
  for (FrameLoop::CallbackId id : callbacks_) loop_.Remove(id);
  // Components outliving the world forget it; they will not call back.
  std::vector<WorldComponent*> components;
  // Emptying the list first means an Unregister call made from a WorldGone hook finds nothing to
  // erase and cannot disturb the loop below.
  components.swap(components_);
  for (WorldComponent* c : components) c->WorldGone();
  auto& worlds = Worlds();
  worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
  // The path finder reads the physics world: stop it first.
  paths_.reset();
  physics_.reset();
}

// Walks from newest to oldest. An exact scene match returns at once, while the newest world
// serving every scene is only remembered as a fallback. With worlds A (every scene), B (scene S)
// and C (every scene) built in that order, an object in S gets B and an object in another scene
// gets C. An object without a scene can only get the fallback.
World* World::Of(const SceneObject& object) {
  World* any = nullptr;
  for (auto it = Worlds().rbegin(); it != Worlds().rend(); ++it) {
    if ((*it)->scene_ == object.scene() && object.scene() != nullptr) return *it;
    if ((*it)->scene_ == nullptr && any == nullptr) any = *it;
  }
  return any;
}

void World::SetRenderer(Renderer* renderer) {
  // Setting the same renderer again keeps the generation, so pictures already resolved stay valid.
  if (renderer != renderer_) ++pictureGeneration_;
  renderer_ = renderer;
  if (renderer_ != nullptr) camera_.SetScreenSize(renderer_->width(), renderer_->height());
}

const Picture* World::LoadPicture(std::string_view path) {
  if (renderer_ == nullptr || path.empty()) return nullptr;
  return renderer_->pictures().Get(path);
}

void World::ScanWalkableGrid(const SceneObject& arena) {
  const WalkableGridSource* source = FindGridSource(arena);
  if (source == nullptr) {
    throw Error("'" + arena.name() + "' has no walkable grid settings",
                "add a WalkableGridSource component to the arena template");
  }
  // Works on a copy, so bounds taken from the outline are not written back and are measured anew
  // on the next scan.
  GridSettings settings = source->settings();
  if (!source->hasBounds()) {
    const Collider2D* outline = FindOutline(arena);
    if (outline == nullptr) {
      throw Error("'" + arena.name() + "' has no grid bounds and no edge-chain outline",
                  "give the WalkableGridSource bounds or the arena an outline collider");
    }
    settings.bounds = physics_->BoundsOf(outline->collider());
  }
  paths_->Scan(*physics_, settings);
}

void World::StepPhysics(float dt) {
  // Indexing with the size read afresh each turn tolerates a hook that registers a component,
  // which could invalidate iterators.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    WorldComponent* c = components_[i];
    if (c != nullptr && c->attached_) c->PreStep(*this);
  }
  physics_->Step(dt);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    WorldComponent* c = components_[i];
    if (c != nullptr && c->attached_) c->PostStep(*this);
  }
}

void World::DeliverTriggers() {
  if (triggers_.empty()) return;
  // Contacts queued while handlers run land in triggers_ and wait for the next call, so the loop
  // below never walks a vector that is growing.
  delivering_.swap(triggers_);
  triggers_.clear();
  for (const QueuedTrigger& t : delivering_) {
    const int receiver = ObjectOfCollider(t.self);
    const int other = ObjectOfCollider(t.other);
    // An id of 0 means the collider has no link, for instance because it was unlinked after the
    // contact was queued.
    if (receiver == 0 || other == 0) continue;
    SceneObject* otherObject = SceneObject::FindByInstanceId(other);
    if (otherObject == nullptr || otherObject->destroyPending()) continue;
    TriggerContact contact{otherObject, t.otherTag, other};
    Deliver(receiver, contact);
    // The body's object hears it too when the collider sits on a child of it.
    const BodyId body = physics_->BodyOf(t.self);
    const int bodyObject = static_cast<int>(physics_->Owner(body).id);
    // With the collider on object 12 and its body on object 7, 12 is told first and then 7. When
    // both are the same object, it hears the contact once.
    if (bodyObject != 0 && bodyObject != receiver) Deliver(bodyObject, contact);
  }
  delivering_.clear();
}

// Looks the receiver up by id at the last moment, since an earlier handler may have destroyed or
// deactivated it. A contact for an inactive receiver is dropped, not kept for later.
void World::Deliver(int receiverId, const TriggerContact& contact) {
  SceneObject* receiver = SceneObject::FindByInstanceId(receiverId);
  if (receiver == nullptr || receiver->destroyPending() || !receiver->activeInHierarchy()) return;
  // The other object may have been destroyed by an earlier notification of this pass.
  if (SceneObject::FindByInstanceId(contact.otherId) == nullptr) return;
  receiver->SendTriggerEnter2D(contact);
}

void World::SyncDrawList() {
  drawList_.Advance(time().deltaTime());
  for (std::size_t i = 0; i < components_.size(); ++i) {
    WorldComponent* c = components_[i];
    if (c != nullptr && c->attached_) c->SyncDraw(*this);
  }
}

void World::Render() {
  if (renderer_ == nullptr) return;
  // The renderer's size can change after SetRenderer, so the camera is matched again before
  // drawing.
  if (camera_.screenWidth() != renderer_->width() ||
      camera_.screenHeight() != renderer_->height()) {
    camera_.SetScreenSize(renderer_->width(), renderer_->height());
  }
  renderer_->Clear(background_);
  renderer_->Draw(drawList_, camera_);
}

void World::Present() {
  if (renderer_ != nullptr) renderer_->Present();
}

void World::Register(WorldComponent* component) {
  components_.push_back(component);
}

// Erasing keeps the order of the rest, so passes still visit components in registration order. An
// unknown component is ignored.
void World::Unregister(WorldComponent* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it != components_.end()) components_.erase(it);
}

void World::LinkCollider(ColliderId collider, int objectId) {
  // The key holds the generation in the upper 32 bits and the index in the lower: index 5,
  // generation 2 gives 0x200000005. A reused index with a new generation therefore cannot hit an
  // old link.
  colliderObjects_[Key(collider)] = objectId;
}

void World::UnlinkCollider(ColliderId collider) {
  colliderObjects_.erase(Key(collider));
}

int World::ObjectOfCollider(ColliderId collider) const {
  auto it = colliderObjects_.find(Key(collider));
  return it == colliderObjects_.end() ? 0 : it->second;
}

// The handler captures this world and must not be called after it is gone. It copies the tag, so
// the queued entry does not depend on the contact's own text.
TriggerHandler World::MakeTriggerHandler() {
  return [this](const PhysicsContact& c) {
    triggers_.push_back({c.self, c.other, std::string(c.otherTag)});
  };
}

}  // namespace engine
