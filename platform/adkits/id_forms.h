#pragma once
// The networks' id forms. A sandbox kit loads nothing for an id of the wrong
// form, as the real network serves nothing for it.
#include <string_view>

namespace engine::adkits {

// AdMob ad unit: "ca-app-pub-" + 16 digits + "/" + 10 digits.
bool IsAdmobAdUnitId(std::string_view id);
// AppLovin MAX SDK key: 86 letters, digits, '-' or '_'.
bool IsApplovinSdkKey(std::string_view key);
// AppLovin MAX ad unit: 16 hexadecimal digits.
bool IsApplovinAdUnitId(std::string_view id);
// Unity Ads game id: 6 to 8 digits.
bool IsUnityGameId(std::string_view id);
// Unity Ads placement: 1 to 64 letters, digits or '_'.
bool IsUnityPlacementId(std::string_view id);

}  // namespace engine::adkits
