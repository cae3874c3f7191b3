/*
 * Builds the store link in Start and opens it from Open, which returns false without opening
 * anything once the saved flag reads 1, or while the link is still empty because Start has not
 * run.
 */
#include "game/ads/app_rating.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"

AppRating* AppRating::Instance = nullptr;

AppRating::~AppRating() {
  if (Instance == this) Instance = nullptr;
}

void AppRating::Start() {
  Instance = this;
  url = AndroidRatingURI;
  // The 3 is the length of the placeholder {0}, which the identifier replaces whole.
  url.replace(url.find("{0}"), 3, engine::Platform::AppIdentifier());
}

bool AppRating::HasRated() const {
  return engine::Preferences::Shared().GetInt(RATING_KEY, 0) == 1;
}

bool AppRating::Open() {
  if (HasRated()) return false;
  if (url.empty()) {
    engine::Log::Warning("Unable to open URL, invalid OS");
    return false;
  }
  engine::Platform::OpenURL(url);
  engine::Preferences& prefs = engine::Preferences::Shared();
  prefs.SetInt(RATING_KEY, 1);
  prefs.Save();
  return true;
}
