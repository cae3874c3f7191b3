/*
 * Implements the object tree: ownership of children and behaviours, transforms, activity and
 * deferred destruction. Transforms are stored relative to the parent, and world values are worked
 * out on demand by walking up the parents. Changes of activity, parent or scene end in
 * RefreshSubtree, which lets each behaviour below react. Destroy marks a subtree and queues its
 * top with the manager, whose flush later calls NotifyDestroySubtree, then DetachFromOwner, and
 * frees the result.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/core/error.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {
namespace {

// Lets FindByInstanceId answer for ids of freed objects: the constructor adds an entry and the
// destructor removes it.
std::unordered_map<int, SceneObject*>& LiveObjects() {
  static std::unordered_map<int, SceneObject*> objects;
  return objects;
}

int NextInstanceId() {
  // Never reused, so an id kept by game code can never name a different, newer object.
  static int next = 0;
  return ++next;
}

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scales, then rotates, then moves. With position (5, 0), 90 degrees and scale (2, 1), the point
  // (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
  static Affine Local(Vector2 position, float degrees, Vector2 scale) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const float cosine = static_cast<float>(std::cos(radians));
    const float sine = static_cast<float>(std::sin(radians));
    return {cosine * scale.x, sine * scale.x, -sine * scale.y,
            cosine * scale.y, position.x,     position.y};
  }
  // The right operand applies first, so a parent goes on the left of its child.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyDirection(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // Null scale axes have no inverse; such an object maps everything onto a line, and the
  // inverse then gives the origin, as the best available answer.
  Vector2 ApplyInverse(Vector2 p) const {
    // The determinant is the product of the scales along the chain: a scale of (0.001, 0.001)
    // gives 0.000001 and is still inverted, while (0, 1) gives 0.
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    const float x = p.x - tx, y = p.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det};
  }
};

// Nothing is cached, so each call costs a walk to the root.
Affine WorldOf(const SceneObject* object) {
  Affine world =
      Affine::Local(object->localPosition(), object->localRotation(), object->localScale());
  for (const SceneObject* p = object->parent(); p != nullptr; p = p->parent()) {
    world = Affine::Local(p->localPosition(), p->localRotation(), p->localScale()) * world;
  }
  return world;
}

// Wraps into 0 up to but not including 360: 725 gives 5 and -90 gives 270.
float NormalizeDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which has to become 0.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

SceneObject::SceneObject(Scene* scene, std::string name)
    : instanceId_(NextInstanceId()), name_(std::move(name)), scene_(scene) {
  LiveObjects().emplace(instanceId_, this);
}

SceneObject::~SceneObject() {
  // Children first, then behaviours (their destructors stop their routines).
  children_.clear();
  behaviours_.clear();
  LiveObjects().erase(instanceId_);
}

SceneObject* SceneObject::FindByInstanceId(int id) {
  auto it = LiveObjects().find(id);
  return it == LiveObjects().end() ? nullptr : it->second;
}

SceneManager& SceneObject::manager() const {
  return scene_->manager();
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* p = this; p != nullptr; p = p->parent_) {
    if (!p->activeSelf_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool before = activeInHierarchy();
  activeSelf_ = active;
  // Under an inactive parent the flag changes but the effective state does not, so nothing is
  // refreshed.
  if (activeInHierarchy() != before) RefreshSubtree();
}

void SceneObject::RefreshSubtree() {
  // Index loops: callbacks may add behaviours or children; those are refreshed too.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->Refresh();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshSubtree();
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

// Hands ownership to the caller, so dropping the result deletes this object. Null when its owner's
// list does not hold it. scene_ keeps its old value.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
  if (parent_ == nullptr) return scene_->ReleaseRoot(this);
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const auto& c) { return c.get() == this; });
  if (it == siblings.end()) return nullptr;
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Checked before anything changes, so a throw leaves the tree as it was.
  for (const SceneObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) {
      throw Error("Cannot make '" + name_ + "' a child of itself or of one of its children",
                  "pick a parent outside the object's own subtree");
    }
  }
  // World values depend on the old parents and must be read before the object is detached.
  const Vector2 worldPosition = position();
  const float worldRotation = rotation();
  const Vector2 worldScale = lossyScale();
  const bool wasActive = activeInHierarchy();
  const bool wasActivated = scene_->activated();

  // Without a parent the object becomes a root of the scene it is already in.
  Scene* target = parent != nullptr ? parent->scene_ : scene_;
  std::unique_ptr<SceneObject> self = DetachFromOwner();
  if (parent != nullptr) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    target->AdoptRoot(std::move(self));
  }
  // Each object stores its own scene pointer, so the whole subtree must be updated.
  if (target != scene_) SetSceneRecursive(target);
  if (parent != nullptr && parent->destroyPending_ && !destroyPending_) {
    // It goes down with its new parent.
    auto mark = [](auto& self_ref, SceneObject* o) -> void {
      o->destroyPending_ = true;
      for (auto& c : o->children_) self_ref(self_ref, c.get());
    };
    mark(mark, this);
  }

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vector2 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vector2{1.0f, 1.0f};
    // A world scale of 6 under a parent scale of 2 is stored as 3. A zero parent axis cannot be
    // divided by, so the world value is stored instead.
    localScale_ = {parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                   parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y};
  }
  // Comes last, so callbacks see the final parent, scene and transform. Moving out of a scene that
  // is still loading counts as a change too.
  if (wasActive != activeInHierarchy() || wasActivated != scene_->activated()) RefreshSubtree();
}

int SceneObject::siblingIndex() const {
  if (parent_ != nullptr) {
    for (std::size_t i = 0; i < parent_->children_.size(); ++i) {
      if (parent_->children_[i].get() == this) return static_cast<int>(i);
    }
    return -1;
  }
  for (std::size_t i = 0; i < scene_->roots_.size(); ++i) {
    if (scene_->roots_[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

// The index is the final position, counted after removal: in A, B, C, moving A to 2 gives B, C, A.
// Values out of range are clamped, so 99 also means 2 here.
void SceneObject::SetSiblingIndex(int index) {
  auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  const int from = siblingIndex();
  if (from < 0 || siblings.empty()) return;
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  auto self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(self));
}

// Empty parts are skipped, so "a//b" equals "a/b", and a path without any part gives null rather
// than this object. At each level the first child with the name is taken, without going back to
// try a namesake.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  bool any = false;
  std::size_t start = 0;
  while (start <= path.size() && current != nullptr) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    // After the last part this passes path.size(), which ends the loop.
    start = end + 1;
    if (part.empty()) continue;
    any = true;
    const SceneObject* next = nullptr;
    for (const auto& c : current->children_) {
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    current = next;
  }
  return any ? const_cast<SceneObject*>(current) : nullptr;
}

SceneObject* SceneObject::CreateChild(std::string name) {
  return scene_->CreateObject(std::move(name), this);
}

void SceneObject::SetLocalRotation(float degrees) {
  localRotation_ = NormalizeDegrees(degrees);
}

Vector2 SceneObject::position() const {
  // The local position is measured in the parent's space, so the object's own rotation and scale
  // play no part.
  return parent_ != nullptr ? WorldOf(parent_).Apply(localPosition_) : localPosition_;
}

void SceneObject::SetPosition(Vector2 worldPosition) {
  localPosition_ =
      parent_ != nullptr ? WorldOf(parent_).ApplyInverse(worldPosition) : worldPosition;
}

float SceneObject::rotation() const {
  float degrees = localRotation_;
  for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) degrees += p->localRotation_;
  return NormalizeDegrees(degrees);
}

void SceneObject::SetRotation(float degrees) {
  // A world rotation of 30 under a parent at 90 gives -60, stored as 300.
  SetLocalRotation(parent_ != nullptr ? degrees - parent_->rotation() : degrees);
}

// Multiplies axis by axis and ignores rotation, so under a turned, unevenly scaled parent it is an
// approximation.
Vector2 SceneObject::lossyScale() const {
  Vector2 scale = localScale_;
  for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
    scale = {scale.x * p->localScale_.x, scale.y * p->localScale_.y};
  }
  return scale;
}

Vector2 SceneObject::TransformPoint(Vector2 localPoint) const {
  return WorldOf(this).Apply(localPoint);
}

Vector2 SceneObject::InverseTransformPoint(Vector2 worldPoint) const {
  return WorldOf(this).ApplyInverse(worldPoint);
}

Vector2 SceneObject::up() const {
  // Normalizing removes the scale; at 90 degrees the result is (-1, 0).
  return WorldOf(this).ApplyDirection(Vector2{0.0f, 1.0f}).Normalized();
}

Behaviour* SceneObject::AddBehaviour(std::string_view className) {
  std::unique_ptr<Behaviour> behaviour = BehaviourRegistry::Create(className);
  if (!behaviour) {
    throw Error(
        "No behaviour class named '" + std::string(className) + "'",
        "register it first: BehaviourRegistry::Register<T>(\"" + std::string(className) + "\")");
  }
  Behaviour* raw = behaviour.get();
  Attach(std::move(behaviour), std::string(className));
  return raw;
}

// The order matters: owner, manager and name are set before Register and Refresh, and Refresh
// comes last because it may run callbacks, which can then already find the behaviour on its
// object.
void SceneObject::Attach(std::unique_ptr<Behaviour> behaviour, std::string className) {
  Behaviour* raw = behaviour.get();
  raw->object_ = this;
  raw->manager_ = &manager();
  raw->className_ = std::move(className);
  behaviours_.push_back(std::move(behaviour));
  raw->manager_->Register(raw);
  raw->Refresh();
}

// Compares with the name given when the behaviour was attached; with several of one name, the
// first attached is returned.
Behaviour* SceneObject::GetBehaviour(std::string_view className) const {
  for (const auto& behaviour : behaviours_) {
    if (behaviour->className_ == className) return behaviour.get();
  }
  return nullptr;
}

void SceneObject::SendTriggerEnter2D(const TriggerContact& contact) {
  if (destroyPending_) return;
  // By index, because a handler may add behaviours and make the vector reallocate.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* behaviour = behaviours_[i].get();
    if (behaviour->live_ && !behaviour->destroyPending_) behaviour->OnTriggerEnter2D(contact);
  }
}

// Marks the subtree at once but queues just this object, since its children are freed with it. The
// memory stays valid until the manager flushes, and a second call does nothing.
void SceneObject::Destroy() {
  if (destroyPending_) return;
  auto mark = [](auto& self, SceneObject* o) -> void {
    o->destroyPending_ = true;
    for (auto& c : o->children_) self(self, c.get());
  };
  mark(mark, this);
  manager().QueueDestroy(this);
}

bool SceneObject::destroyPending() const {
  return destroyPending_;
}

// Parents are notified before their children. Nothing is freed here, and the index loops take in
// entries that callbacks append.
void SceneObject::NotifyDestroySubtree() {
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->NotifyDestroy();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->NotifyDestroySubtree();
}

void SceneObject::ReleaseDestroyedBehaviours() {
  // Both flags are required, so a behaviour that is merely marked stays until a later flush.
  std::erase_if(behaviours_, [](const auto& b) { return b->destroyed_ && b->destroyPending_; });
}

}  // namespace engine
