/*
 * Lets one tank collect the box: the contact pays out the experience at once, then two tweens
 * shrink the box and move it to the tank, and the end of the move marks the entity Destroyed.
 */
#include "game/presentation/bee_box_view.h"

#include "engine/anim/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/world/find_in_parents.h"
#include "engine/world/world.h"
#include "game/entity/game_entity.h"

void BeeBoxView::Link(GameEntity* entity) {
  ViewControler::Link(entity);
  if (entity->hasPosition()) SetPosition(entity->position()->value);
  _canCollision = true;
}

void BeeBoxView::UnLink() {
  // The tweens write to this object and call back into this view, so they must end before the
  // object goes back for reuse.
  shrink_.Stop();
  fly_.Stop();
  _canCollision = false;
  // A collected box ends at scale 0; without this reset it would be invisible at its next link.
  sceneObject()->SetLocalScale({1.0f, 1.0f});
  ViewControler::UnLink();
}

void BeeBoxView::OnTriggerEnter2D(const engine::TriggerContact& contact) {
  if (contact.otherTag != "Tank" || !_canCollision || !LinkedAlive()) return;
  auto* tankView = engine::FindInParents<ViewControler>(contact.other);
  if (tankView == nullptr) return;
  _canCollision = false;  // one pickup only
  const int exp = _gameEntity->hasBeeBox() ? _gameEntity->beeBox()->exp : 0;
  tankView->AddExpAndScore(exp, 0, false);

  engine::World* w = world();
  // Without a world there are no tweens to wait for, so the pickup finishes immediately.
  if (w == nullptr) {
    Collected();
    return;
  }
  engine::SceneObject* self = sceneObject();
  shrink_ = w->tweens().Scale(self->localScale(), {0.0f, 0.0f}, kShrinkSeconds,
                              [self](engine::Vector2 s) { self->SetLocalScale(s); });
  // The move ends the pickup because it is the longer tween: 0.5 s against 0.4 s for the shrink.
  // Its target is the tank's position at contact; the box does not follow a tank that drives on.
  fly_ = w->tweens()
             .Move(self->position(), tankView->Position(), kFlySeconds,
                   [self](engine::Vector2 p) { self->SetPosition(p); })
             .OnComplete([this] { Collected(); });
}

void BeeBoxView::Collected() {
  if (LinkedAlive()) _gameEntity->AddDestroyed(true);
}
