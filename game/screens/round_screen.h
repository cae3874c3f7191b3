#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/screens/gui_view_base.h"

namespace engine {
class UIComponent;
class UIElement;
class UIList;
class UILoader;
class UIProgressBar;
class UIText;
class UITransition;
}  // namespace engine
class GameEntity;
class Services;

// Shared steps of the in-round screens and overlays: building a component of the package
// "caozuo" (loaded on first use), typed child lookups that fail loudly when a layout lacks an
// element, and the root controller's service container.
//
// Full-screen round screens take the whole window (MakeFullScreen) and keep their panels on the
// window's edges through the layout's relations, so the arena stays visible on wide and narrow
// windows alike. Without a UI root (tests of the screen registry) nothing is built and every
// operation of these screens does nothing.
namespace round_screen {

inline constexpr const char* kPackage = "caozuo";

// A new component of the package, or null when there is no UI root to show it on.
std::shared_ptr<engine::UIComponent> Create(std::string_view component);
// Creates the component full screen and adds it, hidden, to the UI root.
std::shared_ptr<engine::UIComponent> CreateFullScreen(std::string_view component);

// Child lookup by name or path ("n144.n0"); raises engine::Error naming the component and the
// element when the layout lacks it or it has another kind.
engine::UIElement& Elem(const engine::UIComponent& comp, std::string_view path);
engine::UIText& Text(const engine::UIComponent& comp, std::string_view path);
engine::UIList& List(const engine::UIComponent& comp, std::string_view path);
engine::UILoader& Loader(const engine::UIComponent& comp, std::string_view path);
engine::UIProgressBar& Bar(const engine::UIComponent& comp, std::string_view path);
engine::UIComponent& Comp(const engine::UIComponent& comp, std::string_view path);
// The transition or null.
engine::UITransition* Transition(const engine::UIComponent& comp, std::string_view name);

// Moves `comp` to the top of its parent's children.
void BringToTop(engine::UIComponent& comp);

// The root controller's services, or null before start-up.
Services* ServicesOrNull();
// The player's tank, or null (none, or before start-up).
GameEntity* Player(const Services* services);
// The player exists and is not Destroyed.
bool PlayerAlive(const Services* services);

// Seconds as two-digit minutes, a colon and two-digit seconds ("02:05"); negative as 0.
std::string Clock(float seconds);

}  // namespace round_screen

// Registers the pooled in-round screen objects by class name ("FlyMoney") with the object pool;
// start-up calls it once.
void RegisterRoundScreens();
