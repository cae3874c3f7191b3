/*
 * Gives UI tests a live screen and simple ways to reach it: setup loads the package, creates the
 * component and attaches it to the root, and the helpers send mouse events through that root or
 * look up buttons by name. Teardown undoes this in reverse and checks that no animation is still
 * registered with the shared ticker.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/resources.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_ticker.h"

namespace engine::testing {

// The sample package loaded from the shipped assets, its "Main" component (400 x 300) on a
// 400 x 300 root.
class UIFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = std::make_unique<Resources>(TANKARENA_TEST_ASSETS);
    UIPackage::AddPackage(*resources, "sample");
    root = std::make_unique<UIRoot>(400, 300);
    main = UIPackage::CreateObject("sample", "Main");
    root->AddChild(main);
  }
  // The screen and root go before the packages they were built from. A test may already have reset
  // main; resetting it again does nothing.
  void TearDown() override {
    main.reset();
    root.reset();
    UIPackage::RemoveAllPackages();
    EXPECT_EQ(UITicker::Shared().activeCount(), 0u) << "an animation outlived its element";
  }

  UIPointerResult Press(Vector2 at) {
    return root->HandleEvent(InputEvent::Mouse(InputEventType::MouseDown, at));
  }
  UIPointerResult Release(Vector2 at) {
    return root->HandleEvent(InputEvent::Mouse(InputEventType::MouseUp, at));
  }
  // Returns only the release's result; call Press and Release separately to check the press.
  UIPointerResult Tap(Vector2 at) {
    Press(at);
    return Release(at);
  }
  UIButton& Button(const char* name) {
    UIElement* e = main->GetChild(name);
    EXPECT_NE(e, nullptr) << name;
    EXPECT_NE(e->AsButton(), nullptr) << name;
    return *e->AsButton();
  }

  std::unique_ptr<Resources> resources;
  std::unique_ptr<UIRoot> root;
  std::shared_ptr<UIComponent> main;
};

}  // namespace engine::testing
