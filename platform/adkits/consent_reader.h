#pragma once
// Reads the IAB TCF v2 purpose-consents text that a consent-management
// platform stored in the platform's shared preferences: one "0" or "1" per
// purpose, purpose 1 first; "" when none was stored. Main thread.
#include <string>

namespace engine::adkits {

std::string ReadPurposeConsents();

}  // namespace engine::adkits
