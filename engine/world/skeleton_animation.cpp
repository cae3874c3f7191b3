/*
 * Poses a skeleton over time and copies its visible attachments into draw-list sprites. SetData
 * comes first, OnAttach then adds one sprite per attachment, Update advances the animation and
 * SyncDraw writes the pose out. handles_ and pictures_ are both indexed by the attachment's place
 * in the data.
 */
#include "engine/world/skeleton_animation.h"

#include "engine/anim/affine2.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::SetData(std::shared_ptr<const SkeletonData> data) {
  skeleton_.emplace(std::move(data));
  picturesGeneration_ = 0;
  pictures_.assign(skeleton_->data().attachments().size(), nullptr);
}

Vector2 SkeletonAnimation::BoneWorldPosition(std::string_view bone) const {
  const SceneObject& object = *sceneObject();
  if (!skeleton_) return object.position();
  const int index = skeleton_->FindBone(bone);
  if (index < 0) return object.position();
  return object.TransformPoint(skeleton_->BonePosition(index));
}

void SkeletonAnimation::AimAtWorld(Vector2 world) {
  if (!skeleton_) return;
  // The skeleton works in the object's own space, so the world point is converted first.
  skeleton_->AimAt(sceneObject()->InverseTransformPoint(world));
}

void SkeletonAnimation::OnAttach(World& world) {
  // Without data no sprites are made, and SetData does not make them later, so the data must be
  // set before going live to be drawn.
  if (!skeleton_) return;
  if (!startAnimation.empty()) skeleton_->SetAnimation(0, startAnimation, startLoop);
  handles_.clear();
  for (std::size_t i = 0; i < skeleton_->data().attachments().size(); ++i) {
    handles_.push_back(world.drawList().Add(Sprite{}));
  }
  SyncDraw(world);
}

void SkeletonAnimation::OnDetach(World& world) {
  for (DrawHandle h : handles_) world.drawList().Remove(h);
  handles_.clear();
}

void SkeletonAnimation::Update() {
  if (!skeleton_ || world() == nullptr) return;
  skeleton_->Update(world()->time().deltaTime() * timeScale);
}

void SkeletonAnimation::SyncDraw(World& world) {
  if (!skeleton_) return;
  const auto& attachments = skeleton_->data().attachments();
  if (picturesGeneration_ != world.pictureGeneration()) {
    for (std::size_t i = 0; i < attachments.size(); ++i) {
      pictures_[i] = world.LoadPicture(attachments[i].picture);
    }
    picturesGeneration_ = world.pictureGeneration();
  }
  const SceneObject& object = *sceneObject();
  const Affine2 objectTransform =
      Affine2::FromTRS(object.position(), object.rotation(), object.lossyScale());
  const Tint& tint = skeleton_->color();
  // Everything is hidden first, so an attachment that has left the draw list does not linger.
  for (DrawHandle h : handles_) world.drawList().sprite(h).visible = false;
  const auto& poses = skeleton_->DrawList();
  for (std::size_t k = 0; k < poses.size(); ++k) {
    const AttachmentPose& pose = poses[k];
    // Pointer distance gives the index, which needs pose.attachment to point into this same array.
    const auto index = static_cast<std::size_t>(pose.attachment - attachments.data());
    if (index >= handles_.size()) continue;
    const Affine2 t = objectTransform * pose.transform;
    Sprite& s = world.drawList().sprite(handles_[index]);
    s.picture = pictures_[index];
    s.position = t.Translation();
    s.rotation = t.Rotation();
    s.scale = t.Scale();
    s.tint = Color{tint.r, tint.g, tint.b, tint.a};
    s.alpha = 1.0f;
    // With order 10 the third pose gets 12, so the skeleton takes up a run of orders in its layer.
    s.sort = {sortingLayer, order + static_cast<int>(k)};
    s.visible = true;
  }
}

}  // namespace engine
