/*
 * Carries what the menu screens share: building a hidden component, fitting it to the window,
 * checked lookups, opening and closing transitions, the frame tick and the key buttons. Build
 * comes first, because it sets comp and the component name the lookups report, and fetches the
 * services that ticks and sounds need. Place makes the component visible, PlayOpen runs transition
 * "t0", and HideWithClose runs "t1" and hides the component when it ends. Every screen is on one
 * shared list from construction to destruction, where the key handling finds the owner of a panel.
 */
#include "game/screens/screen_view.h"

#include <algorithm>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_text_input.h"
#include "engine/ui/ui_transition.h"
#include "game/entity/game_entity.h"
#include "game/presentation/sound_service.h"
#include "game/shell/game_controler.h"
#include "game/shell/services.h"

namespace {

// Never destroyed: the screens the UI registry holds go at process exit, possibly after any
// static destroyed in the usual reverse order, and each one still takes itself off this list.
std::vector<ScreenView*>& Live() {
  static auto* live = new std::vector<ScreenView*>();
  return *live;
}

}  // namespace

ScreenView::ScreenView() {
  // Listed before Build has run, so a reader of LiveScreens can meet a screen that has no
  // component yet.
  Live().push_back(this);
}

ScreenView::~ScreenView() {
  // A screen dropped while its game runs leaves the main entity's listeners; one dropped after
  // the game (and its entities) went must not touch the entity.
  if (tickEntity_ != nullptr) {
    GameControler* controller = GameControler::GetInstance();
    // Only addresses are compared, so an entity that is already gone is never read.
    if (controller != nullptr && controller->service != nullptr &&
        controller->service->mainEntity == tickEntity_) {
      UnregisterTick();
    }
  }
  tickEntity_ = nullptr;
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (comp) {
    if (engine::UIRoot* root = engine::UIRoot::Current()) {
      // The focused element may lie inside this component, so the root lets go of it before the
      // component is removed.
      if (root->focus() != nullptr) root->ForgetFocus();
    }
    comp->RemoveFromParent();
  }
}

const std::vector<ScreenView*>& ScreenView::LiveScreens() {
  return Live();
}

// Creates the component even without a UI root; it is then neither fitted nor added to a parent,
// but lookups still work.
void ScreenView::Build(std::string_view componentName) {
  componentName_ = std::string(componentName);
  if (engine::UIPackage::GetByName(kPackage) == nullptr) {
    engine::UIPackage::AddPackage(engine::Resources::Shared(), kPackage);
  }
  comp = engine::UIPackage::CreateObject(kPackage, componentName);
  comp->SetVisible(false);
  if (engine::UIRoot* root = engine::UIRoot::Current()) {
    FitToScreen(*comp);
    root->AddChild(comp);
  }
  if (GameControler* controller = GameControler::GetInstance()) service = controller->service;
}

// Scales the design area by one factor so all of it fits, centres it, and stretches "bg" over the
// margins. Were the design 1000 by 500 and the window 1500 by 500, s would be 1 and ox 250, and
// "bg" would start at -250 with a width of 1500.
void ScreenView::FitToScreen(engine::UIComponent& component) {
  engine::UIRoot* root = engine::UIRoot::Current();
  if (root == nullptr) return;
  float w = root->width();
  float h = root->height();
  float s = std::min(w / kDesignWidth, h / kDesignHeight);
  // A window without width or height would give 0, and the divisions by s below need a positive
  // scale.
  if (s <= 0.0f) s = 1.0f;
  component.SetSize(kDesignWidth, kDesignHeight);
  // With the pivot at the top left corner, the position set below is the corner of the scaled
  // area.
  component.SetPivot(0.0f, 0.0f);
  component.SetScale(s, s);
  float ox = (w - kDesignWidth * s) * 0.5f;
  float oy = (h - kDesignHeight * s) * 0.5f;
  component.SetPosition(ox, oy);
  if (engine::UIElement* bg = component.GetChild("bg")) {
    // "bg" is a child and is scaled along with the component, so window distances are divided by s
    // to come out at their true size.
    bg->SetPosition(-ox / s, -oy / s);
    bg->SetSize(w / s, h / s);
  }
}

engine::UIElement& ScreenView::Elem(std::string_view path) const {
  engine::UIElement* e = comp ? comp->GetChildByPath(path) : nullptr;
  if (e == nullptr) {
    throw engine::Error("UI package \"" + std::string(kPackage) + "\": component \"" +
                            componentName_ + "\" has no element \"" + std::string(path) + "\"",
                        "The layout must have every element its screen looks up.");
  }
  return *e;
}

namespace {

template <typename T>
T& Typed(T* typed, const ScreenView&, const std::string& component, std::string_view path,
         const char* kind) {
  if (typed == nullptr) {
    // Reached when the element exists but its As... conversion gave null, meaning the layout holds
    // another kind under that path.
    throw engine::Error("UI package \"caozuo\": element \"" + std::string(path) +
                        "\" of component \"" + component + "\" is not a " + kind);
  }
  return *typed;
}

}  // namespace

engine::UIButton& ScreenView::Button(std::string_view path) const {
  return Typed(Elem(path).AsButton(), *this, componentName_, path, "button");
}
engine::UIText& ScreenView::Text(std::string_view path) const {
  return Typed(Elem(path).AsText(), *this, componentName_, path, "text");
}
engine::UITextInput& ScreenView::Input(std::string_view path) const {
  return Typed(Elem(path).AsTextInput(), *this, componentName_, path, "text input");
}
engine::UILoader& ScreenView::Loader(std::string_view path) const {
  return Typed(Elem(path).AsLoader(), *this, componentName_, path, "loader");
}
engine::UIList& ScreenView::List(std::string_view path) const {
  return Typed(Elem(path).AsList(), *this, componentName_, path, "list");
}
engine::UIProgressBar& ScreenView::Bar(std::string_view path) const {
  return Typed(Elem(path).AsProgressBar(), *this, componentName_, path, "progress bar");
}
engine::UIComponent& ScreenView::Comp(std::string_view path) const {
  return Typed(Elem(path).AsComponent(), *this, componentName_, path, "component");
}

// Adds a handler without replacing earlier ones, so wiring the same element on every show would
// run the action several times per click. Whatever the handler captures must live as long as the
// element can be clicked.
void ScreenView::OnClick(std::string_view path, std::function<void()> handler) {
  Elem(path).AddClickHandler([h = std::move(handler)](engine::UIElement&) { h(); });
}

void ScreenView::Place(bool toTop) {
  if (!comp) return;
  // Fitted again on each showing, since the window may have changed size since Build.
  FitToScreen(*comp);
  comp->SetVisible(true);
  if (toTop) BringToTop();
}

void ScreenView::BringToTop() {
  if (comp && comp->parent() != nullptr) {
    comp->parent()->SetChildIndex(*comp, comp->parent()->numChildren() - 1);
  }
}

void ScreenView::PlayOpen(std::function<void()> done) {
  engine::UITransition* t = comp ? comp->GetTransition("t0") : nullptr;
  if (t == nullptr) {
    // Without an opening transition the callback runs at once, so work placed in it is not lost.
    if (done) done();
    return;
  }
  t->Play(std::move(done));
}

void ScreenView::StopOpen() {
  if (engine::UITransition* t = comp ? comp->GetTransition("t0") : nullptr) {
    if (t->playing()) t->Stop(true, false);
  }
}

// Expects IsShow() to be false by the time "t1" ends; otherwise the component stays visible. The
// opening transition is stopped first so the two do not animate the same elements together.
// Without "t1" the component is hidden immediately.
void ScreenView::HideWithClose() {
  if (!comp) return;
  StopOpen();
  engine::UITransition* t = comp->GetTransition("t1");
  if (t == nullptr) {
    HideComponent();
    return;
  }
  t->Play([this] {
    // A show that came in while the screen was closing wins.
    if (!IsShow()) HideComponent();
  });
}

void ScreenView::HideComponent() {
  if (comp) comp->SetVisible(false);
}

void ScreenView::RegisterTick() {
  // A second call does not register twice. Before the main entity exists nothing happens, so the
  // call has to be repeated later.
  if (tickEntity_ != nullptr || service == nullptr || service->mainEntity == nullptr) return;
  tickEntity_ = service->mainEntity;
  tickEntity_->AddUpdateGameTimeListener(this);
}

void ScreenView::UnregisterTick() {
  if (tickEntity_ == nullptr) return;
  if (tickEntity_->hasUpdateGameTimeListener()) {
    tickEntity_->RemoveUpdateGameTimeListener(this, false);
  }
  // Cleared even when the listener component was already gone, so that RegisterTick can register
  // again.
  tickEntity_ = nullptr;
}

void ScreenView::OnUpdateGameTime(GameEntity*, bool) {
  // A hidden screen may still be registered; its Tick is not run.
  if (!IsShow()) return;
  Tick(engine::Time::Shared().deltaTime());
}

void ScreenView::PlaySound(const std::string& name) const {
  if (service != nullptr && service->soundService != nullptr) {
    service->soundService->PlayEffect(name);
  }
}

engine::UIElement* ScreenView::KeyTarget(bool escape) const {
  const std::string& name = escape ? escapeButton_ : enterButton_;
  // An empty name means the screen has no button for this key. A screen that is closing fails
  // IsShow() although its transition still shows it.
  if (name.empty() || !comp || !IsShow() || !comp->onScreen()) return nullptr;
  engine::UIElement* e = comp->GetChildByPath(name);
  if (e == nullptr || !e->onScreen() || !e->enabled()) return nullptr;
  // A key is a press: an element the player could not press now is not pressed by a key either.
  for (engine::UIElement* p = e; p != nullptr && p != comp.get(); p = p->parent()) {
    // One untouchable or disabled container between the button and the screen's component is
    // enough to block the key; the component itself is not tested here.
    if (!p->touchable() || !p->enabled()) return nullptr;
  }
  return e;
}
