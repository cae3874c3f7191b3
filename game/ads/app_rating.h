#pragma once

#include <string>

#include "engine/scene/behaviour.h"

// The store-rating prompt: opens the app's store page through the platform's URL opener, at
// most once per installation (the flag is saved whether or not the player rates).
class AppRating : public engine::Behaviour {
 public:
  static constexpr const char* RATING_KEY = "Brivo.io_RATING_KEY";
  static constexpr const char* AndroidRatingURI = "market://details?id={0}";
  // The other store links by numeric app id; {0} is AppleAppId.
  static constexpr const char* iOSRatingURI = "itms-apps://itunes.apple.com/app/id{0}";

  ~AppRating() override;

  // The prompt, once its object has started; null before.
  static AppRating* Instance;

  // Registers the instance and builds the store link from the app identifier.
  void Start() override;

  bool HasRated() const;
  // Opens the store page unless it was opened before; true when it opened it now.
  bool Open();

  std::string url;
};
