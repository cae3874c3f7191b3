#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/render/draw_list.h"
#include "engine/world/world_component.h"

namespace engine {

struct Picture;

// A skeletal animation shown at its object: engine::Skeleton posed every frame (Update stage,
// by the frame's game time times `timeScale`) and its visible attachments drawn with the
// object's world transform, the skeleton's tint and the sorting `order` plus the attachment's
// place in the draw order.
//
// Aim: AimAtWorld turns the skeleton's aim bone toward a world point.
// Events and completions: skeleton().AddEventListener / AddCompleteListener.
class SkeletonAnimation : public WorldComponent {
 public:
  SkeletonAnimation();
  ~SkeletonAnimation() override;

  int sortingLayer = 0;
  int order = 0;
  float timeScale = 1.0f;
  // Played on track 0 each time the component goes live (empty: none).
  std::string startAnimation;
  bool startLoop = true;

  void SetData(std::shared_ptr<const SkeletonData> data);
  bool hasSkeleton() const { return skeleton_.has_value(); }
  // Requires SetData first.
  Skeleton& skeleton() { return *skeleton_; }
  const Skeleton& skeleton() const { return *skeleton_; }

  // A bone's place in the world, by name; the object's position when the bone is unknown.
  Vector2 BoneWorldPosition(std::string_view bone) const;
  // Turns the aim bone toward `world` (world units).
  void AimAtWorld(Vector2 world);

  const std::vector<DrawHandle>& handles() const { return handles_; }

 protected:
  void OnAttach(World& world) override;
  void OnDetach(World& world) override;
  void Update() override;

 private:
  void SyncDraw(World& world) override;
  void OnWorldGone() override { handles_.clear(); }

  std::optional<Skeleton> skeleton_;
  std::vector<DrawHandle> handles_;       // one per attachment of the data
  std::vector<const Picture*> pictures_;  // by attachment
  std::uint32_t picturesGeneration_ = 0;  // the world's picture generation they were taken at
};

}  // namespace engine
