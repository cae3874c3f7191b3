/*
 * Expands the single screen list into a table with a factory per screen; the enum uses the same
 * list, so a UIType's value is also its row.
 */
#include "game/screens/ui_type.h"

#include "game/screens/screens.h"

const std::array<UITypeInfo, kUITypeCount>& UITypeTable() {
  static const std::array<UITypeInfo, kUITypeCount> table = {{
#define TANKARENA_UI_ROW(member, cls, component) \
  {UIType::member, #member, #cls, component,     \
   []() -> std::unique_ptr<GUIViewBase> { return std::make_unique<cls>(); }},
      TANKARENA_UI_TYPES(TANKARENA_UI_ROW)
#undef TANKARENA_UI_ROW
  }};
  return table;
}

const UITypeInfo& UITypeInfoOf(UIType type) {
  return UITypeTable()[static_cast<std::size_t>(type)];
}
