/*
 * Tags the object at link and passes its trigger contacts to the shared weapon contact rule.
 */
#include "game/presentation/bullet_view.h"

#include "engine/scene/scene_object.h"

void BulletView::Link(GameEntity* entity) {
  MovingView::Link(entity);
  sceneObject()->SetTag("Bullet");
}

void BulletView::OnTriggerEnter2D(const engine::TriggerContact& contact) {
  OnWeaponCollisionCheck(contact);
}
