#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/vector2.h"

namespace engine {

// The shared, read-only description of a skeleton: bones, picture attachments and animations.
// Loaded once per template and shared by every Skeleton made from it. The JSON format is
// described in engine/anim/README.md.

// A bone's setup pose, relative to its parent (or to the skeleton for a root bone).
struct BoneData {
  std::string name;
  int parent = -1;  // index of the parent bone; parents come before their children
  Vector2 position;
  float rotation = 0.0f;  // degrees counter-clockwise
  Vector2 scale{1.0f, 1.0f};
};

// A picture carried by a bone. The render layer draws the visible ones in ascending `order`
// (ties in declaration order) with the bone's transform, the offset and the skeleton's tint.
struct AttachmentData {
  std::string name;
  int bone = 0;
  std::string picture;  // resource path of the picture
  Vector2 offset;       // in the bone's space
  float rotation = 0.0f;
  int order = 0;
  bool visible = true;  // in the setup pose
};

// Keyframe tracks. Values are absolute (they replace the setup value of the property while the
// animation plays) and are interpolated linearly between keys, or held with `stepped`. Before the
// first key the first key's value holds; after the last, the last's.
struct FloatKey {
  float time = 0.0f;
  float value = 0.0f;
  bool stepped = false;  // hold this value until the next key
};

struct VectorKey {
  float time = 0.0f;
  Vector2 value;
  bool stepped = false;
};

struct VisibilityKey {
  float time = 0.0f;
  bool visible = true;
};

struct BoneTimeline {
  int bone = 0;
  std::vector<FloatKey> rotate;
  std::vector<VectorKey> translate;
  std::vector<VectorKey> scale;
};

struct AttachmentTimeline {
  int attachment = 0;
  std::vector<VisibilityKey> keys;
};

// A named moment of an animation ("shoot"), raised once per pass when the track's time reaches
// it.
struct EventKey {
  float time = 0.0f;
  std::string name;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

struct AnimationData {
  std::string name;
  float duration = 0.0f;  // seconds; the last key's time unless given
  std::vector<BoneTimeline> bones;
  std::vector<AttachmentTimeline> attachments;
  std::vector<EventKey> events;  // sorted by time
};

class SkeletonData {
 public:
  // Parses a skeleton description. `source` names the file or template in error messages.
  // Raises engine::Error naming the source and the place of the fault (an unknown parent, a
  // bone listed after its child, an animation key on an unknown bone, a malformed value).
  static std::shared_ptr<const SkeletonData> FromJson(const nlohmann::ordered_json& json,
                                                      std::string_view source);
  static std::shared_ptr<const SkeletonData> FromJsonText(std::string_view text,
                                                          std::string_view source);

  const std::string& source() const { return source_; }
  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<AttachmentData>& attachments() const { return attachments_; }
  const std::vector<AnimationData>& animations() const { return animations_; }
  // Attachment indices in drawing order.
  const std::vector<int>& drawOrder() const { return drawOrder_; }
  // The bone the game aims (a gun, a head), or -1.
  int aimBone() const { return aimBone_; }

  // Index by name, or -1.
  int FindBone(std::string_view name) const;
  int FindAttachment(std::string_view name) const;
  const AnimationData* FindAnimation(std::string_view name) const;

 private:
  std::string source_;
  std::vector<BoneData> bones_;
  std::vector<AttachmentData> attachments_;
  std::vector<AnimationData> animations_;
  std::vector<int> drawOrder_;
  int aimBone_ = -1;
};

}  // namespace engine
