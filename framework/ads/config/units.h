#pragma once
// The configuration document as it arrives: one JSON object whose member names
// are the field names below, matched exactly. A member that is missing, or of
// another JSON type than its field, leaves the field empty (empty text, false,
// 0); members the record does not name are ignored.
#include <string>
#include <string_view>

struct Units {
  struct Ads {
    struct admob {
      std::string AppId;
      std::string BannerId;
      std::string InterstitialId;
      std::string NativeId;
      std::string RewardId;
    };
    struct applovin {
      std::string SdkKey;
      std::string BannerId;
      std::string InterstitialId;
      std::string RewardId;
    };
    struct unityAds {
      std::string GameId;
      std::string BannerId;
      std::string InterstitialId;
      std::string RewardId;
    };
    admob Admob;
    applovin Applovin;
    unityAds UnityAds;
  };

  struct setting {
    struct AdsSet {
      // Network keys in the order they are tried: "ADMOB", "APPLOVIN" or "UNITY".
      struct banner {
        std::string First;
        std::string Backup1;
        std::string Backup2;
      };
      struct interstitial {
        std::string First;
        std::string Backup1;
        std::string Backup2;
      };
      struct reward {
        std::string First;
        std::string Backup1;
        std::string Backup2;
      };
      struct useTime {
        bool Banner = false;
        bool Interstitial = false;
        bool Reward = false;
      };
      // Minutes.
      struct setTime {
        float Banner = 0;
        float Interstitial = 0;
        float Reward = 0;
      };
      bool TestAds = false;
      bool NoAdsMode = false;
      banner Banner;
      interstitial Interstitial;
      reward Reward;
      useTime UseTime;
      setTime SetTime;
    };
    struct Hpkadmob {
      std::string HPK1;
      std::string HPK2;
      std::string HPK3;
      std::string HPK4;
      std::string HPK5;
    };
    struct moreApps {
      std::string Url;
    };
    struct Crosspromote {
      int Version = 0;
      std::string Title;
      std::string Short;
      std::string Message;
      std::string Icon;    // address of the campaign's icon picture
      std::string Banner;  // address of the campaign's banner picture
      std::string Url;
      int Time = 0;  // minutes
    };
    AdsSet Ads;
    Hpkadmob HpkAdmob;
    moreApps MoreApps;
    Crosspromote CrossPromote;
  };

  Ads AdsManager;
  setting Settings;
};

// Longest text kept from the document; a longer value counts as absent.
inline constexpr size_t kMaxUnitsText = 4096;

// Reads a downloaded body into `out`. Fails (leaving `out` untouched, with the
// reason in `error`) when the body is not a JSON object: a page of HTML, a
// truncated download, an array. Within an object every value is read with its
// own type; a value of another type, a string over kMaxUnitsText, an address
// that is not http/https (or the store scheme, for links), or a number that
// does not fit its field is taken as absent.
bool ReadUnits(std::string_view body, Units& out, std::string* error = nullptr);
