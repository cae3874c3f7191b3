#include "game/ads/ad_manager.h"

#include "engine/core/error.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace ZUVUtility {

AdManager* AdManager::_instance = nullptr;

AdManager::AdManager() {
  _instance = this;
}

AdManager::~AdManager() {
  if (_instance == this) _instance = nullptr;
}

AdManager& AdManager::Instance() {
  if (_instance == nullptr) throw engine::Error("AdManager 还没有初始化。");
  return *_instance;
}

AdManager* AdManager::TryInstance() {
  return _instance;
}

void AdManager::Awake() {
  sceneObject()->manager().KeepAcrossLoads(sceneObject());
}

// No ad units are configured yet, so nothing is ever loaded and every show rule refuses.
bool AdManager::CanShowIAD() const {
  return false;
}
bool AdManager::CanShowRAD() const {
  return false;
}

bool AdManager::ShowIAD() {
  return CanShowIAD();
}
bool AdManager::ShowRAD() {
  return CanShowRAD();
}

}  // namespace ZUVUtility
