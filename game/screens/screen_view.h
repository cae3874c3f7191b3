#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/entity/game_listeners.h"
#include "game/screens/gui_view_base.h"

namespace engine {
class UIButton;
class UIComponent;
class UIElement;
class UIList;
class UILoader;
class UIProgressBar;
class UIText;
class UITextInput;
}  // namespace engine
class Services;

// Common ground of the menu and round-end screens: one component of the UI package "caozuo",
// laid out for a 1280x720 screen and scaled to fit the window, the opening and closing
// transitions, the per-frame tick of the main entity, and the keys of a desktop player.
//
// Escape presses the element named by escapeButton() and Enter the one named by enterButton()
// (empty: the key does nothing on this screen); see ScreenKeys.
class ScreenView : public GUIViewBase, public IUpdateGameTimeListener {
 public:
  static constexpr const char* kPackage = "caozuo";
  // The size every full-screen layout of the package is drawn for.
  static constexpr float kDesignWidth = 1280.0f;
  static constexpr float kDesignHeight = 720.0f;

  ScreenView();
  ~ScreenView() override;

  engine::UIComponent* component() const { return comp.get(); }
  const std::string& escapeButton() const { return escapeButton_; }
  const std::string& enterButton() const { return enterButton_; }
  // The element a key presses, or null (no such key on this screen, or not pressable now).
  engine::UIElement* KeyTarget(bool escape) const;

  // The per-frame event of the main entity; runs Tick while the screen is shown.
  void OnUpdateGameTime(GameEntity* entity, bool value) override;

  // Scales a 1280x720 layout into the current UI root: as large as fits, centred, with the
  // layout's backdrop "bg" (when it has one) stretched over the whole screen.
  static void FitToScreen(engine::UIComponent& component);
  // Every live screen, in creation order (the key router walks them).
  static const std::vector<ScreenView*>& LiveScreens();

 protected:
  // Creates the component from the package (loading the package on first use), adds it hidden
  // to the UI root and keeps the root controller's service container.
  void Build(std::string_view componentName);

  // Child lookup by name or path ("n3.title"). A layout that lacks the element stops with an
  // engine::Error naming the package, the component and the element.
  engine::UIElement& Elem(std::string_view path) const;
  engine::UIButton& Button(std::string_view path) const;
  engine::UIText& Text(std::string_view path) const;
  engine::UITextInput& Input(std::string_view path) const;
  engine::UILoader& Loader(std::string_view path) const;
  engine::UIList& List(std::string_view path) const;
  engine::UIProgressBar& Bar(std::string_view path) const;
  engine::UIComponent& Comp(std::string_view path) const;
  // Attaches a click handler to an element.
  void OnClick(std::string_view path, std::function<void()> handler);

  // Fits the component, makes it visible and, with `toTop`, brings it to the top of the root.
  void Place(bool toTop = true);
  void BringToTop();
  // Plays "t0" when the layout has it; `done` runs when it ends (at once without one).
  void PlayOpen(std::function<void()> done = {});
  void StopOpen();
  // Plays "t1" when the layout has it and hides the component when it ends.
  void HideWithClose();
  void HideComponent();

  void RegisterTick();
  void UnregisterTick();
  virtual void Tick(float dt) { (void)dt; }

  void PlaySound(const std::string& name) const;
  void SetKeys(std::string escape, std::string enter) {
    escapeButton_ = std::move(escape);
    enterButton_ = std::move(enter);
  }

  std::shared_ptr<engine::UIComponent> comp;
  Services* service = nullptr;
  std::string componentName_;

 private:
  std::string escapeButton_;
  std::string enterButton_;
  GameEntity* tickEntity_ = nullptr;
};
