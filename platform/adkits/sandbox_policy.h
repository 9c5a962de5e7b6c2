#pragma once
// The sandbox policy of --ads-sandbox FILE: per network and format whether a
// load fills, how long it takes, how a show ends and how long a headless
// viewer watches; whether a network is offline; and the consent form's
// headless answer. Every member is optional; what is absent fills always
// after 0.2 s and completes after 2 s of watching.
//
//   {"version": 1, "seed": 7, "consent": {"required": true, "answer": "agree"},
//    "networks": {"ADMOB": {"offline": false,
//                           "interstitial": {"fill": "always", "latency": 0.3,
//                                            "show": "complete", "watchSeconds": 2},
//                           "banner": {...}, "rewarded": {...}},
//                 "APPLOVIN": {...}, "UNITY": {...}}}
#include <cstdint>
#include <optional>
#include <string>

namespace engine::adkits {

enum class KitNetwork { Admob = 0, Applovin = 1, Unity = 2 };
enum class KitFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

const char* NetworkKey(KitNetwork n);  // "ADMOB", "APPLOVIN", "UNITY"

struct FormatPolicy {
  enum class Fill { Always, Never, Chance };
  enum class Show { Complete, Skip, Fail };
  Fill fill = Fill::Always;
  double chance = 1.0;  // for Fill::Chance, 0..1
  double latencyMin = 0.2;
  double latencyMax = 0.2;
  Show show = Show::Complete;
  double watchSeconds = 2.0;
};

struct NetworkPolicy {
  bool offline = false;
  FormatPolicy banner, interstitial, rewarded;
  const FormatPolicy& of(KitFormat f) const;
};

struct SandboxPolicy {
  static constexpr int kVersion = 1;
  int version = kVersion;
  uint64_t seed = 0;
  bool consentRequired = false;
  bool consentAgree = true;
  NetworkPolicy networks[3];

  const NetworkPolicy& of(KitNetwork n) const { return networks[static_cast<int>(n)]; }

  struct Parsed;
  // Reads a policy document. On error the text names `source` and the member
  // at fault ("policy.json: networks.ADMOB.interstitial.fill: ...").
  static Parsed Parse(const std::string& text, const std::string& source);
  static Parsed Load(const std::string& path);
};

struct SandboxPolicy::Parsed {
  std::optional<SandboxPolicy> policy;
  std::string error;
};

}  // namespace engine::adkits
