#pragma once

#include <string>

#include "engine/anim/tween.h"
#include "game/presentation/view_controler.h"

namespace engine {
class SceneObject;
class TextLabelRenderer;
}  // namespace engine

// The floating experience text over a destroyed tank or a broken crate ("+300 exp"): bound to
// the entity of LogicBase::CreateFlyScoreEntity (template "FlyScore", SkinName = the text). At
// link it shows the text at the entity's Position and plays its rise-and-fade ("t0"); after
// `waitTime` seconds of game time it marks its entity Destroyed and goes back to its pool.
//
// The template's panel is the child "panel" with the text label "n0".
class FlyScore : public ViewControler {
 public:
  static constexpr float kRise = 1.2f;  // world units the text climbs while it shows

  void Link(GameEntity* entity) override;
  void UnLink() override;

  engine::TextLabelRenderer* txt = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::SceneObject* comp = nullptr;
  bool _isInit = false;
  bool _isShow = false;
  std::string _info;
  float waitTime = 1.0f;
  float tempTime = 0.0f;

 protected:
  void Update() override;

 private:
  void PlayT0();

  engine::Tween rise_;
  engine::Tween fade_;
};
