#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ZUVUtility {

// Data of the ad manager's events: the network the notice is about ("unset" for a general one)
// and the show rules' answers at the moment the event was raised.
class AdEventArgs {
 public:
  AdEventArgs() = default;
  AdEventArgs(std::string network, bool iadReady, bool radReady)
      : Network(std::move(network)), isIADReady_(iadReady), isRADReady_(radReady) {}

  void* data = nullptr;
  std::string Network;
  bool IsIADReady() const { return isIADReady_; }
  bool IsRADReady() const { return isRADReady_; }

 private:
  bool isIADReady_ = false;
  bool isRADReady_ = false;
};

// A handler receives the sender and the event data.
using AdEventHandler = std::function<void(const void* sender, const AdEventArgs& args)>;

// One event of the ad manager: a list of handlers called in subscription order. Handlers may
// subscribe or unsubscribe (also themselves) while the event is being raised; the round in
// progress is not disturbed.
class AdEvent {
 public:
  // Returns a token for Unsubscribe.
  int Subscribe(AdEventHandler handler) {
    handlers_.emplace_back(++lastToken_, std::move(handler));
    return lastToken_;
  }
  void Unsubscribe(int token) {
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
  }
  void Raise(const void* sender, const AdEventArgs& args) const {
    auto round = handlers_;
    for (const auto& [token, handler] : round) handler(sender, args);
  }
  std::size_t count() const { return handlers_.size(); }

 private:
  std::vector<std::pair<int, AdEventHandler>> handlers_;
  int lastToken_ = 0;
};

}  // namespace ZUVUtility
