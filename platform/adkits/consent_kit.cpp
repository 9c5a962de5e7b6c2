/*
 * Simulates the consent flow: Update works out whether an answer is needed, Load hands out a form
 * if one is available, and Show stores the user's answer. An Update has to complete before Load
 * can succeed, because g_formAvailable starts false. The status and the availability are atomics,
 * since the worker, the main thread and callers of the getters share them.
 */
#include "platform/adkits/consent_kit.h"

#include <atomic>
#include <utility>

#include "platform/adkits/kit_common.h"
#include "platform/adkits/presenter.h"
#include "platform/adkits/sandbox.h"
#include "platform/core/main_thread.h"
#include "platform/prefs/shared_prefs.h"

namespace engine::adkits::ump {
namespace {

std::atomic<ConsentStatus> g_status{ConsentStatus::Unknown};
std::atomic<bool> g_formAvailable{false};

const bool kResetRegistered = [] {
  RegisterKitReset([] {
    g_status = ConsentStatus::Unknown;
    g_formAvailable = false;
  });
  return true;
}();

// The consent kit is AdMob's; its work runs on that network's thread.
KitWorker& Worker() { return WorkerFor(KitNetwork::Admob); }

}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters& /*request*/,
                                std::function<void(std::optional<FormError>)> onUpdate) {
  (void)kResetRegistered;
  // What the kit knows is read here, on the caller's thread, where the store lives.
  const bool required = Sandbox::policy().consentRequired;
  // Only the key's presence counts: a stored refusal is an answer too.
  const bool answered = SharedPrefs::HasKey(kPurposeConsentsKey);
  const bool offline = Sandbox::policy().of(KitNetwork::Admob).offline;
  Worker().After(0.1, [required, answered, offline, onUpdate = std::move(onUpdate)] {
    // Being offline leaves the status and the form's availability as they were.
    if (offline) {
      if (onUpdate) onUpdate(FormError{2, "Error making request: the network is offline"});
      return;
    }
    g_formAvailable = required;
    // When consent is required, a stored answer gives Obtained and a missing one Required; when it
    // is not, a stored answer is ignored.
    g_status = !required ? ConsentStatus::NotRequired : answered ? ConsentStatus::Obtained : ConsentStatus::Required;
    if (onUpdate) onUpdate(std::nullopt);
  });
}

bool ConsentInformation::IsConsentFormAvailable() { return g_formAvailable; }
ConsentStatus ConsentInformation::GetConsentStatus() { return g_status; }

void ConsentForm::Load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoad) {
  Worker().After(0.1, [onLoad = std::move(onLoad)] {
    if (!onLoad) return;
    // Read on the worker at delivery, so an Update that completes in the meantime still counts.
    if (!g_formAvailable) {
      onLoad(nullptr, FormError{1, "No available form can be built"});
    } else {
      onLoad(std::make_shared<ConsentForm>(), std::nullopt);
    }
  });
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> onDismissed) {
  auto self = shared_from_this();
  // onDismissed is copied here, since the failure path below still needs it.
  const bool up = Presenter::ShowConsentForm([self, onDismissed](bool agreed) {
    // Main thread: the answer goes into the shared preferences as a TCF CMP stores it.
    SharedPrefs::SetString(kPurposeConsentsKey, agreed ? "1111111111" : "0000000000");
    SharedPrefs::SetInt(kGdprAppliesKey, 1);
    g_status = ConsentStatus::Obtained;
    // Posted after the preferences are written, so the callback can rely on the new answer.
    Worker().After(0, [onDismissed] {
      if (onDismissed) onDismissed(std::nullopt);
    });
  });
  if (!up)
    Worker().After(0, [onDismissed = std::move(onDismissed)] {
      if (onDismissed) onDismissed(FormError{3, "Another form or ad is already showing"});
    });
}

}  // namespace engine::adkits::ump
