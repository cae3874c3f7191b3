/*
 * Builds the in-round components and looks up their elements. Each typed lookup passes through
 * Elem and then Typed, so a missing element and one of the wrong kind both end in an engine::Error
 * naming the path and the component. Creation returns null without a UI root, and since the
 * lookups take a reference, callers have to check the result first. The service helpers pass a
 * missing controller or service on as null or false.
 */
#include "game/screens/round_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/error.h"
#include "engine/core/resources.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_transition.h"
#include "game/battle/entity_service.h"
#include "game/entity/game_entity.h"
#include "game/shell/game_controler.h"
#include "game/shell/services.h"

namespace round_screen {

std::shared_ptr<engine::UIComponent> Create(std::string_view component) {
  if (engine::UIRoot::Current() == nullptr) return nullptr;
  if (engine::UIPackage::GetByName(kPackage) == nullptr) {
    engine::UIPackage::AddPackage(engine::Resources::Shared(), kPackage);
  }
  return engine::UIPackage::CreateObject(kPackage, component);
}

std::shared_ptr<engine::UIComponent> CreateFullScreen(std::string_view component) {
  auto comp = Create(component);
  if (!comp) return nullptr;
  comp->MakeFullScreen();
  // Hidden before it joins the root, so it cannot appear until its screen makes it visible.
  comp->SetVisible(false);
  // Current() needs no check here: Create returns null when there is no root.
  engine::UIRoot::Current()->AddChild(comp);
  return comp;
}

engine::UIElement& Elem(const engine::UIComponent& comp, std::string_view path) {
  engine::UIElement* e = comp.GetChildByPath(path);
  if (e == nullptr) {
    throw engine::Error("UI package \"caozuo\": component \"" + comp.name() +
                            "\" has no element \"" + std::string(path) + "\"",
                        "The layout must have every element its screen looks up.");
  }
  return *e;
}

namespace {

template <typename T>
T& Typed(T* typed, const engine::UIComponent& comp, std::string_view path, const char* kind) {
  // The As... conversions give null for an element of another kind, which is turned into an error
  // here so the callers can work with plain references.
  if (typed == nullptr) {
    throw engine::Error("UI package \"caozuo\": element \"" + std::string(path) +
                        "\" of component \"" + comp.name() + "\" is not a " + kind);
  }
  return *typed;
}

}  // namespace

engine::UIText& Text(const engine::UIComponent& comp, std::string_view path) {
  return Typed(Elem(comp, path).AsText(), comp, path, "text");
}
engine::UIList& List(const engine::UIComponent& comp, std::string_view path) {
  return Typed(Elem(comp, path).AsList(), comp, path, "list");
}
engine::UILoader& Loader(const engine::UIComponent& comp, std::string_view path) {
  return Typed(Elem(comp, path).AsLoader(), comp, path, "loader");
}
engine::UIProgressBar& Bar(const engine::UIComponent& comp, std::string_view path) {
  return Typed(Elem(comp, path).AsProgressBar(), comp, path, "progress bar");
}
engine::UIComponent& Comp(const engine::UIComponent& comp, std::string_view path) {
  return Typed(Elem(comp, path).AsComponent(), comp, path, "component");
}

engine::UITransition* Transition(const engine::UIComponent& comp, std::string_view name) {
  return comp.GetTransition(name);
}

void BringToTop(engine::UIComponent& comp) {
  if (engine::UIComponent* parent = comp.parent()) {
    // Children later in the list lie on top. The count includes comp itself, so the last valid
    // index is one less. A component without a parent is left alone.
    parent->SetChildIndex(comp, parent->numChildren() - 1);
  }
}

Services* ServicesOrNull() {
  GameControler* controller = GameControler::GetInstance();
  return controller != nullptr ? controller->service : nullptr;
}

// The pointer is borrowed and may name a tank that is already destroyed; PlayerAlive tests for
// that as well.
GameEntity* Player(const Services* services) {
  if (services == nullptr || services->entityService == nullptr) return nullptr;
  return services->entityService->player;
}

bool PlayerAlive(const Services* services) {
  const GameEntity* player = Player(services);
  return player != nullptr && !player->hasDestroyed();
}

// Fractions are cut, not rounded: 125.9 becomes 125 and then "02:05". Minutes are not wrapped into
// hours, so 6000 seconds give "100:00"; even the largest int fits the 16-character buffer.
std::string Clock(float seconds) {
  const int total = std::max(0, static_cast<int>(seconds));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", total / 60, total % 60);
  return text;
}

}  // namespace round_screen
