/*
 * Turns a UI package's JSON definitions into a tree of live elements, throwing an engine Error
 * that names the spot when a definition is malformed. BuildComponent starts a root and
 * ApplyReference finds a definition by name or URL. FillComponent reads its controllers, children
 * and transitions, and BuildElement makes each child, which may lead back into ApplyReference for
 * nested components. Two orders matter throughout: controllers exist before the children that look
 * them up, and a referenced definition is applied before the element's own fields so that these
 * win. The stack of components under construction is the state shared along the recursion, and it
 * stops a component from containing itself.
 */
#include "engine/ui/ui_builder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/error.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_controller.h"
#include "engine/ui/ui_ease.h"
#include "engine/ui/ui_graph.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text_input.h"
#include "engine/ui/ui_transition.h"

namespace engine {

namespace {

Color ToColor(const float c[4]) {
  return {c[0], c[1], c[2], c[3]};
}

// Says which elements may be cast to UIComponent and filled from a definition. Lists are left out,
// so BuildElement does not read 'children', 'controllers' or 'component' on them.
bool IsComponentLike(UIElementType t) {
  return t == UIElementType::Component || t == UIElementType::Button ||
         t == UIElementType::ProgressBar || t == UIElementType::Group;
}

}  // namespace

UIBuilder::UIBuilder(const UIPackage& package) : package_(package) {}

// Ends the build by throwing; callers rely on it not returning and use the value they have just
// checked straight afterwards. A wrong 'width' could read "UI package 'Main':
// components.Menu.children[2] 'ok': 'width' must be a number".
void UIBuilder::Fail(const std::string& place, const std::string& what) const {
  throw Error("UI package '" + package_.name() + "': " + place + ": " + what,
              "fix the package file UI/" + package_.name());
}

// An absent key gives the fallback as it is, without a range check; a present one must be a number
// from lo to hi, both ends included.
float UIBuilder::Num(const Json& def, const char* key, float fallback, const std::string& place,
                     float lo, float hi) const {
  auto it = def.find(key);
  if (it == def.end()) return fallback;
  if (!it->is_number()) Fail(place, std::string("'") + key + "' must be a number");
  // Out-of-range values would overflow the pixel and font-size conversions when drawn.
  const double d = it->get<double>();
  // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
  // rejected too. A fontSize of 600 gives "'fontSize' is 600, outside 1 to 512".
  if (!(d >= lo && d <= hi)) {
    Fail(place, std::string("'") + key + "' is " + it->dump() + ", outside " +
                    std::to_string(static_cast<int>(lo)) + " to " +
                    std::to_string(static_cast<int>(hi)));
  }
  return static_cast<float>(d);
}

// Nothing is converted: 0, 1 or "true" in the JSON is an error, not a flag.
bool UIBuilder::Flag(const Json& def, const char* key, bool fallback,
                     const std::string& place) const {
  auto it = def.find(key);
  if (it == def.end()) return fallback;
  if (!it->is_boolean()) Fail(place, std::string("'") + key + "' must be true or false");
  return it->get<bool>();
}

// A key that is present but holds "" returns "", not the fallback. Callers that need a name
// therefore test for empty and so catch both the missing and the blank case.
std::string UIBuilder::Text(const Json& def, const char* key, const std::string& fallback,
                            const std::string& place) const {
  auto it = def.find(key);
  if (it == def.end()) return fallback;
  if (!it->is_string()) Fail(place, std::string("'") + key + "' must be a string");
  return it->get<std::string>();
}

// Returns false and leaves `out` untouched when the key is absent, so callers must read `out` only
// after a true result. A malformed value throws instead of returning false.
bool UIBuilder::Pair(const Json& def, const char* key, float out[2],
                     const std::string& place) const {
  auto it = def.find(key);
  if (it == def.end()) return false;
  auto inRange = [](const Json& v) {
    return v.is_number() && v.get<double>() >= -10000.0 && v.get<double>() <= 10000.0;
  };
  // A single number stands for both parts: "scale": 2 gives {2, 2}.
  if (it->is_number()) {
    if (!inRange(*it)) Fail(place, std::string("'") + key + "' is outside -10000 to 10000");
    out[0] = out[1] = it->get<float>();
    return true;
  }
  // The size is tested before the elements are indexed, so a short array ends in the error and not
  // in a read past its end.
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
    Fail(place, std::string("'") + key + "' must be a number or two numbers");
  }
  if (!inRange((*it)[0]) || !inRange((*it)[1])) {
    Fail(place, std::string("'") + key + "' is outside -10000 to 10000");
  }
  out[0] = (*it)[0].get<float>();
  out[1] = (*it)[1].get<float>();
  return true;
}

// Same contract as Pair: false means absent and `out` untouched. On success `out` holds red,
// green, blue and alpha, each from 0 to 1.
bool UIBuilder::ColorOf(const Json& def, const char* key, float out[4],
                        const std::string& place) const {
  auto it = def.find(key);
  if (it == def.end()) return false;
  // A value that is not a string becomes "", which fails the shape test below, so wrong types and
  // badly formed strings share one message.
  const std::string s = it->is_string() ? it->get<std::string>() : std::string();
  const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                      std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(c); });
  if (!shaped)
    Fail(place, std::string("'") + key + "' must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
  // The shape test left 6 or 8 hex digits after the '#', so the whole rest is parsed and fits in
  // 32 bits.
  const unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
  if (s.size() == 7) {
    // "#ff8000" parses to 0xff8000: the shifts give 255, 128 and 0, so the colour is 1.0, about
    // 0.502 and 0.0, with alpha 1 because none was written.
    out[0] = static_cast<float>((v >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((v >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(v & 0xFF) / 255.0f;
    out[3] = 1.0f;
  } else {
    // With eight digits the alpha sits in the lowest byte, which moves each colour up by 8 bits:
    // "#ff800080" has red at bit 24 and alpha 0x80, about 0.502.
    out[0] = static_cast<float>((v >> 24) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((v >> 16) & 0xFF) / 255.0f;
    out[2] = static_cast<float>((v >> 8) & 0xFF) / 255.0f;
    out[3] = static_cast<float>(v & 0xFF) / 255.0f;
  }
  return true;
}

// A root has no owner, so ApplyCommon is not run on it: fields such as 'x', 'visible' or 'gear' at
// the top of a component definition are not read. The root's name is the text it was requested by.
std::shared_ptr<UIComponent> UIBuilder::BuildComponent(const std::string& component) {
  auto result = std::make_shared<UIComponent>();
  result->SetName(component);
  ApplyReference(*result, component, "components");
  return result;
}

// Applies a component definition onto an existing target, adding to what is already there. `place`
// is where the reference stands and is used for lookup errors; errors inside the definition are
// reported under "components.<name>" instead.
void UIBuilder::ApplyReference(UIComponent& target, const std::string& reference,
                               const std::string& place) {
  const UIPackage* pkg = &package_;
  std::string component = reference;
  if (reference.rfind("ui://", 0) == 0) {
    const UIPackageItem* item = UIPackage::GetItemByURL(reference);
    if (!item || item->kind != UIPackageItemKind::Component) {
      Fail(place, "'" + reference + "' names no component of a loaded package");
    }
    pkg = item->package;
    component = item->name;
  }
  auto it = pkg->components_.find(component);
  if (it == pkg->components_.end()) {
    Fail(place, "no component '" + component + "' in package '" + pkg->name() + "'");
  }
  // The package name is part of the key so that equally named components of two packages are not
  // mistaken for a cycle.
  const std::string key = pkg->name() + "/" + component;
  // The stack holds the components now being filled, outermost first. If Menu contains Panel and
  // Panel refers to Menu, the stack is {Main/Menu, Main/Panel} when Main/Menu comes up again, and
  // the build fails instead of recursing without end. Using a component twice side by side is
  // fine, since its key is popped after the first use.
  if (std::find(building_.begin(), building_.end(), key) != building_.end()) {
    Fail(place, "component '" + component + "' contains itself");
  }
  if (!it->is_object()) Fail("components." + component, "a component must be an object");
  building_.push_back(key);
  if (pkg == &package_) {
    FillComponent(target, *it, "components." + component);
  } else {
    // Plain names inside the definition belong to the package it came from, so a builder for that
    // package must read it. It also makes error messages name the right package.
    UIBuilder other(*pkg);
    // Without the copied stack, a cycle running through two packages would go unnoticed. The other
    // builder pushes and pops on its own copy, so this one stays unchanged.
    other.building_ = building_;
    other.FillComponent(target, *it, "components." + component);
  }
  building_.pop_back();
}

// Runs twice for an element with a reference: first with the referenced definition, then with the
// element's own. Scalar fields fall back to the target's current values, so a key left out the
// second time keeps the referenced value, while controllers, children and transitions are added in
// both passes.
void UIBuilder::FillComponent(UIComponent& target, const Json& def, const std::string& place) {
  target.SetSize(Num(def, "width", target.width(), place),
                 Num(def, "height", target.height(), place));
  target.SetOpaque(Flag(def, "opaque", target.opaque(), place));
  const std::string overflow = Text(def, "overflow", "", place);
  // Absent or empty leaves the clipping as it is, so an element does not undo the choice of its
  // referenced definition.
  if (!overflow.empty()) {
    if (overflow != "hidden" && overflow != "visible") {
      Fail(place, "'overflow' must be \"hidden\" or \"visible\", not '" + overflow + "'");
    }
    target.SetClipsChildren(overflow == "hidden" || target.type() == UIElementType::List);
  }
  // Controllers come first because gears and button pages in the children look them up on this
  // target while they are built.
  if (auto it = def.find("controllers"); it != def.end()) {
    if (!it->is_array()) Fail(place, "'controllers' must be a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const Json& c = (*it)[i];
      const std::string at = place + ".controllers[" + std::to_string(i) + "]";
      if (!c.is_object()) Fail(at, "a controller must be an object");
      const std::string name = Text(c, "name", "", at);
      if (name.empty()) Fail(at, "a controller needs a name");
      std::vector<std::string> pages;
      if (auto p = c.find("pages"); p != c.end()) {
        if (!p->is_array()) Fail(at, "'pages' must be a list of names");
        for (const Json& page : *p) {
          if (!page.is_string()) Fail(at, "'pages' must be a list of names");
          pages.push_back(page.get<std::string>());
        }
      }
      // A fraction is cut off, so 2.7 selects page 2.
      const int selected = static_cast<int>(Num(c, "selected", 0.0f, at, 0.0f, 1000.0f));
      // With three pages 0 to 2 are accepted. When no pages are listed the index is not compared
      // with anything.
      if (!pages.empty() && (selected < 0 || selected >= static_cast<int>(pages.size()))) {
        Fail(at, "'selected' " + std::to_string(selected) + " is not a page");
      }
      target.AddController(std::make_shared<UIController>(name, std::move(pages), selected));
    }
  }
  if (auto it = def.find("children"); it != def.end()) {
    if (!it->is_array()) Fail(place, "'children' must be a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const Json& child = (*it)[i];
      // The path grows with the nesting, as in "components.Menu.children[2] 'ok'". The name is
      // added only when it is a string; wrong types are left for BuildElement and ApplyCommon to
      // report.
      std::string at = place + ".children[" + std::to_string(i) + "]";
      if (child.is_object()) {
        if (auto n = child.find("name"); n != child.end() && n->is_string()) {
          at += " '" + n->get<std::string>() + "'";
        }
      }
      // The child is complete, with its own subtree, before it is attached. The target is passed
      // along as owner so the child can find its controllers.
      target.AddChild(BuildElement(child, at, target));
    }
  }
  // Transitions come last because their items name children, which must already have been added.
  if (auto it = def.find("transitions"); it != def.end()) ApplyTransitions(target, *it, place);
}

// Builds each transition in full before adding it to the target. A transition without 'items' is
// still added, with an empty list.
void UIBuilder::ApplyTransitions(UIComponent& target, const Json& list, const std::string& place) {
  if (!list.is_array()) Fail(place, "'transitions' must be a list");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& t = list[i];
    const std::string at = place + ".transitions[" + std::to_string(i) + "]";
    if (!t.is_object()) Fail(at, "a transition must be an object");
    const std::string name = Text(t, "name", "", at);
    if (name.empty()) Fail(at, "a transition needs a name");
    std::vector<UITransitionItem> items;
    auto list_it = t.find("items");
    if (list_it != t.end()) {
      if (!list_it->is_array()) Fail(at, "'items' must be a list");
      for (std::size_t k = 0; k < list_it->size(); ++k) {
        const Json& d = (*list_it)[k];
        const std::string ip = at + ".items[" + std::to_string(k) + "]";
        if (!d.is_object()) Fail(ip, "a transition item must be an object");
        UITransitionItem item;
        item.target = Text(d, "target", "", ip);
        // An empty target skips the lookup. A named one may also be a child that came from the
        // referenced definition, since that was filled earlier.
        if (!item.target.empty() && !target.GetChild(item.target)) {
          Fail(ip, "target '" + item.target + "' is not a child of the component");
        }
        const std::string property = Text(d, "property", "", ip);
        if (property == "position") {
          item.property = UITransitionProperty::Position;
        } else if (property == "alpha") {
          item.property = UITransitionProperty::Alpha;
        } else if (property == "scale") {
          item.property = UITransitionProperty::Scale;
        } else if (property == "visible") {
          item.property = UITransitionProperty::Visible;
        } else {
          Fail(ip, "unknown property '" + property + "' (position, alpha, scale or visible)");
        }
        item.time = Num(d, "time", 0.0f, ip, 0.0f, 3600.0f);
        item.duration = Num(d, "duration", 0.0f, ip, 0.0f, 3600.0f);
        if (item.time < 0.0f || item.duration < 0.0f) Fail(ip, "times must not be negative");
        // Visibility takes a boolean 'value'; the other properties take numbers in 'to' and
        // 'from', and these keys are not read here.
        if (item.property == UITransitionProperty::Visible) {
          item.visible = Flag(d, "value", true, ip);
        } else {
          float v[2];
          // 'to' is required and may be one number: for alpha, "to": 0.5 is stored as {0.5, 0.5}.
          if (!Pair(d, "to", v, ip)) Fail(ip, "'to' is missing");
          item.to = {v[0], v[1]};
          // `v` is reused, which works because 'to' was copied out above. Without 'from' the
          // item's starting value stays unset.
          if (Pair(d, "from", v, ip)) item.from = std::array<float, 2>{v[0], v[1]};
        }
        const std::string ease = Text(d, "ease", "OutQuad", ip);
        // The ease is written into the item by the call itself; the result only tells whether the
        // name was known.
        if (!EaseFromName(ease, item.ease)) Fail(ip, "unknown ease '" + ease + "'");
        items.push_back(std::move(item));
      }
    }
    target.AddTransition(std::make_unique<UITransition>(target, name, std::move(items)));
  }
}

// Reads the fields shared by all element types. Current values serve as fallbacks, so absent keys
// change nothing. `owner` is the component the element will be added to, not the element itself.
void UIBuilder::ApplyCommon(UIElement& e, const Json& def, const std::string& place,
                            UIComponent& owner) {
  e.SetName(Text(def, "name", e.name(), place));
  e.SetPosition(Num(def, "x", e.x(), place), Num(def, "y", e.y(), place));
  e.SetSize(Num(def, "width", e.width(), place), Num(def, "height", e.height(), place));
  float v[2];
  // 'anchor' is read only together with 'pivot'; on its own it has no effect.
  if (Pair(def, "pivot", v, place)) e.SetPivot(v[0], v[1], Flag(def, "anchor", false, place));
  if (Pair(def, "scale", v, place)) e.SetScale(v[0], v[1]);
  if (auto it = def.find("relation"); it != def.end()) {
    if (!it->is_object()) Fail(place, "'relation' must be an object {\"x\": ..., \"y\": ...}");
    // The axes differ in their words, "center" for x but "middle" for y, so each call passes its
    // own. A missing axis means start: {"x": "right"} gives End for x and Start for y.
    auto axis = [&](const char* key, const char* start, const char* centre, const char* end) {
      const std::string r = Text(*it, key, start, place);
      if (r == start) return UIRelation::Start;
      if (r == centre) return UIRelation::Center;
      if (r == end) return UIRelation::End;
      if (r == "stretch") return UIRelation::Stretch;
      Fail(place, std::string("relation '") + key + "' must be \"" + start + "\", \"" + centre +
                      "\", \"" + end + "\" or \"stretch\", not '" + r + "'");
    };
    const UIRelation x = axis("x", "left", "center", "right");
    const UIRelation y = axis("y", "top", "middle", "bottom");
    e.SetRelation(x, y);
  }
  e.SetVisible(Flag(def, "visible", e.visible(), place));
  e.SetAlpha(Num(def, "alpha", e.alpha(), place, 0.0f, 1.0f));
  e.SetTouchable(Flag(def, "touchable", e.touchable(), place));
  e.SetEnabled(Flag(def, "enabled", e.enabled(), place));
  if (auto it = def.find("data"); it != def.end()) {
    if (!it->is_string()) Fail(place, "'data' must be a string");
    e.SetData(it->get<std::string>());
  }
  if (auto it = def.find("gear"); it != def.end()) {
    if (!it->is_object()) Fail(place, "'gear' must be an object");
    const std::string controller = Text(*it, "controller", "", place);
    // The controller is looked up on the owner, so an element cannot be geared to a controller it
    // defines itself.
    auto handle = owner.ControllerHandle(controller);
    if (!handle) Fail(place, "gear controller '" + controller + "' is not a controller here");
    std::vector<int> pages;
    auto p = it->find("pages");
    if (p == it->end() || !p->is_array()) Fail(place, "'gear' needs a list of 'pages'");
    // Pages are given as indices, not names: with three pages, 0 to 2 are valid and 1.0 is refused
    // because it is not an integer. An empty list is accepted and duplicates are passed on as they
    // are.
    for (const Json& page : *p) {
      if (!page.is_number_integer() || page.get<int>() < 0 ||
          page.get<int>() >= handle->pageCount()) {
        Fail(place, "gear page " + page.dump() + " is not a page of '" + controller + "'");
      }
      pages.push_back(page.get<int>());
    }
    e.SetPageGear(std::move(handle), std::move(pages));
  }
}

// Works in a fixed order: create by type, apply the referenced definition, apply the common
// fields, fill from the element's own definition, then read the fields particular to the type. The
// result is not yet attached to `owner`.
std::shared_ptr<UIElement> UIBuilder::BuildElement(const Json& def, const std::string& place,
                                                   UIComponent& owner) {
  if (!def.is_object()) Fail(place, "an element must be an object");
  const std::string type = Text(def, "type", "", place);
  std::shared_ptr<UIElement> e;
  // Both names create a plain UIComponent, so the later steps treat them alike.
  if (type == "component" || type == "group") {
    auto c = std::make_shared<UIComponent>();
    e = c;
  } else if (type == "button") {
    e = std::make_shared<UIButton>();
  } else if (type == "progressBar") {
    e = std::make_shared<UIProgressBar>();
  } else if (type == "image") {
    e = std::make_shared<UIImage>();
  } else if (type == "text") {
    e = std::make_shared<UIText>();
  } else if (type == "textInput") {
    e = std::make_shared<UITextInput>();
  } else if (type == "loader") {
    e = std::make_shared<UILoader>();
  } else if (type == "list") {
    e = std::make_shared<UIList>();
  } else if (type == "graph") {
    e = std::make_shared<UIGraph>();
  } else if (type.empty()) {
    Fail(place, "an element needs a 'type'");
  } else {
    Fail(place, "unknown type '" + type + "'");
  }

  // Component-like elements take their referenced definition first, then their own fields.
  if (IsComponentLike(e->type())) {
    auto& c = static_cast<UIComponent&>(*e);
    const std::string reference = Text(def, "component", "", place);
    // If the referenced definition is 200 by 100 and the element says "width": 300, the result is
    // 300 by 100. Applying the reference after the element's own fields would bring back 200.
    if (!reference.empty()) ApplyReference(c, reference, place);
  }
  ApplyCommon(*e, def, place, owner);
  // Adds the element's own controllers, children and transitions after those of the reference, so
  // its transitions can also target referenced children.
  if (IsComponentLike(e->type())) FillComponent(static_cast<UIComponent&>(*e), def, place);

  // Scratch space for the cases below; it holds a colour only after ColorOf has returned true.
  float c4[4];
  switch (e->type()) {
    case UIElementType::Button: {
      auto& b = static_cast<UIButton&>(*e);
      // Title and icon are set only when the key exists, so leaving them out does not overwrite
      // what the button already has.
      if (def.contains("title")) b.SetTitle(Text(def, "title", "", place));
      if (def.contains("icon")) b.SetIcon(Text(def, "icon", "", place));
      if (auto it = def.find("page"); it != def.end()) {
        if (!it->is_object()) Fail(place, "'page' must be an object");
        const std::string controller = Text(*it, "controller", "", place);
        // Like a gear, the page link uses a controller of the owner, so buttons side by side can
        // switch the pages of the component around them.
        auto handle = owner.ControllerHandle(controller);
        if (!handle) Fail(place, "page controller '" + controller + "' is not a controller here");
        const int page = static_cast<int>(Num(*it, "page", 0.0f, place, 0.0f, 1000.0f));
        if (page < 0 || page >= handle->pageCount()) {
          Fail(place, "page " + std::to_string(page) + " is not a page of '" + controller + "'");
        }
        b.LinkPage(std::move(handle), page);
      }
      break;
    }
    case UIElementType::ProgressBar: {
      auto& p = static_cast<UIProgressBar&>(*e);
      // These fallbacks are fixed numbers, not current values: a bar without 'max' gets 100 and
      // one without 'value' gets 0.
      p.SetMax(Num(def, "max", 100.0f, place, -1e6f, 1e6f));
      p.SetValue(Num(def, "value", 0.0f, place, -1e6f, 1e6f));
      const std::string title = Text(def, "titleType", "none", place);
      if (title == "none") {
        p.SetTitleType(UIProgressTitle::None);
      } else if (title == "percent") {
        p.SetTitleType(UIProgressTitle::Percent);
      } else if (title == "valueAndMax") {
        p.SetTitleType(UIProgressTitle::ValueAndMax);
      } else if (title == "value") {
        p.SetTitleType(UIProgressTitle::Value);
      } else {
        Fail(place, "unknown titleType '" + title + "'");
      }
      if (ColorOf(def, "backColor", c4, place)) p.SetBackColor(ToColor(c4));
      if (ColorOf(def, "barColor", c4, place)) p.SetBarColor(ToColor(c4));
      break;
    }
    case UIElementType::Image: {
      auto& img = static_cast<UIImage&>(*e);
      const std::string src = Text(def, "src", "", place);
      if (!src.empty()) {
        // 'src' is resolved in this builder's package, so a component from another package finds
        // its own pictures there.
        const UIPackageItem* item = package_.GetItem(src);
        if (!item || item->kind != UIPackageItemKind::Picture) {
          Fail(place, "'src' names no picture item '" + src + "'");
        }
        img.SetPicture(item->picture);
      }
      const std::string picture = Text(def, "picture", "", place);
      // 'picture' is passed on without a package lookup, and it is applied after 'src' when both
      // are given.
      if (!picture.empty()) img.SetPicture(picture);
      if (ColorOf(def, "color", c4, place)) img.SetColor(ToColor(c4));
      break;
    }
    case UIElementType::Text:
    case UIElementType::TextInput: {
      // Text inputs share the text fields through their UIText base; what is particular to them
      // follows under AsTextInput.
      auto& t = static_cast<UIText&>(*e);
      t.SetText(Text(def, "text", "", place));
      // The size is cut to a whole number, 12.9 becoming 12, and the lower bound of 1 keeps that
      // from ever giving 0.
      t.SetFontSize(static_cast<int>(
          Num(def, "fontSize", static_cast<float>(t.fontSize()), place, 1.0f, 512.0f)));
      if (ColorOf(def, "color", c4, place)) t.SetColor(ToColor(c4));
      const std::string align = Text(def, "align", "left", place);
      if (align == "left") {
        t.SetAlign(UIAlign::Left);
      } else if (align == "center") {
        t.SetAlign(UIAlign::Center);
      } else if (align == "right") {
        t.SetAlign(UIAlign::Right);
      } else {
        Fail(place, "unknown align '" + align + "'");
      }
      const std::string valign = Text(def, "valign", "middle", place);
      if (valign == "top") {
        t.SetVerticalAlign(UIVerticalAlign::Top);
      } else if (valign == "middle") {
        t.SetVerticalAlign(UIVerticalAlign::Middle);
      } else if (valign == "bottom") {
        t.SetVerticalAlign(UIVerticalAlign::Bottom);
      } else {
        Fail(place, "unknown valign '" + valign + "'");
      }
      t.SetSingleLine(Flag(def, "singleLine", true, place));
      t.SetShrink(Flag(def, "shrink", false, place));
      t.SetOutline(Flag(def, "outline", false, place));
      if (auto* input = t.AsTextInput()) {
        const float max = Num(def, "maxLength", 0.0f, place, 0.0f, 100000.0f);
        if (max < 0.0f) Fail(place, "'maxLength' must not be negative");
        input->SetMaxLength(static_cast<int>(max));
        input->SetPrompt(Text(def, "prompt", "", place));
      }
      break;
    }
    case UIElementType::Loader: {
      auto& l = static_cast<UILoader&>(*e);
      const std::string fill = Text(def, "fill", "scale", place);
      if (fill == "none") {
        l.SetFill(UILoaderFill::None);
      } else if (fill == "scale") {
        l.SetFill(UILoaderFill::Scale);
      } else if (fill == "stretch") {
        l.SetFill(UILoaderFill::Stretch);
      } else {
        Fail(place, "unknown fill '" + fill + "'");
      }
      if (ColorOf(def, "color", c4, place)) l.SetColor(ToColor(c4));
      // The url is handed over last, when the fill mode and colour are already in place.
      l.SetUrl(Text(def, "url", "", place));
      break;
    }
    case UIElementType::List: {
      auto& list = static_cast<UIList&>(*e);
      std::string item = Text(def, "item", "", place);
      if (!item.empty() && item.rfind("ui://", 0) != 0) {
        if (!package_.components_.contains(item)) {
          Fail(place, "list item '" + item + "' is not a component of the package");
        }
        item = "ui://" + package_.name() + "/" + item;
      }
      list.SetDefaultItem(item);
      const std::string layout = Text(def, "layout", "column", place);
      if (layout != "column" && layout != "row") {
        Fail(place, "'layout' must be \"column\" or \"row\", not '" + layout + "'");
      }
      list.SetLayout(layout == "row" ? UIListLayout::Row : UIListLayout::Column);
      list.SetGap(Num(def, "gap", 0.0f, place));
      list.SetVirtual(Flag(def, "virtual", false, place));
      list.SetLoop(Flag(def, "loop", false, place));
      break;
    }
    case UIElementType::Graph: {
      auto& g = static_cast<UIGraph&>(*e);
      const std::string shape = Text(def, "shape", "rect", place);
      if (shape != "rect" && shape != "empty") {
        Fail(place, "'shape' must be \"rect\" or \"empty\", not '" + shape + "'");
      }
      // Other words were refused above, so anything but "rect" is "empty" here.
      g.SetShape(shape == "rect" ? UIGraph::Shape::Rect : UIGraph::Shape::Empty);
      if (ColorOf(def, "color", c4, place)) g.SetColor(ToColor(c4));
      break;
    }
    // Plain components have no fields of their own left to read; FillComponent has handled them.
    default:
      break;
  }
  return e;
}

}  // namespace engine
