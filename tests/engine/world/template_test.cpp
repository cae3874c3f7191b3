/*
 * Checks engine templates from two sides: short JSON texts written inline pin down the loading
 * rules, while the shipped assets are walked to show that they build and that the names other data
 * refers to resolve. The fixture registers a probe behaviour so that inline JSON can ask for it by
 * class name, and the probe records its calls in a trace the fixture owns. Tests that build
 * shipped templates successfully pass the Skip option, because such templates may name game
 * classes that are not registered here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/world/collider_2d.h"
#include "engine/world/rigid_body_2d.h"
#include "engine/world/skeleton_animation.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/template_fields.h"
#include "world_fixture.h"

namespace {

using testing_support::WorldFixture;

// A behaviour that takes fields: it must see them before it wakes.
class FieldProbe : public engine::Behaviour, public engine::TemplateConfigurable {
 public:
  // Static because the template creates the probe, so a test has no instance to hand the trace to
  // before Configure runs. The vector is borrowed from the fixture, and null means that nothing is
  // recorded.
  static inline std::vector<std::string>* trace = nullptr;
  float speed = 0.0f;
  engine::SceneObject* target = nullptr;
  engine::SceneObject* self = nullptr;

  void Configure(const engine::TemplateFields& fields) override {
    // The fallback of -1 differs from the member's initial 0, so a probe configured without a
    // speed can be told from one never configured.
    speed = fields.Float("speed", -1.0f);
    target = fields.Object("target");
    self = fields.Object("self");
    if (trace) trace->push_back("Configure");
  }

 protected:
  void Awake() override {
    // The cast keeps the text short: 6.0f gives "Awake speed=6". Waking before Configure would
    // record 0 instead.
    if (trace) trace->push_back("Awake speed=" + std::to_string(static_cast<int>(speed)));
  }
};

struct WorldTemplateTest : WorldFixture {
  std::vector<std::string> trace;
  WorldTemplateTest() {
    engine::BehaviourRegistry::Register<FieldProbe>("FieldProbe");
    FieldProbe::trace = &trace;
  }
  // The trace vector dies with the fixture, so the static pointer is cleared first; otherwise a
  // later probe would write through a dangling pointer.
  ~WorldTemplateTest() override { FieldProbe::trace = nullptr; }
};

TEST_F(WorldTemplateTest, LoadsOnceAndReturnsTheCachedTemplate) {
  auto first = templates.Load("Prefabs/tanks/tank_1");
  auto second = templates.Load("Prefabs/tanks/tank_1");
  // Comparing the raw pointers proves that the second load built nothing new; equal contents alone
  // would not.
  EXPECT_EQ(first.get(), second.get());
  EXPECT_TRUE(templates.IsLoaded("Prefabs/tanks/tank_1"));
  EXPECT_EQ(templates.size(), 1u);
  EXPECT_THROW(templates.Load("Prefabs/tanks/no_such_tank"), engine::Error);
}

TEST_F(WorldTemplateTest, InstantiatesUnderParentWithAnchorsAndParts) {
  auto* layer = Make("objLayer");
  // The offset parent makes world and local positions differ, which the muzzle check at x = 20
  // relies on.
  layer->SetPosition({10, 0});
  // Leaves out the behaviours a template names, while components such as the body, the colliders
  // and the skeleton are still built, as the checks below need.
  engine::InstantiateOptions skip{engine::TemplateBehaviours::Skip};
  auto* tank = templates.Instantiate("Prefabs/tanks/tank_4", layer, skip);
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->parent(), layer);
  EXPECT_EQ(tank->name(), "tank_4");
  EXPECT_EQ(tank->tag(), "Tank");
  EXPECT_TRUE(tank->activeInHierarchy());
  // The twin-barrel tank has two muzzles under its holder, in order.
  auto* fort = tank->FindChild("fort");
  ASSERT_NE(fort, nullptr);
  ASSERT_EQ(fort->childCount(), 2u);
  EXPECT_EQ(fort->child(0)->name(), "muzzle_0");
  EXPECT_EQ(fort->child(1)->name(), "muzzle_1");
  EXPECT_GT(fort->child(0)->position().y, 0.5f);
  // Muzzles mirrored about the layer's x = 10 add up to 20 whatever their spacing: (10 - d) + (10
  // + d).
  EXPECT_NEAR(fort->child(0)->position().x + fort->child(1)->position().x, 20.0f, 1e-3f);
  // Skeleton with the bones the view needs, colliders tagged "Tank" on the tank's body.
  auto* anim = tank->FindChild("skeleton")->GetBehaviour<engine::SkeletonAnimation>();
  ASSERT_NE(anim, nullptr);
  // Bone 0 is a valid index, so only a negative result counts as not found.
  EXPECT_GE(anim->skeleton().FindBone("barbette"), 0);
  EXPECT_GE(anim->skeleton().FindBone("turret"), 0);
  ASSERT_NE(anim->skeleton().data().FindAnimation("fire"), nullptr);
  // at() throws on an empty list, so a fire animation without events fails the test instead of
  // reading out of bounds.
  EXPECT_EQ(anim->skeleton().data().FindAnimation("fire")->events.at(0).name, "shoot");
  auto* body = tank->GetBehaviour<engine::RigidBody2D>();
  ASSERT_NE(body, nullptr);
  for (const char* name : {"father", "child"}) {
    auto* c = tank->FindChild(name)->GetBehaviour<engine::Collider2D>();
    ASSERT_NE(c, nullptr) << name;
    // The colliders sit on child objects but must hang on the root's body; with bodies of their
    // own they could drift away from the tank.
    EXPECT_EQ(c->body(), body->body()) << name;
    EXPECT_EQ(world->physics().TagOf(c->collider()), "Tank") << name;
  }
  // The leader mark starts hidden; the label parts exist.
  EXPECT_FALSE(tank->FindChild("hg")->activeSelf());
  EXPECT_NE(tank->FindChild("ui/name"), nullptr);

  // The missile plane's launch points.
  auto* plane = templates.Instantiate("Prefabs/Planes/plane_2", layer, skip);
  EXPECT_NE(plane->FindChild("p0"), nullptr);
  EXPECT_NE(plane->FindChild("p1"), nullptr);

  // Two instances are separate objects with their own bodies.
  auto* again = templates.Instantiate("Prefabs/tanks/tank_4", layer, skip);
  EXPECT_NE(again, tank);
  EXPECT_NE(again->GetBehaviour<engine::RigidBody2D>()->body(), body->body());
}

TEST_F(WorldTemplateTest, UnknownBehaviourClassIsAnErrorNamingTheTemplate) {
  // The shipped tank names the game's view class, which this test does not register.
  try {
    // Without the Skip option the behaviour classes are looked up by name, and that lookup is what
    // has to fail.
    templates.Instantiate("Prefabs/tanks/tank_1", nullptr);
    FAIL() << "expected an error";
  } catch (const engine::Error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("Prefabs/tanks/tank_1"), std::string::npos) << what;
    EXPECT_NE(what.find("VehicleView"), std::string::npos) << what;
  }
  // Nothing half-built is left live.
  scenes.FlushDestroyed();
  // The parent was null, so a leftover would count as a scene root. The flush comes first so that
  // objects merely waiting for destruction are not counted.
  EXPECT_EQ(scenes.activeScene().rootCount(), 0u);
}

TEST_F(WorldTemplateTest, BehavioursGetTheirFieldsBeforeTheyWake) {
  // In an object field "@" stands for the template's own root and "@arm/hand" for a path below it.
  // The target is a grandchild, so the whole tree has to exist before Configure runs.
  auto t = engine::Template::FromJson(nlohmann::ordered_json::parse(R"({
    "name": "probe", "behaviours": [{"class": "FieldProbe",
      "fields": {"speed": 6, "target": "@arm/hand", "self": "@"}}],
    "children": [{"name": "arm", "children": [{"name": "hand", "position": [1, 2]}]}]
  })"),
                                      "test/probe");
  auto* o = t->Instantiate(scenes, nullptr);
  auto* probe = o->GetBehaviour<FieldProbe>();
  ASSERT_NE(probe, nullptr);
  // Comparing the whole list checks the order and also that each call happened exactly once.
  EXPECT_EQ(trace, (std::vector<std::string>{"Configure", "Awake speed=6"}));
  EXPECT_EQ(probe->target, o->FindChild("arm/hand"));
  EXPECT_EQ(probe->self, o);
}

TEST_F(WorldTemplateTest, BrokenTemplatesFailNamingThePlace) {
  struct Case {
    const char* json;
    // A fragment the message must contain besides the template's path, so the rest of the wording
    // is free to change.
    const char* mentions;
  };
  // Some cases rest on arithmetic. The tile case asks for 1000 / 0.01 = 100000 tiles along each
  // axis, and the grid case for 10000 / 0.05 = 200000 cells along each side. The layer 4294967296
  // is 2^32, which a plain 32-bit conversion would turn into 0. The flat polygon has enough
  // points, but all three lie on one line.
  const Case cases[] = {
      {R"({"name": "a", "components": [{"type": "Sparkles"}]})", "unknown component type"},
      {R"({"name": "a", "children": [{"name": "b", "position": [1]}]})", "root/b"},
      {R"({"components": []})", "needs a \"name\""},
      {R"({"name": "a", "components": [{"type": "Collider2D", "shape": "polygon",
           "points": [[0, 0], [1, 0]]}]})",
       "3 to 8 points"},
      {R"({"name": "a", "components": [{"type": "RigidBody2D", "bodyType": "floaty"}]})",
       "bodyType"},
      {R"({"name": "a", "behaviours": [{"fields": {}}]})", "needs a \"class\""},
      // Numbers outside their documented range fail at load, not later in the physics, a loop
      // or a conversion.
      {R"({"name": "a", "components": [{"type": "Collider2D", "shape": "box",
           "size": [1e20, 1]}]})",
       "outside 0.001 to 10000"},
      {R"({"name": "a", "position": [1e30, 0]})", "root.position: x is 1e+30"},
      {R"({"name": "a", "components": [{"type": "SpriteRenderer", "picture": "p",
           "tileArea": [1000, 1000], "tileSize": [0.01, 0.01]}]})",
       "more than 4096 tiles"},
      {R"({"name": "a", "components": [{"type": "ParticleSystem", "count": 100000000}]})",
       "'count' is 100000000"},
      {R"({"name": "a", "components": [{"type": "ParticleSystem", "startSize": 1e5}]})",
       "'startSize'"},
      {R"({"name": "a", "components": [{"type": "ParticleSystem", "lifetime": 1e-30}]})",
       "'lifetime'"},
      {R"({"name": "a", "components": [{"type": "SpriteRenderer", "tint": [2, 0, 0]}]})",
       "'tint' channel"},
      {R"({"name": "a", "components": [{"type": "TextLabel", "height": 1e30}]})", "'height'"},
      {R"({"name": "a", "components": [{"type": "WalkableGrid", "nodeSize": 0.05,
           "bounds": [-5000, -5000, 5000, 5000]}]})",
       "grid cells"},
      {R"({"name": "a", "components": [{"type": "Collider2D", "shape": "edgeChain",
           "points": [[0, 0], [0, 0.001], [5, 5]]}]})",
       "points 0 and 1 are closer"},
      {R"({"name": "a", "components": [{"type": "Collider2D", "shape": "polygon",
           "points": [[0, 0], [1, 0], [2, 0]]}]})",
       "enclose no area"},
      {R"({"name": "a", "components": [{"type": "SpriteRenderer", "layer": 4294967296}]})",
       "'layer' is 4294967296"},
  };
  for (const Case& c : cases) {
    try {
      engine::Template::FromJson(nlohmann::ordered_json::parse(c.json), "test/broken");
      // Records the miss without leaving the loop, so one case that wrongly loads does not hide
      // the ones after it.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const engine::Error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("test/broken"), std::string::npos) << what;
      EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
    }
  }
}

// Every shipped view template parses and builds, and every template name the shell table
// uses exists in the folder its name selects.
TEST_F(WorldTemplateTest, EveryShippedTemplateBuilds) {
  const std::filesystem::path root = std::filesystem::path(TANKARENA_TEST_ASSETS) / "Prefabs";
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    // Taken relative to the parent of Prefabs, so the result keeps the "Prefabs/" prefix that
    // template paths start with.
    std::string rel = std::filesystem::relative(entry.path(), root.parent_path()).string();
    // Cuts the five characters of ".json": "Prefabs/tanks/tank_1.json" becomes
    // "Prefabs/tanks/tank_1".
    paths.push_back(rel.substr(0, rel.size() - 5));
  }
  // A floor on the count, because a nearly empty folder would let the loop below pass after
  // checking almost nothing.
  EXPECT_GE(paths.size(), 50u);
  engine::InstantiateOptions skip{engine::TemplateBehaviours::Skip};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    auto* o = templates.Instantiate(path, nullptr, skip);
    ASSERT_NE(o, nullptr);
    o->Destroy();
  }
  scenes.FlushDestroyed();

  // The first rule whose word occurs anywhere in the name wins, so the order matters for a name
  // holding two of the words. "medbox_1" contains "box" and goes to Prefabs/Boxes/; the match is
  // case-sensitive, so "PotView" fits no rule and falls back to Prefabs/Common/.
  auto folderOf = [](const std::string& name) -> std::string {
    const std::pair<const char*, const char*> rules[] = {
        {"tank", "Prefabs/tanks/"},      {"bullet", "Prefabs/Bullets/"},
        {"boom", "Prefabs/Explosions/"}, {"box", "Prefabs/Boxes/"},
        {"firepot", "Prefabs/FirePot/"}, {"trail", "Prefabs/Tankh/"},
        {"buffer", "Prefabs/Buffers/"},  {"plane", "Prefabs/Planes/"},
        {"dead", "Prefabs/Explosions/"}};
    for (const auto& [word, folder] : rules) {
      if (name.find(word) != std::string::npos) return folder;
    }
    return "Prefabs/Common/";
  };
  // A set, so that a name shared by several table rows is checked once.
  std::set<std::string> names = {"boom_30",      "boom_31",    "boom_19",   "box_2",
                                 "box_4",        "medbox_1",   "speed_box", "atkspd_box",
                                 "atkrange_box", "dubble_box", "plane_1",   "plane_2",
                                 "plane_3",      "bullet_3",   "PotView",   "trail"};
  for (int i = 1; i <= 6; ++i) {
    names.insert("buffer_" + std::to_string(i));
    names.insert("tank_" + std::to_string(i));
  }
  auto table = resources.LoadJson("Data/bullet1");
  ASSERT_TRUE(table);
  for (const auto& row : *table) {
    for (const char* key : {"AssetName", "PotAssetName", "ExplodeAssetName"}) {
      // at() throws when a row lacks the key, so an incomplete row fails the test rather than
      // being passed over.
      names.insert(row.at(key).get<std::string>());
    }
  }
  for (const std::string& name : names) {
    // Only existence is checked here, since the walk above has already built the templates. EXPECT
    // lets one run list every missing name.
    EXPECT_TRUE(resources.ResolveText(folderOf(name) + name).has_value()) << name;
  }
}

// The shop's shell previews are objects made from "Prefabs/BulletUI/" + the entry's icon name:
// each must be a template that builds and shows a picture that is shipped.
TEST_F(WorldTemplateTest, EveryShopIconIsAPreviewTemplateShowingItsPicture) {
  auto shop = resources.LoadJson("Data/shop");
  ASSERT_TRUE(shop);
  const auto& rows = shop->at("bullet");
  ASSERT_FALSE(rows.empty());
  engine::InstantiateOptions skip{engine::TemplateBehaviours::Skip};
  for (const auto& row : rows) {
    const std::string path = "Prefabs/BulletUI/" + row.at("Icon").get<std::string>();
    SCOPED_TRACE(path);
    // Checked before building, so a missing template is reported as such and not as an exception
    // from Instantiate.
    ASSERT_TRUE(resources.ResolveText(path).has_value());
    auto* preview = templates.Instantiate(path, nullptr, skip);
    ASSERT_NE(preview, nullptr);
    const auto* sprite = preview->GetBehaviour<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // The path is stored without an extension, and a file with either one satisfies the check.
    EXPECT_TRUE(resources.Resolve(sprite->picturePath, {".svg", ".png"}).has_value())
        << sprite->picturePath;
    preview->Destroy();
  }
  scenes.FlushDestroyed();
}

// A picture name a template gets wrong draws nothing and says nothing: every "picture" in every
// shipped template (sprites and skeleton attachments alike) must be a shipped picture.
TEST_F(WorldTemplateTest, EveryPictureATemplateNamesIsShipped) {
  const std::filesystem::path root = std::filesystem::path(TANKARENA_TEST_ASSETS) / "Prefabs";
  std::set<std::string> pictures;
  // Gathers picture names at any depth by recursing through objects and arrays. It is a
  // std::function because the lambda calls itself, which one declared with auto could not do by
  // name.
  std::function<void(const nlohmann::ordered_json&)> collect =
      [&](const nlohmann::ordered_json& j) {
        if (j.is_object()) {
          for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "picture" && it->is_string()) pictures.insert(it->get<std::string>());
            // Recursion runs for every value, including one stored under "picture"; plain values
            // match neither branch and end it.
            collect(*it);
          }
        } else if (j.is_array()) {
          for (const auto& value : j) collect(value);
        }
      };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    std::string rel = std::filesystem::relative(entry.path(), root.parent_path()).string();
    // Reads the raw JSON instead of building the template, so names are found without depending on
    // which component uses them.
    auto json = resources.LoadJson(rel.substr(0, rel.size() - 5));
    ASSERT_TRUE(json) << rel;
    collect(*json);
  }
  EXPECT_GE(pictures.size(), 40u);
  for (const std::string& picture : pictures) {
    EXPECT_TRUE(resources.Resolve(picture, {".svg", ".png"}).has_value()) << picture;
  }
}

}  // namespace
