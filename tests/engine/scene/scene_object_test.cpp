/*
 * Checks the scene object tree: how local transforms combine into world values, how parents and
 * sibling order change, how lookups by name, path and number behave, and when a destroy takes
 * effect. Objects come from the fixture's scene manager, which owns them, so the tests hold plain
 * pointers and delete nothing. The loop is run only where a destroy has to be carried out; other
 * results are expected directly after the call. Transforms are compared with small tolerances
 * because rotated coordinates are not exact in floating point.
 */
#include "engine/scene/scene_object.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/error.h"
#include "engine/scene/scene.h"
#include "scene_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using testing_support::SceneFixture;

using SceneObjects = SceneFixture;

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// A child's local position is scaled by the parent, then rotated counter-clockwise, then shifted.
// In the "scale then rotate" case (1, 0) becomes (2, 0), turns to (0, 2) and lands at (1, 2);
// rotating first would give (1, 1).
TEST_F(SceneObjects, WorldTransformComposesParentPositionRotationAndScale) {
  struct Case {
    const char* what;
    Vector2 parentPosition;
    float parentRotation;
    Vector2 parentScale;
    Vector2 childLocal;
    float childRotation;
    Vector2 expectedPosition;
    float expectedRotation;
  };
  // World rotation is the sum of both rotations wrapped into [0, 360): 300 + 120 = 420 becomes 60,
  // and 0 - 90 becomes 270.
  const Case cases[] = {
      {"translation only", {10, 5}, 0, {1, 1}, {1, 2}, 0, {11, 7}, 0},
      // Counter-clockwise: the local x axis turns onto the world's y axis.
      {"quarter turn", {0, 0}, 90, {1, 1}, {1, 0}, 0, {0, 1}, 90},
      {"half turn plus offset", {3, 3}, 180, {1, 1}, {0, 2}, 30, {3, 1}, 210},
      {"non-uniform scale", {0, 0}, 0, {2, 3}, {1, 1}, 0, {2, 3}, 0},
      {"scale then rotate", {1, 0}, 90, {2, 1}, {1, 0}, 0, {1, 2}, 90},
      {"rotations wrap", {0, 0}, 300, {1, 1}, {0, 0}, 120, {0, 0}, 60},
      {"negative local rotation", {0, 0}, 0, {1, 1}, {0, 0}, -90, {0, 0}, 270},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* parent = scenes.CreateObject("parent");
    parent->SetLocalPosition(c.parentPosition);
    parent->SetLocalRotation(c.parentRotation);
    parent->SetLocalScale(c.parentScale);
    SceneObject* child = parent->CreateChild("child");
    child->SetLocalPosition(c.childLocal);
    child->SetLocalRotation(c.childRotation);
    ExpectNear(child->position(), c.expectedPosition, "position");
    EXPECT_NEAR(child->rotation(), c.expectedRotation, 1e-3f);
    ExpectNear(child->TransformPoint({0, 0}), c.expectedPosition, "TransformPoint");
    // The inverse has to undo the parent's scale as well, so a case added to the table needs
    // parent scales other than zero.
    ExpectNear(parent->InverseTransformPoint(child->position()), c.childLocal, "inverse");
  }
}

TEST_F(SceneObjects, ThreeLevelsAndWorldSettersRoundTrip) {
  SceneObject* a = scenes.CreateObject("a");
  a->SetLocalPosition({5, 0});
  a->SetLocalRotation(90);
  a->SetLocalScale({2, 2});
  SceneObject* b = a->CreateChild("b");
  b->SetLocalPosition({1, 0});  // 2 units along a's x axis, which points up: (5, 2)
  b->SetLocalRotation(90);
  SceneObject* c = b->CreateChild("c");
  c->SetLocalPosition({1, 0});  // b's x axis points left (180 degrees): (5 - 2, 2)
  ExpectNear(b->position(), {5, 2}, "b");
  ExpectNear(c->position(), {3, 2}, "c");
  EXPECT_NEAR(c->rotation(), 180, 1e-3f);
  ExpectNear(c->lossyScale(), {2, 2}, "scale");
  // At 180 degrees the local up axis (0, 1) points straight down.
  ExpectNear(c->up(), {0, -1}, "up");

  // The world setters have to convert through both ancestors into local values, so reading the
  // world value back tests the two directions against each other.
  c->SetPosition({0, 0});
  ExpectNear(c->position(), {0, 0}, "set world position");
  c->SetRotation(45);
  EXPECT_NEAR(c->rotation(), 45, 1e-3f);
  EXPECT_NEAR(c->localRotation(), 225, 1e-3f);  // 45 - 180, wrapped into [0, 360)
}

TEST_F(SceneObjects, SetParentKeepsWorldTransformOrLocalValuesAsAsked) {
  SceneObject* holder = scenes.CreateObject("holder");
  holder->SetLocalPosition({10, 0});
  holder->SetLocalRotation(90);
  holder->SetLocalScale({2, 2});

  SceneObject* kept = scenes.CreateObject("kept");
  kept->SetLocalPosition({10, 4});
  kept->SetLocalRotation(100);
  // The world values are held and the local ones solved for: the offset (0, 4) from the holder,
  // turned back by 90 degrees, is (4, 0), and the scale of 2 halves it to (2, 0). The rotation
  // becomes 100 - 90 = 10.
  kept->SetParent(holder, true);
  ExpectNear(kept->position(), {10, 4}, "world position stays");
  EXPECT_NEAR(kept->rotation(), 100, 1e-3f);
  ExpectNear(kept->lossyScale(), {1, 1}, "world scale stays");
  ExpectNear(kept->localPosition(), {2, 0}, "local recomputed");
  EXPECT_NEAR(kept->localRotation(), 10, 1e-3f);

  SceneObject* moved = scenes.CreateObject("moved");
  moved->SetLocalPosition({1, 0});
  // Here the local values are held instead: (1, 0) is doubled to (2, 0), turned to (0, 2) and
  // added to the holder's (10, 0).
  moved->SetParent(holder, false);
  ExpectNear(moved->localPosition(), {1, 0}, "local stays");
  ExpectNear(moved->position(), {10, 2}, "world follows the parent");

  // A null parent makes the object a root of the active scene again, and the holder is left with
  // only the other child.
  kept->SetParent(nullptr, true);
  ExpectNear(kept->position(), {10, 4}, "back to a root");
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_EQ(holder->childCount(), 1u);
  EXPECT_EQ(scenes.activeScene().Find("kept"), kept);
}

// The target lies two levels down, so the check has to follow the whole parent chain; otherwise
// the objects would form a ring cut off from the scene. A refused call leaves the existing links
// as they were.
TEST_F(SceneObjects, ParentingIntoOwnSubtreeIsRefused) {
  SceneObject* a = scenes.CreateObject("a");
  SceneObject* b = a->CreateChild("b");
  SceneObject* c = b->CreateChild("c");
  EXPECT_THROW(a->SetParent(c), engine::Error);
  EXPECT_THROW(a->SetParent(a), engine::Error);
  EXPECT_EQ(c->parent(), b);
  EXPECT_EQ(a->parent(), nullptr);
}

// A path is followed one name at a time among direct children, taking the first match without
// going back. So "panel/n5/label" finds nothing: the first n5 has no label, although the second
// one does.
TEST_F(SceneObjects, ChildrenKeepOrderAndAreFoundByNameOrPath) {
  SceneObject* ui = scenes.CreateObject("UI");
  SceneObject* panel = ui->CreateChild("panel");
  SceneObject* first = panel->CreateChild("n5");
  SceneObject* second = panel->CreateChild("n5");  // same name: the first one is found
  SceneObject* label = second->CreateChild("label");
  panel->SetActive(false);  // inactive objects are found too

  EXPECT_EQ(ui->FindChild("panel"), panel);
  EXPECT_EQ(ui->FindChild("panel/n5"), first);
  // Empty parts between or after slashes are skipped, whereas a wholly empty path finds nothing.
  EXPECT_EQ(ui->FindChild("panel//n5/"), first);
  EXPECT_EQ(ui->FindChild("n5"), nullptr);  // not a direct child
  EXPECT_EQ(ui->FindChild("panel/n5/label"), nullptr);
  EXPECT_EQ(second->FindChild("label"), label);
  EXPECT_EQ(ui->FindChild(""), nullptr);
  // A search from the scene starts with the root's own name and, unlike FindObject, also returns
  // objects under an inactive parent.
  EXPECT_EQ(scenes.activeScene().Find("UI/panel/n5"), first);
  EXPECT_EQ(scenes.FindObject("UI/panel"), nullptr);  // FindObject wants active objects
  EXPECT_EQ(scenes.FindObject("UI"), ui);

  EXPECT_EQ(first->siblingIndex(), 0);
  first->SetSiblingIndex(5);  // clamped to the last place
  EXPECT_EQ(panel->child(0), second);
  EXPECT_EQ(panel->child(1), first);
  // Lookup follows the current sibling order, so moving one of two equal names changes which one
  // is found.
  EXPECT_EQ(ui->FindChild("panel/n5"), second);
}

TEST_F(SceneObjects, IdentityNumbersAreUniqueNonZeroAndNeverReused) {
  std::set<int> ids;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 50; ++i) {
    SceneObject* o = scenes.CreateObject("o" + std::to_string(i));
    EXPECT_NE(o->instanceId(), 0);
    ids.insert(o->instanceId());
    objects.push_back(o);
  }
  EXPECT_EQ(ids.size(), 50u);
  // Copied while the object is alive, because after the next frame its pointer must not be
  // followed.
  const int gone = objects[3]->instanceId();
  objects[3]->Destroy();
  EXPECT_EQ(SceneObject::FindByInstanceId(gone), objects[3]);  // until the end of the frame
  loop.RunFrame();
  EXPECT_EQ(SceneObject::FindByInstanceId(gone), nullptr);
  // Creating many objects after the teardown gives the freed number every chance to come back.
  for (int i = 0; i < 50; ++i) {
    const int id = scenes.CreateObject("new")->instanceId();
    EXPECT_EQ(ids.count(id), 0u) << "reused " << id;
  }
  EXPECT_EQ(SceneObject::FindByInstanceId(objects[4]->instanceId()), objects[4]);
}

TEST_F(SceneObjects, DestroyTearsDownChildrenAtTheEndOfTheFrame) {
  SceneObject* root = scenes.CreateObject("root");
  SceneObject* child = root->CreateChild("child");
  SceneObject* grandchild = child->CreateChild("grandchild");
  const int ids[] = {root->instanceId(), child->instanceId(), grandchild->instanceId()};
  // Destroy marks the whole subtree at once but leaves it linked, so the parent still counts the
  // child until the frame ends. Code that walks children during a frame can therefore meet objects
  // with a destroy pending.
  child->Destroy();
  EXPECT_TRUE(grandchild->destroyPending());
  EXPECT_FALSE(root->destroyPending());
  EXPECT_EQ(root->childCount(), 1u);
  loop.RunFrame();
  EXPECT_EQ(root->childCount(), 0u);
  EXPECT_EQ(SceneObject::FindByInstanceId(ids[0]), root);
  EXPECT_EQ(SceneObject::FindByInstanceId(ids[1]), nullptr);
  EXPECT_EQ(SceneObject::FindByInstanceId(ids[2]), nullptr);
}

}  // namespace
