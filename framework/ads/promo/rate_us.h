#pragma once
// Store links: this game's page in the store, opened by the rate button and
// by a good answer to the rating prompt.
#include <string>
#include <string_view>

#include "platform/core/all.h"

class RateUs : public engine::Component {
 public:
  // Scheme and host of the store; the game sets it from its content file.
  static inline std::string storeAddress = "https://play.google.com";

  // The app-details page of the store for `packageName`.
  static std::string StorePage(std::string_view packageName);

  void RateUS();

 protected:
  void Awake() override;

 private:
  std::string PakageName;
};
