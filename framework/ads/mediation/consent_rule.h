#pragma once
// Whether the stored purpose-consents text gives the networks consent: purpose
// 1 ("store and access information on a device") is the first digit. No text
// (no consent platform answered yet) counts as consent; a refusal of every
// purpose ("0000000000") does not.
#include <string_view>

namespace CorvaneGames::AdsManager {

inline bool ConsentFromPurposeText(std::string_view purposeConsents) {
  return purposeConsents.empty() || purposeConsents.front() == '1';
}

}  // namespace CorvaneGames::AdsManager
