/*
 * Turns a JSON description of an object tree into live scene objects, in two stages. Loading walks
 * the JSON once: Parser checks types and ranges, throws an Error at the first fault, and leaves a
 * tree of Nodes in which each component is a function that adds it ready set up. Instantiating
 * replays that tree: Build creates and fills objects parent first under an inactive root, then the
 * collected behaviours are configured, and the root is activated last. Instances share the parsed
 * tree and never write to it. TemplateLibrary keeps parsed templates by path, so a repeated
 * request goes straight to the second stage.
 */
#include "engine/world/template.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/skeleton_data.h"
#include "engine/core/error.h"
#include "engine/core/resources.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider_2d.h"
#include "engine/world/particle_system.h"
#include "engine/world/rigid_body_2d.h"
#include "engine/world/skeleton_animation.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/template_fields.h"
#include "engine/world/text_label_renderer.h"
#include "engine/world/trail_renderer.h"
#include "engine/world/walkable_grid_source.h"

namespace engine {

using Json = nlohmann::ordered_json;

// One object of the parsed tree, owned by its parent's children list, or by the Template for the
// root. Components are already checked and reduced to functions, while a behaviour's fields stay
// JSON because only its class knows what they mean. PendingConfigure holds pointers to className
// and fields, so nodes must not move or change while an instance is being built.
struct Template::Node {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vector2 position;
  float rotation = 0.0f;
  Vector2 scale{1.0f, 1.0f};
  // Run in list order, once for each instance, so a function must not use up or alter what it
  // captured.
  std::vector<std::function<void(SceneObject&)>> components;
  struct BehaviourEntry {
    std::string className;
    // A copy, so the JSON given to FromJson need not outlive the template.
    Json fields;
  };
  std::vector<BehaviourEntry> behaviours;
  std::vector<std::unique_ptr<Node>> children;
};

namespace {

// Positions, sizes and distances stay within this many units of the origin.
constexpr float kMaxCoordinate = 10000.0f;
// Default limit of Int on both sides of zero; a call may narrow it or, as for the particle seed,
// widen it.
constexpr int kMaxWhole = 1000000;
// The shortest time span a template may give (seconds): one millisecond.
constexpr float kMinDuration = 0.001f;
// Upper end, in seconds, for lifetimes and repeat intervals: one hour.
constexpr float kMaxDuration = 3600.0f;
// Tiles or grid cells along one side of an area.
constexpr float kMaxCellsPerSide = 4096.0f;
// Box2D welds chain vertices closer than its linear slop; they may not be that close.
constexpr float kMinChainStep = 0.01f;

// Plain values that are copied into each new SpriteRenderer. A field added here must also be read
// in ParseComponent and written in Apply, or it has no effect.
struct SpriteSettings {
  std::string picture;
  Color tint = colors::kWhite;
  float alpha = 1.0f;
  Material material = Material::Normal;
  // ParseComponent passes this value as its own fallback, so changing it here changes what a
  // template without the key gets. The neighbouring fields repeat their fallbacks there.
  Vector2 shadowOffset{0.12f, -0.12f};
  Vector2 scale{1.0f, 1.0f};
  Vector2 offset;
  bool visible = true;
  Vector2 tileArea;
  Vector2 tileSize{1.0f, 1.0f};
  bool still = false;
  int layer = 0;
  int order = 0;

  void Apply(SpriteRenderer& r) const {
    r.picturePath = picture;
    r.tint = tint;
    r.alpha = alpha;
    r.material = material;
    r.shadowOffset = shadowOffset;
    r.scale = scale;
    r.offset = offset;
    r.visible = visible;
    r.tileArea = tileArea;
    r.tileSize = tileSize;
    r.still = still;
    r.sortingLayer = layer;
    r.order = order;
  }
};

// Values for all collider shapes at once. Radius and size are read and checked whatever the shape
// is, but points only for polygon and edgeChain, so a box keeps an empty list even when its
// template gives points.
struct ColliderSettings {
  ColliderShape shapeKind = ColliderShape::Circle;
  float radius = 0.5f;
  Vector2 size{1.0f, 1.0f};
  Vector2 offset;
  float angle = 0.0f;
  std::vector<Vector2> points;
  bool loop = false;
  ChainFacing facing = ChainFacing::Inward;
  std::string tag;
  bool trigger = false;
  float density = 1.0f;
  float friction = 0.0f;

  void Apply(Collider2D& c) const {
    c.shapeKind = shapeKind;
    c.radius = radius;
    c.size = size;
    c.offset = offset;
    c.angle = angle;
    c.points = points;
    c.loop = loop;
    c.facing = facing;
    c.tag = tag;
    c.trigger = trigger;
    c.density = density;
    c.friction = friction;
  }
};

// Reads one template, naming the place of every fault ("root/children[2]/components[0]").
class Parser {
 public:
  // A null resources is allowed and makes ParseSkeleton turn to Resources::Shared(). The pointer
  // is not owned and must stay valid while the parser is in use, which is one FromJson call.
  Parser(std::string source, Resources* resources)
      : source_(std::move(source)), resources_(resources) {}

  // Being noreturn, it lets a caller go on as if the check had passed: code after a null test can
  // dereference without another branch, and functions such as Colour can end in Fail instead of a
  // return.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw Error("template '" + source_ + "': " + where + ": " + what,
                "check the template against engine/world/README.md");
  }

  // An explicit null counts as a missing key, so "scale": null gives the fallback and no type
  // error. The result points into obj and is good only while obj lives unchanged.
  const Json* Find(const Json& obj, const char* key) const {
    auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
  }
  // Every number of a template lies in a documented range (engine/world/README.md): a value
  // outside it would assert in the physics, spin a loop or overflow a conversion later.
  float Number(const Json& v, const std::string& what, float lo, float hi,
               const std::string& where) const {
    if (!v.is_number()) Fail(where, what + " must be a number");
    // The first test works on the double because casting one beyond float's range is undefined:
    // 1e300 stops there and never reaches the cast. Both tests negate "inside", so a NaN, which
    // fails such comparisons, is refused too. Limits passed in must lie within the 20000 units of
    // the first test to have their full effect.
    const double d = v.get<double>();
    // Compared as the float the field keeps, so that 0.05 meets a limit of 0.05f.
    if (!(d >= -kMaxCoordinate * 2 && d <= kMaxCoordinate * 2) ||
        !(static_cast<float>(d) >= lo && static_cast<float>(d) <= hi)) {
      Fail(where, what + " is " + v.dump() + ", outside " + Range(lo, hi));
    }
    return static_cast<float>(d);
  }
  // %g keeps the limits short in messages: 0.01f and 100.0f print as "0.01 to 100".
  static std::string Range(float lo, float hi) {
    char text[64];
    std::snprintf(text, sizeof text, "%g to %g", static_cast<double>(lo), static_cast<double>(hi));
    return text;
  }
  // The fallback is returned without a range test, so the caller must pass one that it can accept
  // itself.
  float Float(const Json& obj, const char* key, float fallback, const std::string& where,
              float lo = -kMaxCoordinate, float hi = kMaxCoordinate) const {
    const Json* v = Find(obj, key);
    if (v == nullptr) return fallback;
    return Number(*v, std::string("'") + key + "'", lo, hi, where);
  }
  // Needs a number written as an integer: 2.0 is refused, since the JSON library stores it as
  // floating point. The value is compared in 64 bits before it is narrowed, so 5000000000 raises
  // an error and is not cut down to some other int.
  int Int(const Json& obj, const char* key, int fallback, const std::string& where,
          int lo = -kMaxWhole, int hi = kMaxWhole) const {
    const Json* v = Find(obj, key);
    if (v == nullptr) return fallback;
    if (!v->is_number_integer()) Fail(where, std::string("'") + key + "' must be a whole number");
    const bool inRange = v->is_number_unsigned()
                             ? v->get<std::uint64_t>() <= std::uint64_t(hi)
                             : (v->get<std::int64_t>() >= lo && v->get<std::int64_t>() <= hi);
    if (!inRange) {
      Fail(where, std::string("'") + key + "' is " + v->dump() + ", outside " + std::to_string(lo) +
                      " to " + std::to_string(hi));
    }
    return static_cast<int>(v->get<std::int64_t>());
  }
  bool Bool(const Json& obj, const char* key, bool fallback, const std::string& where) const {
    const Json* v = Find(obj, key);
    if (v == nullptr) return fallback;
    if (!v->is_boolean()) Fail(where, std::string("'") + key + "' must be true or false");
    return v->get<bool>();
  }
  std::string String(const Json& obj, const char* key, std::string fallback,
                     const std::string& where) const {
    const Json* v = Find(obj, key);
    if (v == nullptr) return fallback;
    if (!v->is_string()) Fail(where, std::string("'") + key + "' must be a text");
    return v->get<std::string>();
  }
  // Both parts share the one range lo to hi. The size is tested before v[0] and v[1] are touched,
  // which the order of the || terms guarantees.
  Vector2 Vec(const Json& v, const std::string& where, float lo = -kMaxCoordinate,
              float hi = kMaxCoordinate) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      Fail(where, "expected [x, y]");
    }
    return {Number(v[0], "x", lo, hi, where), Number(v[1], "y", lo, hi, where)};
  }
  // Adds the key to the place, because Number's text names only x or y: a fault in the root's
  // position is reported at "root.position".
  Vector2 Vec(const Json& obj, const char* key, Vector2 fallback, const std::string& where,
              float lo = -kMaxCoordinate, float hi = kMaxCoordinate) const {
    const Json* v = Find(obj, key);
    if (v == nullptr) return fallback;
    return Vec(*v, where + "." + key, lo, hi);
  }
  // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  Color Colour(const Json& obj, const char* key, Color fallback, const std::string& where) const {
    const Json* v = Find(obj, key);
    if (v == nullptr) return fallback;
    if (v->is_string()) {
      const std::string& s = v->get_ref<const std::string&>();
      unsigned value = 0;
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
          std::sscanf(s.c_str() + 1, "%x", &value) == 1) {
        if (s.size() == 7) return Color::Hex(value);
        // Nine characters mean eight digits with alpha last. "#ff000080" reads as 0xff000080:
        // value >> 8 leaves 0xff0000 for the colour, and value & 0xFF leaves 0x80, so alpha is 128
        // / 255, about 0.5.
        return Color::Hex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
      }
    } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
      // All types are checked before any channel is converted. A wrong type falls through to the
      // general message at the end, while a number outside 0 to 1 is reported by Number with its
      // value.
      bool numbers = true;
      for (const Json& c : *v) numbers = numbers && c.is_number();
      if (numbers) {
        const std::string what = std::string("'") + key + "' channel";
        return {Number((*v)[0], what, 0.0f, 1.0f, where), Number((*v)[1], what, 0.0f, 1.0f, where),
                Number((*v)[2], what, 0.0f, 1.0f, where),
                v->size() == 4 ? Number((*v)[3], what, 0.0f, 1.0f, where) : 1.0f};
      }
    }
    Fail(where, std::string("'") + key + "' must be [r, g, b(, a)] or \"#rrggbb(aa)\"");
  }
  // Has no fallback, since it is called only for shapes that are made of points. Each entry goes
  // through Vec with its index in the place, as in ".points[3]".
  std::vector<Vector2> Points(const Json& obj, const std::string& where) const {
    const Json* v = Find(obj, "points");
    if (v == nullptr || !v->is_array()) Fail(where, "'points' must be a list of [x, y]");
    std::vector<Vector2> points;
    for (std::size_t i = 0; i < v->size(); ++i) {
      points.push_back(Vec((*v)[i], where + ".points[" + std::to_string(i) + "]"));
    }
    return points;
  }

  std::unique_ptr<Template::Node> ParseNode(const Json& j, const std::string& where);
  std::function<void(SceneObject&)> ParseComponent(const Json& j, const std::string& where);
  std::shared_ptr<const SkeletonData> ParseSkeleton(const Json& j, const std::string& where);

 private:
  std::string source_;
  Resources* resources_;
};

// Reads the object's own values, then its components, behaviours and children, calling itself for
// each child. Only the name is required. A fault anywhere below ends the whole load, and the nodes
// built so far are freed by their unique_ptrs.
std::unique_ptr<Template::Node> Parser::ParseNode(const Json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "an object must be a JSON object");
  auto node = std::make_unique<Template::Node>();
  node->name = String(j, "name", "", where);
  if (node->name.empty()) Fail(where, "an object needs a \"name\"");
  node->tag = String(j, "tag", "Untagged", where);
  node->active = Bool(j, "active", true, where);
  node->position = Vec(j, "position", {}, where);
  node->rotation = Float(j, "rotation", 0.0f, where);
  node->scale = Vec(j, "scale", {1.0f, 1.0f}, where, -100.0f, 100.0f);
  if (const Json* list = Find(j, "components")) {
    if (!list->is_array()) Fail(where, "'components' must be a list");
    for (std::size_t i = 0; i < list->size(); ++i) {
      node->components.push_back(
          ParseComponent((*list)[i], where + "/components[" + std::to_string(i) + "]"));
    }
  }
  if (const Json* list = Find(j, "behaviours")) {
    if (!list->is_array()) Fail(where, "'behaviours' must be a list");
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string w = where + "/behaviours[" + std::to_string(i) + "]";
      const Json& b = (*list)[i];
      if (!b.is_object()) Fail(w, "a behaviour must be an object");
      Template::Node::BehaviourEntry entry;
      // The class is only noted as text here. Build asks the registry, so a template can be loaded
      // before its classes are registered, and with TemplateBehaviours::Skip they need not be
      // registered at all.
      entry.className = String(b, "class", "", w);
      if (entry.className.empty()) Fail(w, "a behaviour needs a \"class\"");
      if (const Json* f = Find(b, "fields")) {
        if (!f->is_object()) Fail(w, "'fields' must be an object");
        entry.fields = *f;
      } else {
        // A default Json is null; the empty object makes an entry without fields look like one
        // that leaves every field out.
        entry.fields = Json::object();
      }
      node->behaviours.push_back(std::move(entry));
    }
  }
  if (const Json* list = Find(j, "children")) {
    if (!list->is_array()) Fail(where, "'children' must be a list");
    for (std::size_t i = 0; i < list->size(); ++i) {
      const Json& c = (*list)[i];
      // Children are named in the place, not counted, as in "root/Door/components[0]". The name is
      // read before the child itself is checked, so something that is no object gets "?" and is
      // then reported by the recursive call.
      std::string childName = c.is_object() ? String(c, "name", "?", where) : "?";
      node->children.push_back(ParseNode(c, where + "/" + childName));
    }
  }
  return node;
}

// Accepts either a resource path or the skeleton's JSON written in place. It runs once per
// component at load; the returned pointer is captured, so all instances of the template share one
// SkeletonData.
std::shared_ptr<const SkeletonData> Parser::ParseSkeleton(const Json& j, const std::string& where) {
  const Json* v = Find(j, "skeleton");
  if (v == nullptr) Fail(where, "a SkeletonAnimation needs a \"skeleton\"");
  if (v->is_string()) {
    Resources& resources = resources_ != nullptr ? *resources_ : Resources::Shared();
    auto json = resources.LoadJson(v->get<std::string>());
    if (!json) Fail(where, "no skeleton resource '" + v->get<std::string>() + "'");
    return SkeletonData::FromJson(*json, v->get<std::string>());
  }
  // A skeleton written in place has no path, so it gets a name made of the template's source and
  // the component's place.
  return SkeletonData::FromJson(*v, source_ + ":" + where);
}

// Does the reading and checking now and returns a function that only adds the component and
// assigns values, so a bad value stops the load and not a later spawn. A new component type needs
// its own block before the final Fail, and that block must return.
std::function<void(SceneObject&)> Parser::ParseComponent(const Json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "a component must be an object");
  const std::string type = String(j, "type", "", where);
  // Read for every type, so a malformed layer or order is an error even on a body, collider or
  // grid, which do not use them.
  const int layer = Int(j, "layer", 0, where);
  const int order = Int(j, "order", 0, where);

  if (type == "SpriteRenderer") {
    SpriteSettings sprite;
    sprite.picture = String(j, "picture", "", where);
    sprite.tint = Colour(j, "tint", colors::kWhite, where);
    sprite.alpha = Float(j, "alpha", 1.0f, where, 0.0f, 1.0f);
    const std::string material = String(j, "material", "normal", where);
    if (material != "normal" && material != "shadow") Fail(where, "'material' is normal or shadow");
    sprite.material = material == "shadow" ? Material::Shadow : Material::Normal;
    sprite.shadowOffset = Vec(j, "shadowOffset", sprite.shadowOffset, where);
    sprite.scale = Vec(j, "scale", {1.0f, 1.0f}, where, -100.0f, 100.0f);
    sprite.offset = Vec(j, "offset", {}, where);
    sprite.visible = Bool(j, "visible", true, where);
    sprite.tileArea = Vec(j, "tileArea", {}, where, 0.0f, kMaxCoordinate);
    sprite.tileSize = Vec(j, "tileSize", {1.0f, 1.0f}, where, 0.01f, kMaxCoordinate);
    // Tiles along a side are area divided by tile size: a tileArea of 100 with a tileSize of 0.02
    // makes about 5000, more than 4096, and is refused. The minimum of 0.01 for tileSize above
    // rules out a division by zero.
    if (sprite.tileArea.x / sprite.tileSize.x > kMaxCellsPerSide ||
        sprite.tileArea.y / sprite.tileSize.y > kMaxCellsPerSide) {
      Fail(where, "'tileArea' holds more than " + std::to_string(int(kMaxCellsPerSide)) +
                      " tiles of 'tileSize' along a side");
    }
    sprite.still = Bool(j, "still", false, where);
    sprite.layer = layer;
    sprite.order = order;
    return [sprite](SceneObject& o) { sprite.Apply(*o.AddBehaviour<SpriteRenderer>()); };
  }
  if (type == "RigidBody2D") {
    const std::string kind = String(j, "bodyType", "dynamic", where);
    BodyType bodyType = BodyType::Dynamic;
    if (kind == "static")
      bodyType = BodyType::Static;
    else if (kind == "kinematic")
      bodyType = BodyType::Kinematic;
    else if (kind != "dynamic")
      Fail(where, "'bodyType' is static, kinematic or dynamic");
    const bool bullet = Bool(j, "bullet", false, where);
    const float damping = Float(j, "linearDamping", 0.0f, where, 0.0f, 1000.0f);
    const bool stop = Bool(j, "stopAfterStep", false, where);
    // The values are captured by copy because the function runs long after this call. Naming a
    // Parser member inside would capture the this pointer instead, and the parser is gone by then.
    return [=](SceneObject& o) {
      auto* rb = o.AddBehaviour<RigidBody2D>();
      rb->bodyType = bodyType;
      rb->bullet = bullet;
      rb->linearDamping = damping;
      rb->stopAfterStep = stop;
    };
  }
  if (type == "Collider2D") {
    // Held by shared_ptr so that copying the function does not copy the point list. Apply still
    // copies the points into each collider, so instances do not share them.
    auto c = std::make_shared<ColliderSettings>();
    const std::string shape = String(j, "shape", "circle", where);
    if (shape == "circle")
      c->shapeKind = ColliderShape::Circle;
    else if (shape == "box")
      c->shapeKind = ColliderShape::Box;
    else if (shape == "polygon")
      c->shapeKind = ColliderShape::Polygon;
    else if (shape == "edgeChain")
      c->shapeKind = ColliderShape::EdgeChain;
    else
      Fail(where, "'shape' is circle, box, polygon or edgeChain");
    // The lower limit keeps zero and negative radii and sizes out.
    c->radius = Float(j, "radius", 0.5f, where, 0.001f, kMaxCoordinate);
    c->size = Vec(j, "size", {1.0f, 1.0f}, where, 0.001f, kMaxCoordinate);
    c->offset = Vec(j, "offset", {}, where);
    c->angle = Float(j, "angle", 0.0f, where);
    if (c->shapeKind == ColliderShape::Polygon || c->shapeKind == ColliderShape::EdgeChain) {
      c->points = Points(j, where);
      // Eight is Box2D's default limit for the vertices of one polygon.
      if (c->shapeKind == ColliderShape::Polygon &&
          (c->points.size() < 3 || c->points.size() > 8)) {
        Fail(where, "a polygon has 3 to 8 points");
      }
      if (c->shapeKind == ColliderShape::EdgeChain && c->points.size() < 2) {
        Fail(where, "an edge chain has at least 2 points");
      }
      if (c->shapeKind == ColliderShape::Polygon) {
        // The physics refuses a polygon without area when the collider is first shown: in the
        // middle of a round. Refuse it here, at load.
        float area = 0.0f;
        // Shoelace sum, with the last point joined back to the first by the modulo; it gives twice
        // the signed area. (0,0), (1,0), (0,1) sum to 1, an area of 0.5, and pass; (0,0), (1,0),
        // (2,0) sum to 0 and are refused. The abs below accepts either winding.
        for (std::size_t i = 0; i < c->points.size(); ++i) {
          const Vector2 a = c->points[i];
          const Vector2 b = c->points[(i + 1) % c->points.size()];
          area += a.x * b.y - b.x * a.y;
        }
        if (std::abs(area) * 0.5f < 1e-4f) Fail(where, "the polygon's points enclose no area");
      }
      if (c->shapeKind == ColliderShape::EdgeChain) {
        // Compares each point with the one before it in the list, using squared lengths to avoid a
        // root: two points 0.005 apart give 0.000025, below the limit of 0.0001.
        for (std::size_t i = 1; i < c->points.size(); ++i) {
          const Vector2 step = c->points[i] - c->points[i - 1];
          if (step.x * step.x + step.y * step.y < kMinChainStep * kMinChainStep) {
            Fail(where, "edge chain points " + std::to_string(i - 1) + " and " + std::to_string(i) +
                            " are closer than 0.01 units");
          }
        }
      }
    }
    c->loop = Bool(j, "loop", false, where);
    const std::string facing = String(j, "facing", "inward", where);
    if (facing != "inward" && facing != "outward") Fail(where, "'facing' is inward or outward");
    c->facing = facing == "inward" ? ChainFacing::Inward : ChainFacing::Outward;
    c->tag = String(j, "tag", "", where);
    c->trigger = Bool(j, "trigger", false, where);
    c->density = Float(j, "density", 1.0f, where, 0.0f, 10000.0f);
    c->friction = Float(j, "friction", 0.0f, where, 0.0f, 100.0f);
    return [c](SceneObject& o) { c->Apply(*o.AddBehaviour<Collider2D>()); };
  }
  if (type == "SkeletonAnimation") {
    auto data = ParseSkeleton(j, where);
    const std::string animation = String(j, "animation", "", where);
    // An empty name skips the lookup, so leaving "animation" out is valid. Any other name must
    // exist in the data, which is why the skeleton is parsed first.
    if (!animation.empty() && data->FindAnimation(animation) == nullptr) {
      Fail(where, "the skeleton has no animation '" + animation + "'");
    }
    const bool loop = Bool(j, "loop", true, where);
    const float timeScale = Float(j, "timeScale", 1.0f, where, 0.0f, 100.0f);
    return [=](SceneObject& o) {
      auto* s = o.AddBehaviour<SkeletonAnimation>();
      s->SetData(data);
      s->sortingLayer = layer;
      s->order = order;
      s->startAnimation = animation;
      s->startLoop = loop;
      s->timeScale = timeScale;
    };
  }
  if (type == "ParticleSystem") {
    // The defaults of the settings type serve as fallbacks, so a template that leaves a key out
    // follows any change made to that type. Trails and grids work the same way.
    ParticleBurstSettings p;
    p.count = Int(j, "count", p.count, where, 0, 10000);
    // One pair in the template fills two settings, minimum first. Without the key, the two
    // defaults pass through the pair unchanged.
    const Vector2 speed = Vec(j, "speed", {p.speedMin, p.speedMax}, where);
    p.speedMin = speed.x;
    p.speedMax = speed.y;
    p.lifetime = Float(j, "lifetime", p.lifetime, where, kMinDuration, kMaxDuration);
    p.startColor = Colour(j, "startColor", p.startColor, where);
    p.endColor = Colour(j, "endColor", p.endColor, where);
    p.startSize = Float(j, "startSize", p.startSize, where, 0.0f, 100.0f);
    p.endSize = Float(j, "endSize", p.endSize, where, 0.0f, 100.0f);
    p.drag = Float(j, "drag", p.drag, where, 0.0f, 1000.0f);
    const bool play = Bool(j, "playOnEnable", true, where);
    const float repeat = Float(j, "repeatInterval", 0.0f, where, 0.0f, kMaxDuration);
    // Zero is accepted, but a value above zero must reach one millisecond: 0.0005 is refused and
    // 0.001 passes. A plain lower limit in Float could not leave that gap.
    if (repeat > 0.0f && repeat < kMinDuration) Fail(where, "'repeatInterval' is below 1 ms");
    // The value lies between 0 and the largest int, so the cast to unsigned cannot change it.
    const auto seed = static_cast<std::uint32_t>(Int(j, "seed", 1, where, 0, 2147483647));
    return [=](SceneObject& o) {
      auto* ps = o.AddBehaviour<ParticleSystem>();
      ps->settings = p;
      ps->playOnEnable = play;
      ps->repeatInterval = repeat;
      ps->sortingLayer = layer;
      ps->order = order;
      ps->seed = seed;
    };
  }
  if (type == "TrailRenderer") {
    TrailSettings t;
    t.lifetime = Float(j, "lifetime", t.lifetime, where, kMinDuration, kMaxDuration);
    t.width = Float(j, "width", t.width, where, 0.0f, 100.0f);
    t.minDistance = Float(j, "minDistance", t.minDistance, where, 0.0f, kMaxCoordinate);
    t.color = Colour(j, "color", t.color, where);
    t.maxPoints = Int(j, "maxPoints", t.maxPoints, where, 2, 10000);
    return [=](SceneObject& o) {
      auto* tr = o.AddBehaviour<TrailRenderer>();
      tr->settings = t;
      tr->sortingLayer = layer;
      tr->order = order;
    };
  }
  if (type == "TextLabel") {
    const std::string text = String(j, "text", "", where);
    const float height = Float(j, "height", 0.4f, where, 0.01f, 100.0f);
    const Color color = Colour(j, "color", colors::kWhite, where);
    const float alpha = Float(j, "alpha", 1.0f, where, 0.0f, 1.0f);
    const bool outline = Bool(j, "outline", true, where);
    const Vector2 offset = Vec(j, "offset", {}, where);
    const bool visible = Bool(j, "visible", true, where);
    return [=](SceneObject& o) {
      auto* t = o.AddBehaviour<TextLabelRenderer>();
      t->text = text;
      t->height = height;
      t->color = color;
      t->alpha = alpha;
      t->outline = outline;
      t->offset = offset;
      t->visible = visible;
      t->sortingLayer = layer;
      t->order = order;
    };
  }
  if (type == "WalkableGrid") {
    GridSettings g;
    g.nodeSize = Float(j, "nodeSize", g.nodeSize, where, 0.05f, 100.0f);
    g.obstacleTag = String(j, "obstacleTag", g.obstacleTag, where);
    g.clearance = Float(j, "clearance", g.clearance, where, 0.0f, kMaxCoordinate);
    g.maxSnapDistance = Float(j, "maxSnapDistance", g.maxSnapDistance, where, 0.0f, kMaxCoordinate);
    // Kept beside g so that SetBounds is called only when the template gave bounds; g.bounds holds
    // a default rectangle otherwise and cannot tell the two cases apart.
    bool hasBounds = false;
    if (const Json* b = Find(j, "bounds")) {
      if (!b->is_array() || b->size() != 4) Fail(where, "'bounds' is [minX, minY, maxX, maxY]");
      for (const Json& n : *b) {
        if (!n.is_number()) Fail(where, "'bounds' is [minX, minY, maxX, maxY]");
      }
      const float lo = -kMaxCoordinate;
      const float hi = kMaxCoordinate;
      g.bounds = {
          {Number((*b)[0], "'bounds'", lo, hi, where), Number((*b)[1], "'bounds'", lo, hi, where)},
          {Number((*b)[2], "'bounds'", lo, hi, where), Number((*b)[3], "'bounds'", lo, hi, where)}};
      // Extent divided by cell size gives the cells along a side: 0 to 1000 with a nodeSize of 0.2
      // makes about 5000 and is refused. nodeSize must be read first, and its minimum of 0.05
      // keeps the divisor above zero.
      if ((g.bounds.max.x - g.bounds.min.x) / g.nodeSize > kMaxCellsPerSide ||
          (g.bounds.max.y - g.bounds.min.y) / g.nodeSize > kMaxCellsPerSide) {
        Fail(where, "'bounds' hold more than " + std::to_string(int(kMaxCellsPerSide)) +
                        " grid cells of 'nodeSize' along a side");
      }
      hasBounds = true;
    }
    return [=](SceneObject& o) {
      auto* w = o.AddBehaviour<WalkableGridSource>();
      w->settings() = g;
      if (hasBounds) w->SetBounds(g.bounds);
    };
  }
  // Each block above returns, so only an unmatched type gets here, including the empty text of a
  // missing "type".
  Fail(where, "unknown component type '" + type + "'");
}

// A behaviour that is attached but not yet configured. The fields and className pointers lead into
// the template's nodes and target into the new instance, so an entry is valid only during one
// Instantiate call.
struct PendingConfigure {
  TemplateConfigurable* target;
  const Json* fields;
  const std::string* className;
};

// Fills an object that already exists, then creates and fills its children, so configure ends up
// listing a parent's behaviours before those of its children. It may throw with the tree half
// built; Instantiate does the cleaning up.
void Build(const Template::Node& node, SceneObject& object, const std::string& source,
           const InstantiateOptions& options, std::vector<PendingConfigure>& configure) {
  object.SetTag(node.tag);
  object.SetLocalPosition(node.position);
  object.SetLocalRotation(node.rotation);
  object.SetLocalScale(node.scale);
  // Components go on before behaviours, so a behaviour is added to an object that already has its
  // bodies, colliders and renderers.
  for (const auto& add : node.components) add(object);
  // With Skip the class names are not even looked up, so unregistered ones cause no error.
  if (options.behaviours == TemplateBehaviours::Attach) {
    for (const auto& entry : node.behaviours) {
      if (!BehaviourRegistry::Contains(entry.className)) {
        throw Error("template '" + source + "': object '" + node.name +
                        "' names the behaviour class '" + entry.className +
                        "', which is not registered",
                    "register the class with engine::BehaviourRegistry before instantiating");
      }
      Behaviour* b = object.AddBehaviour(entry.className);
      // Only classes that implement TemplateConfigurable receive their fields; for others the
      // behaviour is attached and the fields go unread.
      if (auto* c = dynamic_cast<TemplateConfigurable*>(b)) {
        configure.push_back({c, &entry.fields, &entry.className});
      }
    }
  }
  for (const auto& child : node.children) {
    SceneObject* c = object.CreateChild(child->name);
    // The root's own flag is left to Instantiate, which needs the root inactive until everything
    // is done.
    if (!child->active) c->SetActive(false);
    Build(*child, *c, source, options, configure);
  }
}

}  // namespace

// Defined here and not in the header because destroying unique_ptr<Node> needs the complete Node
// type.
Template::Template() = default;
Template::~Template() = default;

// Needs a template made by FromJson: a default constructed one has no root_ to read.
const std::string& Template::rootName() const {
  return root_->name;
}

std::shared_ptr<const Template> Template::FromJson(const Json& json, std::string source,
                                                   Resources* resources) {
  // The parser takes its own copy of source, so it must be made before source is moved into the
  // template below.
  Parser parser(source, resources);
  auto t = std::make_shared<Template>();
  t->source_ = std::move(source);
  t->root_ = parser.ParseNode(json, "root");
  return t;
}

SceneObject* Template::Instantiate(SceneManager& scenes, SceneObject* parent,
                                   const InstantiateOptions& options) const {
  SceneObject* root = scenes.CreateObject(root_->name, parent);
  // Built inactive: no behaviour wakes before the whole tree is there and configured.
  root->SetActive(false);
  std::vector<PendingConfigure> configure;
  try {
    Build(*root_, *root, source_, options, configure);
    // A second pass, since a field may refer to an object that Build creates later than the
    // behaviour itself. Targets run in the order they were attached, so one may find another that
    // is not configured yet. The TemplateFields is a temporary that ends with the statement; a
    // target must not keep a reference to it.
    for (const PendingConfigure& p : configure) {
      p.target->Configure(TemplateFields(*p.fields, *root, source_, *p.className));
    }
  } catch (...) {
    // A fault in Build or in a Configure must not leave a partial tree in the scene, so the root
    // is destroyed before the same exception goes on to the caller.
    root->Destroy();
    throw;
  }
  // For a template whose root is inactive, the instance is returned inactive and the caller has to
  // activate it.
  if (root_->active) root->SetActive(true);
  return root;
}

// Both references are kept and not owned, so the resources and the scene manager must outlive the
// library.
TemplateLibrary::TemplateLibrary(Resources& resources, SceneManager& scenes)
    : resources_(resources), scenes_(scenes) {}

// The path text itself is the cache key. Nothing is stored until parsing succeeds, so a path that
// failed is read again on the next call.
std::shared_ptr<const Template> TemplateLibrary::Load(std::string_view path) {
  const std::string key(path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  auto json = resources_.LoadJson(path);
  if (!json) {
    throw Error("template '" + key + "' not found under the asset folder",
                "templates are JSON files under assets/, named by their resource path");
  }
  auto t = Template::FromJson(*json, key, &resources_);
  cache_.emplace(key, t);
  return t;
}

// Looks only in the cache, so false says nothing about whether the resource exists.
bool TemplateLibrary::IsLoaded(std::string_view path) const {
  return cache_.count(std::string(path)) != 0;
}

// The first use of a path pays for loading and can raise Load's errors as well as those of
// building; calling Load beforehand moves that cost.
SceneObject* TemplateLibrary::Instantiate(std::string_view path, SceneObject* parent,
                                          const InstantiateOptions& options) {
  return Load(path)->Instantiate(scenes_, parent, options);
}

}  // namespace engine
