/*
 * Replaces the global operator new and delete so that each allocation adds one to a call total and
 * its requested size to a byte total before malloc or aligned_alloc serves it. The deletes leave
 * both totals alone, so they only grow and a caller subtracts two readings.
 */
#include "common/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialized, so allocations made by static constructors in other files are already
// counted correctly.
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_bytes{0};

void Count(std::size_t size) {
  // Relaxed order is enough: concurrent adds lose nothing, and no other data is published through
  // the totals.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  g_bytes.fetch_add(size, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
  Count(size);
  // malloc(0) may return null, which would be mistaken for exhaustion here. The byte total still
  // grows by 0.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Count(size);
  const auto a = static_cast<std::size_t>(align);
  if (size == 0) size = a;
  // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 128, while 100 are
  // counted.
  size = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, size)) return p;
  throw std::bad_alloc();
}

}  // namespace

std::uint64_t bench::AllocationCount() {
  return g_allocations.load(std::memory_order_relaxed);
}

std::uint64_t bench::AllocatedBytes() {
  return g_bytes.load(std::memory_order_relaxed);
}

void bench::CountAllocation(std::size_t size) {
  Count(size);
}

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    // An exception leaving a noexcept function would end the program, so failure becomes null.
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
