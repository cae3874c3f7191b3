#pragma once

#include <memory>
#include <vector>

#include "engine/ecs/collector.h"
#include "engine/ecs/context.h"
#include "engine/ecs/entity.h"
#include "engine/ecs/system.h"

namespace engine::ecs {

// A system that runs over the entities its trigger collected since its last run.
//
// Each Execute():
//   1. takes the collected entities, in collection order, keeping those that pass Filter()
//      (a trigger does not mean the entity still matches, so Filter re-checks);
//   2. clears the collector, so that changes made from here on are collected for the next run;
//   3. calls ExecuteCollected() once with the kept entities (not at all when none is kept).
// The kept entities are retained during step 3, so none is reused under the system's feet.
// An exception from ExecuteCollected propagates; the collection is already cleared, so the
// entities it did not get to are dropped, not kept for the next run.
template <typename TEntity>
class ReactiveSystem : public IExecuteSystem {
 public:
  ReactiveSystem(Context& context, const Matcher& trigger, GroupEvent event = GroupEvent::Added)
      : collector_(context.CreateCollector(trigger, event)) {}
  explicit ReactiveSystem(std::unique_ptr<Collector> collector)
      : collector_(std::move(collector)) {}

  void Activate() { collector_->Activate(); }
  // Stops collecting and forgets what was collected.
  void Deactivate() { collector_->Deactivate(); }
  void Clear() { collector_->ClearCollectedEntities(); }
  const Collector& collector() const { return *collector_; }

  void Execute() final {
    if (collector_->count() == 0) return;
    buffer_.clear();
    for (Entity* e : *collector_) {
      auto* typed = static_cast<TEntity*>(e);
      if (Filter(*typed)) {
        e->Retain();
        buffer_.push_back(typed);
      }
    }
    collector_->ClearCollectedEntities();
    if (buffer_.empty()) return;
    try {
      ExecuteCollected(buffer_);
    } catch (...) {
      ReleaseBuffer();
      throw;
    }
    ReleaseBuffer();
  }

 protected:
  virtual bool Filter(TEntity& entity) = 0;
  virtual void ExecuteCollected(std::vector<TEntity*>& entities) = 0;

 private:
  void ReleaseBuffer() {
    for (TEntity* e : buffer_) e->Release();
    buffer_.clear();
  }

  std::unique_ptr<Collector> collector_;
  std::vector<TEntity*> buffer_;
};

}  // namespace engine::ecs
