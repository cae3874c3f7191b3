/*
 * Ties a skeleton animation to the life of an explosion entity. Link subscribes in two directions:
 * to the entity for the animation name, and to the skeleton for the end of the animation. The name
 * starts the animation on one track, and its completion sets the Boom state to OVER. UnLink takes
 * back both subscriptions, so a reused view does not react for its former entity.
 */
#include "game/presentation/boom_view.h"

#include "engine/anim/skeleton.h"
#include "engine/scene/scene_object.h"
#include "engine/world/skeleton_animation.h"
#include "game/entity/game_entity.h"

void BoomView::Configure(const engine::TemplateFields& fields) {
  if (engine::SceneObject* o = fields.Object("skeletonAni")) {
    skeletonAni = o->GetBehaviour<engine::SkeletonAnimation>();
  }
  trackIndex = fields.Int("trackIndex", trackIndex);
}

void BoomView::Link(GameEntity* entity) {
  ViewControler::Link(entity);
  if (entity->hasPosition()) {
    SetPosition(entity->position()->value);
  } else {
    sceneObject()->SetLocalPosition({0.0f, 0.0f});
  }
  // Used when the template field named no object or one without the animation; the search covers
  // the children too.
  if (skeletonAni == nullptr) {
    skeletonAni = sceneObject()->GetBehaviourInChildren<engine::SkeletonAnimation>(true);
  }
  // Id 0 stands for "not subscribed", so a repeated Link does not add a second listener.
  if (skeletonAni != nullptr && skeletonAni->hasSkeleton() && completeListener_ == 0) {
    completeListener_ = skeletonAni->skeleton().AddCompleteListener(
        [this](int track, const engine::AnimationData&) {
          // Completions on other tracks do not end the explosion, nor do those that arrive once
          // the entity has lost its Boom component.
          if (track != trackIndex || !LinkedAlive() || !_gameEntity->hasBoom()) return;
          _gameEntity->boom()->state = AttackState::OVER;
        });
  }
  entity->AddAnimalNameListener(static_cast<IAnimalNameListener*>(this));
}

void BoomView::UnLink() {
  if (_gameEntity != nullptr && _gameEntity->isEnabled()) {
    _gameEntity->RemoveAnimalNameListener(static_cast<IAnimalNameListener*>(this), true);
  }
  if (skeletonAni != nullptr && skeletonAni->hasSkeleton()) {
    if (completeListener_ != 0) skeletonAni->skeleton().RemoveCompleteListener(completeListener_);
    skeletonAni->skeleton().ClearTrack(trackIndex);
  }
  completeListener_ = 0;
  ViewControler::UnLink();
}

void BoomView::OnAnimalName(GameEntity*, const std::string& value, bool isLoop) {
  if (skeletonAni == nullptr || !skeletonAni->hasSkeleton()) return;
  // Clears only this view's track, so animations on other tracks play on.
  skeletonAni->skeleton().ClearTrack(trackIndex);
  skeletonAni->skeleton().SetAnimation(trackIndex, value, isLoop);
}

void BoomView::OnTriggerEnter2D(const engine::TriggerContact& contact) {
  OnWeaponCollisionCheck(contact);
}
