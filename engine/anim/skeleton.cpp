/*
 * Plays animations on numbered tracks and turns the result into bone transforms and a draw list.
 * Update moves the track clocks and raises notifications but computes no pose: it clears a flag,
 * as the setters for aim and scale do, and the next pose query makes EnsurePosed rebuild the
 * cache. Listeners run in the middle of Update and may change tracks, so a generation counter per
 * track tells the loop when to drop the rest of a step. Tracks and draw list hold pointers into
 * the shared data, which the skeleton keeps alive.
 */
#include "engine/anim/skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/error.h"

namespace engine {

namespace {

// Steps back one from the first key after `time`: with keys at 0, 1 and 2 and time 1.5,
// upper_bound gives index 2 and the result is 1. The time must not lie before the first key, or
// the subtraction wraps around. Of several keys at one time the last wins.
template <typename Key>
std::size_t SegmentAt(const std::vector<Key>& keys, float time) {
  // The last key at or before `time` (keys are sorted; the caller checked the ends).
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Key& k) { return t < k.time; });
  return static_cast<std::size_t>(it - keys.begin()) - 1;
}

// Needs at least one key, since both end checks read the vector. They also leave a time strictly
// inside the keys, so keys[i + 1] exists.
float Sample(const std::vector<FloatKey>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const std::size_t i = SegmentAt(keys, time);
  const FloatKey& a = keys[i];
  const FloatKey& b = keys[i + 1];
  if (a.stepped || b.time <= a.time) return a.value;
  // Angles get no wrap-around: halfway from 350 to 10 the result is 180, not 0.
  return a.value + (b.value - a.value) * ((time - a.time) / (b.time - a.time));
}

Vector2 Sample(const std::vector<VectorKey>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const std::size_t i = SegmentAt(keys, time);
  const VectorKey& a = keys[i];
  const VectorKey& b = keys[i + 1];
  if (a.stepped || b.time <= a.time) return a.value;
  return Vector2::Lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

bool Sample(const std::vector<VisibilityKey>& keys, float time) {
  if (time <= keys.front().time) return keys.front().visible;
  if (time >= keys.back().time) return keys.back().visible;
  return keys[SegmentAt(keys, time)].visible;
}

void CheckTrack(int track) {
  if (track < 0 || track >= Skeleton::kMaxTracks) {
    throw Error("Animation track " + std::to_string(track) + " is out of range",
                "tracks are numbered 0 to " + std::to_string(Skeleton::kMaxTracks - 1));
  }
}

}  // namespace

struct Skeleton::Track {
  const AnimationData* animation = nullptr;
  float time = 0.0f;
  bool loop = false;
  bool finished = false;
  std::uint32_t generation = 0;  // bumped whenever the track is replaced or cleared
};

// Listeners stay callable while they add or remove listeners: entries are shared so that a call
// in progress keeps its function alive, and removal during a dispatch only marks the entry.
template <typename Fn>
struct Skeleton::Listeners {
  struct Entry {
    int id = 0;
    Fn fn;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries;
  // Depth of nested Dispatch calls. Entries are erased only at 0, because erasing would shift the
  // indices a running loop relies on.
  int dispatching = 0;

  void Add(int id, Fn fn) { entries.push_back(std::make_shared<Entry>(Entry{id, std::move(fn)})); }
  void Remove(int id) {
    for (auto& e : entries) {
      if (e->id == id) e->removed = true;
    }
    if (dispatching == 0) Compact();
  }
  void Compact() {
    std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
  }
  template <typename... Args>
  void Dispatch(Args&&... args) {
    ++dispatching;
    // Goes by index and reads size() afresh because a listener may add entries and reallocate the
    // vector; one added here is still called in this same dispatch.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      std::shared_ptr<Entry> entry = entries[i];
      if (!entry->removed) entry->fn(args...);
    }
    if (--dispatching == 0) Compact();
  }
};

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)),
      eventListeners_(std::make_unique<Listeners<EventListener>>()),
      completeListeners_(std::make_unique<Listeners<CompleteListener>>()) {
  if (!data_) throw Error("A skeleton needs skeleton data", "load it with SkeletonData::FromJson");
  aimBone_ = data_->aimBone();
  tracks_.resize(kMaxTracks);
}

// Defined here, where Track and Listeners are complete types, as destroying or moving their owners
// requires.
Skeleton::~Skeleton() = default;
Skeleton::Skeleton(Skeleton&&) noexcept = default;
Skeleton& Skeleton::operator=(Skeleton&&) noexcept = default;

void Skeleton::SetAimBone(int bone) {
  aimBone_ = (bone >= 0 && bone < boneCount()) ? bone : -1;
  Invalidate();
}

void Skeleton::SetAimRotation(float degrees) {
  aimSet_ = true;
  aimRotation_ = degrees;
  Invalidate();
}

void Skeleton::AimAt(Vector2 point) {
  if (aimBone_ < 0) return;
  // The aim bone's pivot does not depend on its own rotation.
  const Vector2 d = point - BonePosition(aimBone_);
  if (d.SqrLength() < 1e-12f) return;
  // The up axis turned by an angle a points along (-sin a, cos a), hence the order of the
  // arguments: a point straight to the right, d = (1, 0), gives atan2(-1, 0), which is -90
  // degrees.
  SetAimRotation(std::atan2(-d.x, d.y) * 180.0f / std::numbers::pi_v<float>);
}

void Skeleton::ClearAim() {
  aimSet_ = false;
  Invalidate();
}

void Skeleton::SetScale(Vector2 scale) {
  scale_ = scale;
  Invalidate();
}

void Skeleton::SetAnimation(int track, std::string_view animation, bool loop) {
  CheckTrack(track);
  const AnimationData* anim = data_->FindAnimation(animation);
  if (!anim) {
    throw Error(
        "Animation not found: " + std::string(animation) + " (skeleton '" + data_->source() + "')",
        "the animation must be listed under \"animations\" of the skeleton");
  }
  Track& t = tracks_[static_cast<std::size_t>(track)];
  t.animation = anim;
  t.time = 0.0f;
  t.loop = loop;
  t.finished = false;
  // Bumped even when the same animation starts again, which comparing animation pointers would
  // miss.
  ++t.generation;
  Invalidate();
}

void Skeleton::ClearTrack(int track) {
  if (track < 0 || track >= kMaxTracks) return;
  Track& t = tracks_[static_cast<std::size_t>(track)];
  t.animation = nullptr;
  t.time = 0.0f;
  t.finished = false;
  ++t.generation;
  Invalidate();
}

void Skeleton::ClearTracks() {
  for (int i = 0; i < kMaxTracks; ++i) ClearTrack(i);
}

const AnimationData* Skeleton::TrackAnimation(int track) const {
  if (track < 0 || track >= kMaxTracks) return nullptr;
  return tracks_[static_cast<std::size_t>(track)].animation;
}

float Skeleton::TrackTime(int track) const {
  if (track < 0 || track >= kMaxTracks) return 0.0f;
  return tracks_[static_cast<std::size_t>(track)].time;
}

bool Skeleton::TrackFinished(int track) const {
  if (track < 0 || track >= kMaxTracks) return false;
  return tracks_[static_cast<std::size_t>(track)].finished;
}

bool Skeleton::TrackChanged(int track, std::uint32_t generation) const {
  return tracks_[static_cast<std::size_t>(track)].generation != generation;
}

void Skeleton::RaiseEvents(int track, float from, float to, bool closed, std::uint32_t generation) {
  const AnimationData* anim = tracks_[static_cast<std::size_t>(track)].animation;
  for (const EventKey& key : anim->events) {
    if (key.time < from) continue;
    if (closed ? key.time > to : key.time >= to) break;
    eventListeners_->Dispatch(track, key);
    if (TrackChanged(track, generation)) return;
  }
}

void Skeleton::Update(float deltaTime) {
  const float dt = std::max(0.0f, deltaTime);
  // An animation that a listener starts on a higher track is advanced in this same Update; on a
  // lower track it waits for the next one.
  for (int i = 0; i < kMaxTracks; ++i) {
    Track& t = tracks_[static_cast<std::size_t>(i)];
    if (!t.animation || t.finished) continue;
    const std::uint32_t gen = t.generation;
    const AnimationData& anim = *t.animation;
    const float duration = anim.duration;
    float from = t.time;
    float to = from + dt;

    if (!t.loop) {
      if (to < duration) {
        RaiseEvents(i, from, to, false, gen);
        if (!TrackChanged(i, gen)) t.time = to;
        continue;
      }
      RaiseEvents(i, from, duration, true, gen);
      if (TrackChanged(i, gen)) continue;
      // Set before the notification, so a completion listener already sees the track finished.
      // Nothing is written to the track after it, as the listener may have replaced the animation.
      t.time = duration;
      t.finished = true;
      completeListeners_->Dispatch(i, anim);
      continue;
    }

    if (duration <= 0.0f) {
      // An empty loop completes once per step that moves time.
      if (dt <= 0.0f) continue;
      RaiseEvents(i, 0.0f, 0.0f, true, gen);
      if (!TrackChanged(i, gen)) completeListeners_->Dispatch(i, anim);
      continue;
    }
    bool changed = false;
    // One round per pass end crossed. With duration 1, time 0.75 and a step of 1.5, `to` is 2.25:
    // the rounds cover 0.75 to 1 and 0 to 1, and 0.25 remains for the open range below.
    while (to >= duration) {
      RaiseEvents(i, from, duration, true, gen);
      if ((changed = TrackChanged(i, gen))) break;
      completeListeners_->Dispatch(i, anim);
      if ((changed = TrackChanged(i, gen))) break;
      from = 0.0f;
      to -= duration;
    }
    if (changed) continue;
    RaiseEvents(i, from, to, false, gen);
    if (!TrackChanged(i, gen)) t.time = to;
  }
  // Needed after the loop: a listener that asked for a pose during it has filled the cache from
  // half-advanced tracks.
  Invalidate();
}

int Skeleton::AddEventListener(EventListener listener) {
  // Both kinds of listener draw ids from one counter, so an event listener's id matches no
  // completion listener.
  const int id = nextListenerId_++;
  eventListeners_->Add(id, std::move(listener));
  return id;
}

void Skeleton::RemoveEventListener(int id) {
  eventListeners_->Remove(id);
}

int Skeleton::AddCompleteListener(CompleteListener listener) {
  const int id = nextListenerId_++;
  completeListeners_->Add(id, std::move(listener));
  return id;
}

void Skeleton::RemoveCompleteListener(int id) {
  completeListeners_->Remove(id);
}

void Skeleton::EnsurePosed() const {
  if (posed_) return;
  const auto& bones = data_->bones();
  const auto& atts = data_->attachments();
  local_.resize(bones.size());
  world_.resize(bones.size());
  visible_.resize(atts.size());
  for (std::size_t i = 0; i < bones.size(); ++i) {
    // Starts from the setup pose on each rebuild, so a property that no track keys falls back to
    // it.
    local_[i] = {bones[i].position, bones[i].rotation, bones[i].scale};
  }
  for (std::size_t i = 0; i < atts.size(); ++i) visible_[i] = atts[i].visible;

  for (const Track& t : tracks_) {
    if (!t.animation) continue;
    for (const BoneTimeline& tl : t.animation->bones) {
      BonePose& pose = local_[static_cast<std::size_t>(tl.bone)];
      if (!tl.rotate.empty()) pose.rotation = Sample(tl.rotate, t.time);
      if (!tl.translate.empty()) pose.position = Sample(tl.translate, t.time);
      if (!tl.scale.empty()) pose.scale = Sample(tl.scale, t.time);
    }
    for (const AttachmentTimeline& tl : t.animation->attachments) {
      if (!tl.keys.empty())
        visible_[static_cast<std::size_t>(tl.attachment)] = Sample(tl.keys, t.time);
    }
  }

  const Affine2 root = Affine2::FromTRS({}, 0.0f, scale_);
  // One forward pass is enough because parents come before their children in the list.
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const Affine2& parent =
        bones[i].parent < 0 ? root : world_[static_cast<std::size_t>(bones[i].parent)];
    BonePose pose = local_[i];
    if (aimSet_ && static_cast<int>(i) == aimBone_) {
      // Local rotation that gives the wanted rotation in skeleton space.
      pose.rotation = aimRotation_ - parent.Rotation();
      // Written back so that LocalPose reports the aimed angle, not the animated one: with the
      // parent at 30 and 90 wanted, that is 60.
      local_[i].rotation = pose.rotation;
    }
    world_[i] = parent * Affine2::FromTRS(pose.position, pose.rotation, pose.scale);
  }

  drawList_.clear();
  for (int index : data_->drawOrder()) {
    const auto a = static_cast<std::size_t>(index);
    if (!visible_[a]) continue;
    const AttachmentData& att = atts[a];
    drawList_.push_back({&att, world_[static_cast<std::size_t>(att.bone)] *
                                   Affine2::FromTRS(att.offset, att.rotation, {1.0f, 1.0f})});
  }
  posed_ = true;
}

const BonePose& Skeleton::LocalPose(int bone) const {
  EnsurePosed();
  // A negative index turns into a huge one in the cast, so at() throws std::out_of_range for it as
  // well.
  return local_.at(static_cast<std::size_t>(bone));
}

const Affine2& Skeleton::BoneTransform(int bone) const {
  EnsurePosed();
  return world_.at(static_cast<std::size_t>(bone));
}

bool Skeleton::AttachmentVisible(int attachment) const {
  EnsurePosed();
  return visible_.at(static_cast<std::size_t>(attachment));
}

const std::vector<AttachmentPose>& Skeleton::DrawList() const {
  EnsurePosed();
  return drawList_;
}

}  // namespace engine
