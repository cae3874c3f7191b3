/*
 * Resolves a loader's URL as soon as it is set, filling either the picture path or the built
 * component; both stay empty for an empty or unknown URL.
 */
#include "engine/ui/ui_loader.h"

#include <set>

#include "engine/core/log.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_package.h"

namespace engine {

void UILoader::SetUrl(std::string url) {
  if (url == url_) return;
  url_ = std::move(url);
  // Old content goes before the lookup, so a failed one leaves nothing of the former URL on show.
  picture_.clear();
  component_.reset();
  if (url_.empty()) return;
  if (url_.rfind("ui://", 0) != 0) {
    picture_ = url_;
    return;
  }
  const UIPackageItem* item = UIPackage::GetItemByURL(url_);
  if (!item) {
    static std::set<std::string> reported;  // one line per unknown URL, not one per frame
    if (reported.insert(url_).second) {
      Log::Warning("UI loader '" + name() + "': '" + url_ + "' names no item of a loaded package");
    }
    return;
  }
  if (item->kind == UIPackageItemKind::Picture) {
    picture_ = item->picture;
  } else {
    component_ = item->package->CreateObject(item->name);
  }
}

void UILoader::OnSizeChanged() {}

}  // namespace engine
