/*
 * Runs the behaviours of all scenes and the changes of scene around them. Behaviours sit in one
 * flat list, which each stage pass walks by index while callbacks may add or remove entries;
 * removal leaves a null, and Compact tidies the list between passes. Destruction and scene loads
 * are queued and carried out by FlushDestroyed and AdvanceLoading, which Attach places at the end
 * of the frame. A load builds its scene step by step in the operation, then Activate swaps it in
 * for the old one.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/core/error.h"

namespace engine {
namespace {

SceneManager*& InstalledShared() {
  static SceneManager* manager = nullptr;
  return manager;
}

}  // namespace

SceneManager::SceneManager(RoutineScheduler& routines)
    : routines_(routines),
      active_(new Scene(*this, "Untitled", true)),
      kept_(new Scene(*this, "DontDestroyOnLoad", true)) {}

// The scenes are emptied here, while the behaviour list and the destroy queues still exist: those
// members are declared after the scenes and so would be gone before the scenes' own destructors
// ran.
SceneManager::~SceneManager() {
  if (InstalledShared() == this) InstalledShared() = nullptr;
  tearingDown_ = true;
  for (auto& load : loads_) {
    if (load.operation->scene_) {
      load.operation->scene_->DestroyAll();
      // Game code may still hold the operation, and the scene in it refers to this manager, so it
      // must not outlive it.
      load.operation->scene_.reset();
    }
  }
  loads_.clear();
  active_->DestroyAll();
  kept_->DestroyAll();
  if (loop_ != nullptr) {
    // The callbacks capture this, so they have to leave the loop, which must therefore outlive the
    // manager.
    for (FrameLoop::CallbackId id : callbacks_) loop_->Remove(id);
  }
}

// The first loop wins; a later call changes nothing.
void SceneManager::Attach(FrameLoop& loop) {
  if (loop_ != nullptr) return;
  loop_ = &loop;
  callbacks_.push_back(
      loop.Add(FrameStage::Update, frame_order::kBehaviours, [this] { RunUpdate(); }));
  callbacks_.push_back(
      loop.Add(FrameStage::FixedUpdate, frame_order::kBehaviours, [this] { RunFixedUpdate(); }));
  callbacks_.push_back(
      loop.Add(FrameStage::LateUpdate, frame_order::kBehaviours, [this] { RunLateUpdate(); }));
  callbacks_.push_back(
      loop.Add(FrameStage::EndOfFrame, frame_order::kDestroy, [this] { FlushDestroyed(); }));
  callbacks_.push_back(
      loop.Add(FrameStage::EndOfFrame, frame_order::kSceneLoading, [this] { AdvanceLoading(); }));
}

void SceneManager::RegisterScene(std::string name, std::vector<SceneLoadStep> steps) {
  definitions_.insert_or_assign(std::move(name), std::move(steps));
}

bool SceneManager::HasScene(std::string_view name) const {
  return definitions_.find(name) != definitions_.end();
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto it = definitions_.find(name);
  if (it == definitions_.end()) {
    throw Error("Scene '" + std::string(name) + "' is not registered",
                "register it with SceneManager::RegisterScene before loading it");
  }
  auto operation = std::make_shared<SceneLoadOperation>(it->first, it->second.size());
  // Uses new because Scene's constructor is private and std::make_shared or make_unique could not
  // reach it.
  operation->scene_.reset(new Scene(*this, it->first, false));
  // The pointer to the steps stays good while other scenes are registered, as std::map never moves
  // its nodes.
  loads_.push_back(PendingLoad{operation, &it->second, false});
  return operation;
}

void SceneManager::LoadScene(std::string_view name) {
  auto operation = LoadSceneAsync(name);
  loads_.back().allAtOnce = true;
  // iterating_ covers passes called directly, without a running frame. With earlier loads in the
  // queue this one waits its turn.
  if (InFrame() || iterating_ > 0 || loads_.size() > 1) return;  // at the end of the frame
  AdvanceLoading();
}

// Works on the front of the queue only. An asynchronous load of three steps takes four calls:
// progress reads 0.3, 0.6 and 0.9 after the first three, and the fourth activates the scene if
// that is allowed.
void SceneManager::AdvanceLoading() {
  if (loads_.empty()) return;
  // Copies: a step may queue further loads, which can move the queue's elements.
  const std::shared_ptr<SceneLoadOperation> operation = loads_.front().operation;
  const std::vector<SceneLoadStep>& steps = *loads_.front().steps;
  // An all-at-once load does not consult allowSceneActivation_.
  if (loads_.front().allAtOnce) {
    while (operation->stepsDone_ < steps.size()) steps[operation->stepsDone_++](*operation->scene_);
    Activate(*operation);
    return;
  }
  if (operation->stepsDone_ < steps.size()) {
    steps[operation->stepsDone_](*operation->scene_);
    ++operation->stepsDone_;
    return;
  }
  if (operation->allowSceneActivation_) Activate(*operation);
}

// Popping the queue drops its reference to the operation, so the caller must hold one of its own,
// as AdvanceLoading does.
void SceneManager::Activate(SceneLoadOperation& operation) {
  loads_.pop_front();
  // The old scene goes first, so that the new one's behaviours never see it.
  active_->DestroyAll();
  active_ = std::move(operation.scene_);
  active_->Activate();
  // Set last, so whoever sees isDone also finds the new scene activated.
  operation.done_ = true;
}

void SceneManager::KeepAcrossLoads(SceneObject* object) {
  if (object == nullptr) return;
  if (object->parent() != nullptr) object->SetParent(nullptr, true);
  if (object->scene_ == kept_.get()) return;
  // Read before the move, because scene_ points to the kept scene afterwards.
  const bool wasActivated = object->scene_->activated();
  std::unique_ptr<SceneObject> owned = object->scene_->ReleaseRoot(object);
  if (!owned) return;
  kept_->AdoptRoot(std::move(owned));
  object->SetSceneRecursive(kept_.get());
  // An object taken from a scene still loading enters one that is already active, so its waiting
  // behaviours are refreshed now.
  if (!wasActivated) object->RefreshSubtree();
}

SceneObject* SceneManager::CreateObject(std::string name, SceneObject* parent) {
  if (parent != nullptr) return parent->scene_->CreateObject(std::move(name), parent);
  return active_->CreateObject(std::move(name));
}

SceneObject* SceneManager::FindObject(std::string_view path) const {
  for (const Scene* scene : {active_.get(), kept_.get()}) {
    SceneObject* found = scene->Find(path);
    // An inactive match in the active scene does not hide an active one in the kept scene.
    if (found != nullptr && found->activeInHierarchy()) return found;
  }
  return nullptr;
}

void SceneManager::Register(Behaviour* behaviour) {
  behaviour->serial_ = nextSerial_++;
  behaviour->slot_ = behaviours_.size();
  // In a sorted list, comparing with the last entry is enough: after an entry of order 0, a new
  // one of order 5 keeps the list sorted, while one of order -10 calls for a sort.
  if (!behaviours_.empty() && behaviours_.back() != nullptr &&
      behaviours_.back()->executionOrder_ > behaviour->executionOrder_) {
    orderDirty_ = true;
  } else if (!behaviours_.empty() && behaviours_.back() == nullptr) {
    orderDirty_ = true;  // cannot tell cheaply; let Compact sort
  }
  behaviours_.push_back(behaviour);
}

// The slot is nulled rather than erased, so that a pass in progress keeps its indices. The pointer
// also leaves the destroy queue, which would otherwise keep it past the behaviour's life.
void SceneManager::Unregister(Behaviour* behaviour) {
  if (behaviour->slot_ < behaviours_.size() && behaviours_[behaviour->slot_] == behaviour) {
    behaviours_[behaviour->slot_] = nullptr;
    hasHoles_ = true;
  }
  std::erase_if(destroyBehaviours_, [behaviour](Behaviour* b) { return b == behaviour; });
}

void SceneManager::Compact() {
  // Moving entries now would make the pass in progress skip or repeat some.
  if (iterating_ > 0) return;
  // Holes go first, because the sort and the renumbering below dereference each entry.
  if (hasHoles_) {
    std::erase(behaviours_, nullptr);
    hasHoles_ = false;
  }
  if (orderDirty_) {
    std::stable_sort(behaviours_.begin(), behaviours_.end(), [](Behaviour* a, Behaviour* b) {
      if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
      return a->serial_ < b->serial_;
    });
    orderDirty_ = false;
  }
  // Unregister finds a behaviour through its slot, so slots must follow each move.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
}

template <typename Step>
void SceneManager::ForEachBehaviour(Step step) {
  Compact();
  // A guard object, so that the depth also drops when a step throws; nested passes simply count
  // higher.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(iterating_);
  // Behaviours added during the pass sit past `count`: they take part from the next pass on.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Behaviour* behaviour = behaviours_[i]) step(behaviour);
  }
}

// Two passes, so that the pending Start calls come before the first Update.
void SceneManager::RunUpdate() {
  ForEachBehaviour([](Behaviour* b) {
    if (b->live_ && !b->started_ && !b->destroyPending_ && !b->object_->destroyPending_) {
      // Set before the call, so a nested pass cannot start the behaviour twice.
      b->started_ = true;
      b->Start();
    }
  });
  ForEachBehaviour([](Behaviour* b) {
    if (b->Steps()) b->Update();
  });
}

void SceneManager::RunFixedUpdate() {
  ForEachBehaviour([](Behaviour* b) {
    if (b->Steps()) b->FixedUpdate();
  });
}

void SceneManager::RunLateUpdate() {
  ForEachBehaviour([](Behaviour* b) {
    if (b->Steps()) b->LateUpdate();
  });
}

void SceneManager::SendApplicationPause(bool paused) {
  ForEachBehaviour([paused](Behaviour* b) {
    // Does not ask for started_, so a behaviour still waiting for its Start is told as well.
    if (b->live_ && !b->destroyed_) b->OnApplicationPause(paused);
  });
}

void SceneManager::QueueDestroy(SceneObject* object) {
  // An id rather than a pointer: if the object is freed before the flush, the lookup just finds
  // nothing.
  destroyObjects_.push_back(object->instanceId());
}

void SceneManager::QueueDestroy(Behaviour* behaviour) {
  destroyBehaviours_.push_back(behaviour);
}

void SceneManager::FlushDestroyed() {
  // Teardown callbacks may destroy more; keep going until nothing is left.
  while (!destroyObjects_.empty() || !destroyBehaviours_.empty()) {
    const std::vector<Behaviour*> behaviours = std::move(destroyBehaviours_);
    destroyBehaviours_.clear();
    std::vector<int> owners;
    for (Behaviour* behaviour : behaviours) owners.push_back(behaviour->object_->instanceId());
    for (Behaviour* behaviour : behaviours) behaviour->NotifyDestroy();
    // By owner id: a teardown callback may have destroyed an owner meanwhile.
    for (int id : owners) {
      if (SceneObject* owner = SceneObject::FindByInstanceId(id))
        owner->ReleaseDestroyedBehaviours();
    }

    const std::vector<int> ids = std::move(destroyObjects_);
    destroyObjects_.clear();
    // The whole batch is notified before any of it is freed, so callbacks can still reach the
    // other objects in it.
    for (int id : ids) {
      if (SceneObject* object = SceneObject::FindByInstanceId(id)) object->NotifyDestroySubtree();
    }
    for (int id : ids) {
      // Looked up again, since freeing an earlier entry may have taken this object with it.
      if (SceneObject* object = SceneObject::FindByInstanceId(id)) {
        std::unique_ptr<SceneObject> owned = object->DetachFromOwner();
        owned.reset();
      }
    }
  }
}

std::size_t SceneManager::behaviourCount() const {
  return static_cast<std::size_t>(
      std::count_if(behaviours_.begin(), behaviours_.end(),
                    [](const Behaviour* b) { return b != nullptr && b->live_; }));
}

bool SceneManager::InFrame() const {
  return loop_ != nullptr && loop_->inFrame();
}

// Without an installed manager, a fallback is built on first use and lives until the process ends.
// An installed one is not owned, and its destructor uninstalls it.
SceneManager& SceneManager::Shared() {
  if (InstalledShared() != nullptr) return *InstalledShared();
  static SceneManager fallback(RoutineScheduler::Shared());
  return fallback;
}

void SceneManager::InstallShared(SceneManager* manager) {
  InstalledShared() = manager;
}

}  // namespace engine
