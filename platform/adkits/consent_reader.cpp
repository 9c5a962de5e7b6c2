/*
 * Returns the stored purpose-consents text unchanged, under the key that ConsentForm::Show writes.
 */
#include "platform/adkits/consent_reader.h"

#include "platform/adkits/consent_kit.h"
#include "platform/prefs/shared_prefs.h"

namespace engine::adkits {

std::string ReadPurposeConsents() { return SharedPrefs::GetString(ump::kPurposeConsentsKey, ""); }

}  // namespace engine::adkits
