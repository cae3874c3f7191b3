/*
 * Turns a JSON skeleton description into a shared read-only SkeletonData, or throws an Error that
 * names the source and the place. Sections are read in a fixed order, bones, aim, attachments,
 * then animations, because later ones name items of earlier ones and store them as indices. Reader
 * fetches single fields with a type check, a range check for numbers and a default for optional
 * ones. Skeleton relies on what is checked here: parents precede children, pose keys are in time
 * order, and a duration is either 0 or long enough to step through.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/error.h"
#include "engine/core/json_reader.h"

namespace engine {

namespace {

constexpr float kMaxValue = 10000.0f;   // positions, angles, event values
constexpr float kMaxTime = 3600.0f;     // key times and durations, seconds
constexpr float kMinDuration = 0.001f;  // a timed animation lasts at least a millisecond

using Json = nlohmann::ordered_json;

// Reads typed fields of JSON objects for one source. An optional field that is absent or null
// yields its fallback, one of the wrong type throws; the fallback itself is not checked against
// the range.
class Reader {
 public:
  explicit Reader(std::string_view source) : source_(source) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw Error("skeleton '" + source_ + "': " + where + ": " + what,
                "check the skeleton description against engine/anim/README.md");
  }

  const Json& Object(const Json& j, const std::string& where) const {
    if (!j.is_object()) Fail(where, "expected an object");
    return j;
  }
  const Json& Array(const Json& j, const std::string& where) const {
    if (!j.is_array()) Fail(where, "expected an array");
    return j;
  }

  // Every number lies in a range (engine/anim/README.md); outside it a value would spin the
  // animation clock or overflow a conversion later.
  float Float(const Json& obj, const char* key, float fallback, const std::string& where,
              float lo = -kMaxValue, float hi = kMaxValue) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) Fail(where, std::string("'") + key + "' must be a number");
    const double d = it->get<double>();
    // The double is compared with a wider range first, because converting one too large for a
    // float is undefined. The float is then held against the exact bounds, so 10000.0001, which
    // rounds to 10000, passes. Both tests are written as negations so that NaN fails them.
    if (!(d >= -2.0 * kMaxValue && d <= 2.0 * kMaxValue) ||
        !(static_cast<float>(d) >= lo && static_cast<float>(d) <= hi)) {
      Fail(where, std::string("'") + key + "' is " + it->dump() + ", outside " +
                      std::to_string(lo) + " to " + std::to_string(hi));
    }
    return static_cast<float>(d);
  }
  int Int(const Json& obj, const char* key, int fallback, const std::string& where) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    // The library keeps unsigned and signed integers apart, and each is compared in its own type:
    // 3000000000 is stored unsigned and fails against 2147483647, while a huge unsigned value read
    // as signed could look negative. A number written as 1.0 is a float to the library and is
    // refused.
    if (!it->is_number_integer() ||
        (it->is_number_unsigned() ? it->get<std::uint64_t>() > INT32_MAX
                                  : (it->get<std::int64_t>() < INT32_MIN ||
                                     it->get<std::int64_t>() > INT32_MAX))) {
      Fail(where, std::string("'") + key + "' must be a whole number of 32 bits");
    }
    return static_cast<int>(it->get<std::int64_t>());
  }
  bool Bool(const Json& obj, const char* key, bool fallback, const std::string& where) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) Fail(where, std::string("'") + key + "' must be true or false");
    return it->get<bool>();
  }
  std::string String(const Json& obj, const char* key, const std::string& where,
                     bool required) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
      if (required) Fail(where, std::string("'") + key + "' is missing");
      return {};
    }
    if (!it->is_string()) Fail(where, std::string("'") + key + "' must be text");
    return it->get<std::string>();
  }
  bool Stepped(const Json& key, const std::string& where) const {
    const std::string curve = String(key, "curve", where, false);
    if (curve.empty() || curve == "linear") return false;
    if (curve == "stepped") return true;
    Fail(where, "unknown curve '" + curve + "' (linear or stepped)");
  }

 private:
  std::string source_;
};

std::string Index(const std::string& where, std::size_t i) {
  return where + "[" + std::to_string(i) + "]";
}

// Equal times pass, which allows a jump at one moment: of two keys at 1.0 the later one counts
// after it. Falling times are refused because Skeleton finds keys by binary search.
template <typename Key>
void CheckOrder(const Reader& r, const std::vector<Key>& keys, const std::string& where) {
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].time < keys[i - 1].time) r.Fail(Index(where, i), "keys must be in time order");
  }
}

// Reading only the last key is enough once CheckOrder has passed. An empty timeline counts as 0
// and does not lengthen the animation.
template <typename Key>
float LastTime(const std::vector<Key>& keys) {
  return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::FromJsonText(std::string_view text,
                                                               std::string_view source) {
  JsonReadError error;
  auto json = ReadOrderedJson(text, source, &error);
  if (!json) {
    throw Error("skeleton '" + std::string(source) + "': not valid JSON (" + error.what + ")",
                "check the skeleton description against engine/anim/README.md");
  }
  return FromJson(*json, source);
}

// Builds the data in a local object that is handed out only at the end, so an error midway leaves
// the caller with nothing half-loaded.
std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const Json& json,
                                                           std::string_view source) {
  Reader r(source);
  auto data = std::make_shared<SkeletonData>();
  data->source_ = std::string(source);
  r.Object(json, "top level");

  // Bones, parents first.
  auto bones = json.find("bones");
  if (bones == json.end()) r.Fail("bones", "a skeleton needs at least one bone");
  r.Array(*bones, "bones");
  if (bones->empty()) r.Fail("bones", "a skeleton needs at least one bone");
  for (std::size_t i = 0; i < bones->size(); ++i) {
    const std::string where = Index("bones", i);
    const Json& b = r.Object((*bones)[i], where);
    BoneData bone;
    bone.name = r.String(b, "name", where, true);
    // FindBone sees just the bones stored so far, so this check has to come before the push_back,
    // or a bone would be reported as its own double.
    if (data->FindBone(bone.name) >= 0) r.Fail(where, "a second bone named '" + bone.name + "'");
    const std::string parent = r.String(b, "parent", where, false);
    if (!parent.empty()) {
      // The same partial list makes a parent that comes later, or the bone itself, unknown. A
      // parent's index is therefore smaller than its child's, which rules out cycles and lets the
      // pose be computed in one forward pass.
      bone.parent = data->FindBone(parent);
      if (bone.parent < 0) {
        r.Fail(where, "bone '" + bone.name + "' names parent '" + parent +
                          "', which is not listed before it");
      }
    }
    bone.position = {r.Float(b, "x", 0.0f, where), r.Float(b, "y", 0.0f, where)};
    bone.rotation = r.Float(b, "rotation", 0.0f, where);
    bone.scale = {r.Float(b, "scaleX", 1.0f, where, -100.0f, 100.0f),
                  r.Float(b, "scaleY", 1.0f, where, -100.0f, 100.0f)};
    data->bones_.push_back(std::move(bone));
  }

  if (auto aim = json.find("aim"); aim != json.end() && !aim->is_null()) {
    if (!aim->is_string()) r.Fail("aim", "must be the name of a bone");
    data->aimBone_ = data->FindBone(aim->get<std::string>());
    if (data->aimBone_ < 0) r.Fail("aim", "unknown bone '" + aim->get<std::string>() + "'");
  }

  if (auto atts = json.find("attachments"); atts != json.end()) {
    r.Array(*atts, "attachments");
    for (std::size_t i = 0; i < atts->size(); ++i) {
      const std::string where = Index("attachments", i);
      const Json& a = r.Object((*atts)[i], where);
      AttachmentData att;
      att.name = r.String(a, "name", where, true);
      if (data->FindAttachment(att.name) >= 0) {
        r.Fail(where, "a second attachment named '" + att.name + "'");
      }
      const std::string bone = r.String(a, "bone", where, true);
      att.bone = data->FindBone(bone);
      if (att.bone < 0) r.Fail(where, "unknown bone '" + bone + "'");
      att.picture = r.String(a, "picture", where, true);
      att.offset = {r.Float(a, "x", 0.0f, where), r.Float(a, "y", 0.0f, where)};
      att.rotation = r.Float(a, "rotation", 0.0f, where);
      att.order = r.Int(a, "order", 0, where);
      att.visible = r.Bool(a, "visible", true, where);
      data->attachments_.push_back(std::move(att));
    }
  }
  // Sorts indices and leaves attachments_ in file order, since timelines refer to attachments by
  // their position there. Orders 5, 0, 5 give the drawing order 1, 0, 2: the stable sort keeps the
  // first and third in file order.
  data->drawOrder_.resize(data->attachments_.size());
  for (std::size_t i = 0; i < data->drawOrder_.size(); ++i)
    data->drawOrder_[i] = static_cast<int>(i);
  std::stable_sort(data->drawOrder_.begin(), data->drawOrder_.end(), [&](int x, int y) {
    return data->attachments_[static_cast<std::size_t>(x)].order <
           data->attachments_[static_cast<std::size_t>(y)].order;
  });

  if (auto anims = json.find("animations"); anims != json.end()) {
    r.Object(*anims, "animations");
    for (auto it = anims->begin(); it != anims->end(); ++it) {
      const std::string where = "animations." + it.key();
      const Json& a = r.Object(it.value(), where);
      AnimationData anim;
      anim.name = it.key();
      // Latest key or event time in this animation; it becomes the default duration and the lower
      // limit for a given one.
      float last = 0.0f;

      if (auto bt = a.find("bones"); bt != a.end()) {
        r.Object(*bt, where + ".bones");
        for (auto b = bt->begin(); b != bt->end(); ++b) {
          const std::string bw = where + ".bones." + b.key();
          BoneTimeline timeline;
          timeline.bone = data->FindBone(b.key());
          if (timeline.bone < 0) r.Fail(bw, "unknown bone '" + b.key() + "'");
          const Json& tl = r.Object(b.value(), bw);
          if (auto rot = tl.find("rotate"); rot != tl.end()) {
            r.Array(*rot, bw + ".rotate");
            for (std::size_t k = 0; k < rot->size(); ++k) {
              const std::string kw = Index(bw + ".rotate", k);
              const Json& key = r.Object((*rot)[k], kw);
              // A key without a time is put at 0, so after a key at 0.5 it fails the order check
              // below.
              timeline.rotate.push_back({r.Float(key, "time", 0.0f, kw, 0.0f, kMaxTime),
                                         r.Float(key, "angle", 0.0f, kw), r.Stepped(key, kw)});
            }
            CheckOrder(r, timeline.rotate, bw + ".rotate");
          }
          // Both properties hold x and y and share one loop. An axis left out of a key becomes 1
          // for scale and 0 for translate, not the bone's setup value: a scale key with only x 2
          // gives (2, 1).
          for (const char* prop : {"translate", "scale"}) {
            auto vt = tl.find(prop);
            // The list stays empty, and Skeleton then keeps the setup value or a lower track's.
            if (vt == tl.end()) continue;
            const std::string pw = bw + "." + prop;
            r.Array(*vt, pw);
            const float fallback = std::string_view(prop) == "scale" ? 1.0f : 0.0f;
            auto& keys = std::string_view(prop) == "scale" ? timeline.scale : timeline.translate;
            for (std::size_t k = 0; k < vt->size(); ++k) {
              const std::string kw = Index(pw, k);
              const Json& key = r.Object((*vt)[k], kw);
              keys.push_back({r.Float(key, "time", 0.0f, kw, 0.0f, kMaxTime),
                              {r.Float(key, "x", fallback, kw), r.Float(key, "y", fallback, kw)},
                              r.Stepped(key, kw)});
            }
            CheckOrder(r, keys, pw);
          }
          // Taken before the move below, which hands the key lists over to the animation.
          last = std::max({last, LastTime(timeline.rotate), LastTime(timeline.translate),
                           LastTime(timeline.scale)});
          anim.bones.push_back(std::move(timeline));
        }
      }

      if (auto at = a.find("attachments"); at != a.end()) {
        r.Object(*at, where + ".attachments");
        for (auto t = at->begin(); t != at->end(); ++t) {
          const std::string tw = where + ".attachments." + t.key();
          AttachmentTimeline timeline;
          timeline.attachment = data->FindAttachment(t.key());
          if (timeline.attachment < 0) r.Fail(tw, "unknown attachment '" + t.key() + "'");
          r.Array(t.value(), tw);
          for (std::size_t k = 0; k < t.value().size(); ++k) {
            const std::string kw = Index(tw, k);
            const Json& key = r.Object(t.value()[k], kw);
            timeline.keys.push_back(
                {r.Float(key, "time", 0.0f, kw, 0.0f, kMaxTime), r.Bool(key, "visible", true, kw)});
          }
          CheckOrder(r, timeline.keys, tw);
          last = std::max(last, LastTime(timeline.keys));
          anim.attachments.push_back(std::move(timeline));
        }
      }

      if (auto ev = a.find("events"); ev != a.end()) {
        r.Array(*ev, where + ".events");
        for (std::size_t k = 0; k < ev->size(); ++k) {
          const std::string kw = Index(where + ".events", k);
          const Json& e = r.Object((*ev)[k], kw);
          EventKey key;
          key.time = r.Float(e, "time", 0.0f, kw, 0.0f, kMaxTime);
          if (key.time < 0.0f) r.Fail(kw, "an event time cannot be negative");
          key.name = r.String(e, "name", kw, true);
          key.intValue = r.Int(e, "int", 0, kw);
          key.floatValue = r.Float(e, "float", 0.0f, kw);
          key.stringValue = r.String(e, "string", kw, false);
          // Events count too, so one placed after the last pose key lengthens an animation that
          // gives no duration.
          last = std::max(last, key.time);
          anim.events.push_back(std::move(key));
        }
        // Events may be listed in any order, unlike the other keys. RaiseEvents stops at the first
        // one past its range and so needs them sorted; the stable sort keeps events at one time in
        // file order.
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
      }

      // Given or taken from the last key, the duration goes through the same checks: a single key
      // at 0.0005 and no duration is refused as too short, while keys at 0 alone give a pose of
      // length 0.
      anim.duration = r.Float(a, "duration", last, where, 0.0f, kMaxTime);
      // 0 is a pose that completes once per step; a sliver of a second would make a step of the
      // clock wrap millions of times.
      if (anim.duration > 0.0f && anim.duration < kMinDuration) {
        r.Fail(where, "'duration' is below 1 ms");
      }
      // A shorter duration would leave keys that the clock does not reach: 1.0 with a last key at
      // 1.2 is refused. An equal one passes, and a longer one holds the last values until the end.
      if (anim.duration < last) {
        r.Fail(where, "'duration' is shorter than its last key (" + std::to_string(last) + " s)");
      }
      data->animations_.push_back(std::move(anim));
    }
  }
  return data;
}

// Searches linearly by exact name. FromJson calls it while bones_ is still growing and reads -1 as
// not listed yet.
int SkeletonData::FindBone(std::string_view name) const {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    if (bones_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::FindAttachment(std::string_view name) const {
  for (std::size_t i = 0; i < attachments_.size(); ++i) {
    if (attachments_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The pointer leads into animations_, which does not change after loading, so a track may keep it
// for as long as its skeleton holds the shared data.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& anim : animations_) {
    if (anim.name == name) return &anim;
  }
  return nullptr;
}

}  // namespace engine
