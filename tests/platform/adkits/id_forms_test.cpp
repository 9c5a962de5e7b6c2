// The networks' id forms: what the sandbox kits accept, and the near misses
// (the shipped AdMob banner default with its trailing letters among them).
#include "platform/adkits/id_forms.h"

#include <gtest/gtest.h>

#include <string>

namespace ids = engine::adkits;

// Runs one table of sample ids through the five form checks and compares each verdict with the one
// its row expects. The accepted rows fix the shape, and many refused ones sit a single change away
// from it: a digit short, a tilde for the slash, a letter past hex, a space. Letter case counts in
// AdMob's prefix but not in an AppLovin unit's hex digits.
TEST(IdForms, EachNetworksFormAndItsNearMisses) {
  // The row with 85 letters and "!" is 86 long as well, so there the character is refused and not
  // the length.
  const std::string key86(86, 'a');
  struct Case {
    bool (*check)(std::string_view);
    std::string id;
    bool valid;
  } cases[] = {
      {ids::IsAdmobAdUnitId, "ca-app-pub-3940256099942544/1033173712", true},
      {ids::IsAdmobAdUnitId, "ca-app-pub-3940256099942544/6300978111xxx", false},
      {ids::IsAdmobAdUnitId, "ca-app-pub-3940256099942544~3347511713", false},
      {ids::IsAdmobAdUnitId, "ca-app-pub-394025609994254/1033173712", false},
      {ids::IsAdmobAdUnitId, "CA-APP-PUB-3940256099942544/1033173712", false},
      {ids::IsAdmobAdUnitId, "", false},
      {ids::IsApplovinAdUnitId, "a41e6d0c9b7f3528", true},
      {ids::IsApplovinAdUnitId, "A41E6D0C9B7F3528", true},
      {ids::IsApplovinAdUnitId, "a41e6d0c9b7f352", false},
      {ids::IsApplovinAdUnitId, "a41e6d0c9b7f352g", false},
      {ids::IsApplovinAdUnitId, "", false},
      {ids::IsApplovinSdkKey, key86, true},
      {ids::IsApplovinSdkKey, std::string(85, 'a'), false},
      {ids::IsApplovinSdkKey, std::string(85, 'a') + "!", false},
      {ids::IsApplovinSdkKey, "", false},
      {ids::IsUnityGameId, "5186423", true},
      {ids::IsUnityGameId, "518642", true},
      {ids::IsUnityGameId, "51864", false},
      {ids::IsUnityGameId, "518642a", false},
      {ids::IsUnityGameId, "", false},
      {ids::IsUnityPlacementId, "Interstitial_Android", true},
      {ids::IsUnityPlacementId, "Rewarded Android", false},
      {ids::IsUnityPlacementId, std::string(65, 'a'), false},
      {ids::IsUnityPlacementId, "", false},
  };
  // EXPECT lets the remaining rows run after a failure, and the quotes keep an empty id visible in
  // the message.
  for (const Case& c : cases) EXPECT_EQ(c.check(c.id), c.valid) << "\"" << c.id << "\"";
}
