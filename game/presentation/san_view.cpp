/*
 * Runs a parachute as a chain: Link starts the shrinking tween, its completion calls Landed, which
 * creates the box and starts the fade, and that completion calls Faded, which marks the entity
 * Destroyed. When a tween cannot run, the next step is called directly, so the chain still reaches
 * its end.
 */
#include "game/presentation/san_view.h"

#include "engine/anim/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/battle/entity_service.h"
#include "game/entity/game_entity.h"
#include "game/shell/services.h"

engine::SpriteRenderer* SanView::Sprite() const {
  return sceneObject()->GetBehaviourInChildren<engine::SpriteRenderer>(true);
}

void SanView::Link(GameEntity* entity) {
  MovingView::Link(entity);
  // Undoes the fade and shrink of an earlier use of the same object.
  if (engine::SpriteRenderer* sprite = Sprite()) sprite->alpha = 1.0f;
  engine::SceneObject* self = sceneObject();
  self->SetLocalScale({1.0f, 1.0f});
  engine::TweenManager* t = tweens();
  if (t == nullptr) {
    self->SetLocalScale({kLandedScale, kLandedScale});
    Landed();
    return;
  }
  descent_ = t->Scale(self->localScale(), {kLandedScale, kLandedScale}, kDescentSeconds,
                      [self](engine::Vector2 s) { self->SetLocalScale(s); })
                 .OnComplete([this] { Landed(); });
}

void SanView::UnLink() {
  // Both tweens hold raw pointers to this view, its object or its sprite, so they must stop before
  // the view unlinks.
  descent_.Stop();
  fade_.Stop();
  MovingView::UnLink();
}

void SanView::Landed() {
  if (!LinkedAlive()) return;
  if (_services != nullptr && _services->entityService != nullptr) {
    // Without AirSanPlane the box gets roll 0.
    const int per = _gameEntity->hasAirSanPlane() ? _gameEntity->airSanPlane()->per : 0;
    _services->entityService->CreateBufferBoxEntiy(sceneObject()->position(), per);
  }
  engine::SpriteRenderer* sprite = Sprite();
  engine::TweenManager* t = tweens();
  if (sprite == nullptr || t == nullptr) {
    Faded();
    return;
  }
  fade_ = t->Fade(&sprite->alpha, 0.0f, kFadeSeconds).OnComplete([this] { Faded(); });
}

void SanView::Faded() {
  if (LinkedAlive()) _gameEntity->AddDestroyed(true);
}
