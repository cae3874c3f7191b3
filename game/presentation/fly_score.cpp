/*
 * Shows a text that climbs and fades, then marks its entity Destroyed. Link resets the clock,
 * fills the label and starts the tweens; Update counts game time separately, so the entity ends on
 * time even when no panel or world is there to animate.
 */
#include "game/presentation/fly_score.h"

#include "engine/anim/tween_manager.h"
#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "engine/world/text_label_renderer.h"
#include "engine/world/world.h"
#include "game/entity/game_entity.h"

void FlyScore::Link(GameEntity* entity) {
  waitTime = 1.0f;
  tempTime = 0.0f;
  ViewControler::Link(entity);
  // The children belong to the object and survive pooling, so they are looked up at the first link
  // only.
  if (!_isInit) {
    panel = sceneObject()->FindChild("panel");
    comp = panel != nullptr ? panel->FindChild("n0") : nullptr;
    txt = comp != nullptr ? comp->GetBehaviour<engine::TextLabelRenderer>() : nullptr;
    _isInit = true;
  }
  if (entity->hasPosition()) SetPosition(entity->position()->value);
  _info = entity->hasSkinName() ? entity->skinName()->value : std::string();
  if (txt != nullptr) txt->SetText(_info);
  _isShow = true;
  PlayT0();
}

void FlyScore::UnLink() {
  // Both tweens write into the panel and label, and would disturb the next text if they outlived
  // this link.
  rise_.Stop();
  fade_.Stop();
  _isShow = false;
  ViewControler::UnLink();
}

void FlyScore::PlayT0() {
  if (panel == nullptr) return;
  // The previous run left the panel raised and the label faded out, so both are put back first.
  panel->SetLocalPosition({0.0f, 0.0f});
  if (txt != nullptr) txt->alpha = 1.0f;
  engine::World* w = world();
  if (w == nullptr) return;
  engine::SceneObject* p = panel;
  rise_ = w->tweens().Move({0.0f, 0.0f}, {0.0f, kRise}, waitTime,
                           [p](engine::Vector2 at) { p->SetLocalPosition(at); });
  // With waitTime 1 the fade starts at 0.5 s and ends at 1 s, together with the climb.
  if (txt != nullptr) {
    // Fully visible for the first half, gone by the end.
    fade_ = w->tweens().Fade(&txt->alpha, 0.0f, waitTime * 0.5f).SetDelay(waitTime * 0.5f);
  }
}

void FlyScore::Update() {
  if (!LinkedAlive()) return;
  tempTime += engine::Time::Shared().deltaTime();
  if (tempTime >= waitTime) _gameEntity->AddDestroyed(true);
}
