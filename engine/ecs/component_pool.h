#pragma once

#include <cassert>
#include <cstddef>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/ecs/component.h"

namespace engine::ecs {

// The instances of one component index of a context. Spare instances (removed or replaced ones)
// wait on a list and are handed out again first, newest first. New instances are built in place
// inside chunks of storage owned by the pool, side by side, so that the records of one component
// sit together in memory; a chunk is never moved or freed before the pool, so an instance's
// address stays valid for the pool's whole life. The chunks grow from 8 records to about 16 KB.
//
// Instances made elsewhere (a flag's shared instance, say) may be returned too: they join the
// spare list and are handed out like the others, but the pool never destroys them.
class ComponentPool {
 public:
  ComponentPool() = default;
  ~ComponentPool();
  ComponentPool(ComponentPool&& other) noexcept;
  ComponentPool& operator=(ComponentPool&&) = delete;
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;

  // A spare instance, or a new value-initialised T. T must be the record type of the index.
  template <typename T>
  T* Create();
  void Return(IComponent* component) { spare_.push_back(component); }
  int spareCount() const { return static_cast<int>(spare_.size()); }

 private:
  struct Chunk {
    void* storage;
    std::size_t constructed;
    void (*destroy)(void* storage, std::size_t constructed);
  };

  template <typename T>
  static constexpr bool kOverAligned = alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__;

  template <typename T>
  static void DestroyChunk(void* storage, std::size_t constructed) {
    T* records = static_cast<T*>(storage);
    for (std::size_t i = 0; i < constructed; ++i) records[i].~T();
    if constexpr (kOverAligned<T>) {
      ::operator delete(storage, std::align_val_t{alignof(T)});
    } else {
      ::operator delete(storage);
    }
  }

  template <typename T>
  void StartChunk();

  std::vector<IComponent*> spare_;
  std::vector<Chunk> chunks_;
  // Unbuilt room at the end of the newest chunk, which holds records of `type_`.
  std::byte* next_ = nullptr;
  std::size_t left_ = 0;
  const std::type_info* type_ = nullptr;
  std::size_t nextChunkRecords_ = 8;
};

inline ComponentPool::~ComponentPool() {
  for (const Chunk& chunk : chunks_) chunk.destroy(chunk.storage, chunk.constructed);
}

inline ComponentPool::ComponentPool(ComponentPool&& other) noexcept
    : spare_(std::move(other.spare_)),
      chunks_(std::move(other.chunks_)),
      next_(other.next_),
      left_(other.left_),
      type_(other.type_),
      nextChunkRecords_(other.nextChunkRecords_) {
  other.chunks_.clear();
  other.next_ = nullptr;
  other.left_ = 0;
  other.type_ = nullptr;
}

template <typename T>
T* ComponentPool::Create() {
  static_assert(std::is_base_of_v<IComponent, T>, "components derive from IComponent");
  if (!spare_.empty()) {
    IComponent* spare = spare_.back();
    spare_.pop_back();
    assert(typeid(*spare) == typeid(T) && "component pool holds another record type");
    return static_cast<T*>(spare);
  }
  if (left_ == 0 || type_ != &typeid(T)) StartChunk<T>();
  T* record = ::new (static_cast<void*>(next_)) T();
  next_ += sizeof(T);
  --left_;
  ++chunks_.back().constructed;
  return record;
}

template <typename T>
void ComponentPool::StartChunk() {
  constexpr std::size_t kChunkBytes = 16 * 1024;
  constexpr std::size_t kMostRecords = kChunkBytes / sizeof(T) > 8 ? kChunkBytes / sizeof(T) : 8;
  const std::size_t records = nextChunkRecords_ < kMostRecords ? nextChunkRecords_ : kMostRecords;
  // Room first, so that recording the chunk cannot throw once its storage is taken.
  if (chunks_.size() == chunks_.capacity()) chunks_.reserve(chunks_.empty() ? 4 : chunks_.size() * 2);
  void* storage;
  if constexpr (kOverAligned<T>) {
    storage = ::operator new(records * sizeof(T), std::align_val_t{alignof(T)});
  } else {
    storage = ::operator new(records * sizeof(T));
  }
  chunks_.push_back(Chunk{storage, 0, &DestroyChunk<T>});
  next_ = static_cast<std::byte*>(storage);
  left_ = records;
  type_ = &typeid(T);
  nextChunkRecords_ = records * 2;
}

}  // namespace engine::ecs
