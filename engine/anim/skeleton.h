#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/affine2.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/tint.h"
#include "engine/core/vector2.h"

namespace engine {

// A bone's local pose: relative to its parent bone (or to the skeleton for a root bone).
struct BonePose {
  Vector2 position;
  float rotation = 0.0f;  // degrees counter-clockwise
  Vector2 scale{1.0f, 1.0f};
};

// One picture to draw: what, and where in skeleton space. Entries of Skeleton::DrawList().
struct AttachmentPose {
  const AttachmentData* attachment = nullptr;
  Affine2 transform;  // bone transform times the attachment's offset and rotation
};

// A posed, animated instance of a SkeletonData: the scene layer wraps it in an object that gives
// it a position and rotation in the world.
//
// Skeleton space is the skeleton object's own space: bones are placed through their parent
// chains, then the skeleton's scale applies; the object's position and rotation do not (the
// scene layer adds those).
//
// Animations play on numbered tracks (0 to kMaxTracks - 1). Every Update, tracks are advanced in
// ascending order and posed in that order, so a higher track's keys override a lower track's for
// the properties both key. Notifications, raised from inside Update in time order per track:
//  - an event listener hears every event key of the animation once per pass, when the track's
//    time reaches the key's time, also when one frame step jumps over it (or over whole passes);
//  - a completion listener hears a looping animation at the end of every pass, and a one-shot
//    animation once when it reaches its end. A finished one-shot animation holds its last pose
//    on its track until the track is cleared or given another animation.
// Listeners may change animations, clear tracks and add or remove listeners; when a listener
// replaces or clears the track it is hearing, the rest of that track's step is dropped.
class Skeleton {
 public:
  static constexpr int kMaxTracks = 16;

  using EventListener = std::function<void(int track, const EventKey& event)>;
  using CompleteListener = std::function<void(int track, const AnimationData& animation)>;

  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  ~Skeleton();
  Skeleton(Skeleton&&) noexcept;
  Skeleton& operator=(Skeleton&&) noexcept;

  const SkeletonData& data() const { return *data_; }

  // Bones. Indices are those of SkeletonData::bones(); -1 from FindBone when absent.
  int FindBone(std::string_view name) const { return data_->FindBone(name); }
  int boneCount() const { return static_cast<int>(data_->bones().size()); }
  // The bone's local pose after the last Update (setup pose overridden by the tracks).
  const BonePose& LocalPose(int bone) const;
  // Bone transform in skeleton space.
  const Affine2& BoneTransform(int bone) const;
  Vector2 BonePosition(int bone) const { return BoneTransform(bone).Translation(); }
  float BoneRotation(int bone) const { return BoneTransform(bone).Rotation(); }

  // The aim bone (a gun, a head) turns to the angle the game sets, whatever its parents and the
  // animations do. Degrees counter-clockwise in skeleton space; its up axis then points along
  // "up rotated by degrees". The aim bone is the data's `aim` unless SetAimBone names another.
  int aimBone() const { return aimBone_; }
  void SetAimBone(int bone);
  void SetAimRotation(float degrees);
  // Turns the aim bone's up axis toward `point` (skeleton space); nothing if it sits on it.
  void AimAt(Vector2 point);
  // Back to the animated rotation.
  void ClearAim();
  bool hasAim() const { return aimSet_; }
  float aimRotation() const { return aimRotation_; }

  // Multiplied into every attachment when drawn.
  const Tint& color() const { return color_; }
  void SetColor(Tint color) { color_ = color; }
  // Per-axis scale of the whole skeleton (negative mirrors).
  Vector2 scale() const { return scale_; }
  void SetScale(Vector2 scale);

  // Plays `animation` on `track` from its start, replacing what the track played (no event or
  // completion is raised for the replaced one). Raises engine::Error for an unknown animation
  // or a track outside 0..kMaxTracks-1.
  void SetAnimation(int track, std::string_view animation, bool loop);
  void ClearTrack(int track);
  void ClearTracks();
  // What a track plays (null when empty), its time in seconds within the current pass, and
  // whether a one-shot animation has finished.
  const AnimationData* TrackAnimation(int track) const;
  float TrackTime(int track) const;
  bool TrackFinished(int track) const;

  // Advances every track by `deltaTime` seconds, raises the notifications, and poses the bones.
  void Update(float deltaTime);

  // Listener ids are positive and never reused by one skeleton.
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);
  int AddCompleteListener(CompleteListener listener);
  void RemoveCompleteListener(int id);

  bool AttachmentVisible(int attachment) const;
  // Visible attachments in drawing order with their transforms; valid until the skeleton changes.
  const std::vector<AttachmentPose>& DrawList() const;

 private:
  struct Track;
  template <typename Fn>
  struct Listeners;

  void RaiseEvents(int track, float from, float to, bool closed, std::uint32_t generation);
  bool TrackChanged(int track, std::uint32_t generation) const;
  void EnsurePosed() const;
  void Invalidate() { posed_ = false; }

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::unique_ptr<Listeners<EventListener>> eventListeners_;
  std::unique_ptr<Listeners<CompleteListener>> completeListeners_;
  int nextListenerId_ = 1;

  int aimBone_ = -1;
  bool aimSet_ = false;
  float aimRotation_ = 0.0f;
  Tint color_;
  Vector2 scale_{1.0f, 1.0f};

  // Pose cache, rebuilt on demand after a change.
  mutable bool posed_ = false;
  mutable std::vector<BonePose> local_;
  mutable std::vector<Affine2> world_;
  mutable std::vector<bool> visible_;
  mutable std::vector<AttachmentPose> drawList_;
};

}  // namespace engine
