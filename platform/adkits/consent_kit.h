#pragma once
// Sandbox of the AdMob consent kit (a TCF v2 consent-management platform):
// consent information updates, the consent form, and the outcome stored in
// the platform's shared preferences under the standard's keys. Callbacks run
// on the kit's own thread.
//
// Consent is required when the policy says so and no answer is stored yet.
// "agree" stores IABTCF_PurposeConsents "1111111111", "refuse" "0000000000".
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::adkits::ump {

struct FormError {
  int code = 0;
  std::string message;
};

struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
};

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

class ConsentInformation {
 public:
  static void Update(const ConsentRequestParameters& request, std::function<void(std::optional<FormError>)> onUpdate);
  static bool IsConsentFormAvailable();
  static ConsentStatus GetConsentStatus();
};

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
 public:
  static void Load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoad);
  // Shows the form (main thread); `onDismissed` runs on the kit's thread once
  // it was answered and the answer stored.
  void Show(std::function<void(std::optional<FormError>)> onDismissed);
};

inline constexpr const char* kPurposeConsentsKey = "IABTCF_PurposeConsents";
inline constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";

}  // namespace engine::adkits::ump
