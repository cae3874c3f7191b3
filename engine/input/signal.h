#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A list of callbacks raised together, in the order they were connected. Handlers may connect
// and disconnect handlers (themselves included) while being called: a handler connected during
// an emit is first called by the next emit, one disconnected is not called again. Emitting
// allocates nothing.
template <typename... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for Disconnect; ids are positive and not reused by one signal.
  int Connect(Handler handler) {
    entries_.push_back(std::make_shared<Entry>(Entry{nextId_, std::move(handler), false}));
    return nextId_++;
  }

  void Disconnect(int id) {
    for (auto& e : entries_) {
      if (e->id == id) e->removed = true;
    }
    if (emitting_ == 0) Compact();
  }

  void DisconnectAll() {
    for (auto& e : entries_) e->removed = true;
    if (emitting_ == 0) Compact();
  }

  void Emit(Args... args) {
    ++emitting_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
      std::shared_ptr<Entry> entry = entries_[i];  // keeps the handler alive through its call
      if (!entry->removed) entry->handler(args...);
    }
    if (--emitting_ == 0) Compact();
  }

  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e->removed ? 0 : 1;
    return n;
  }

 private:
  struct Entry {
    int id;
    Handler handler;
    bool removed;
  };
  void Compact() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
  int emitting_ = 0;
};

}  // namespace engine
