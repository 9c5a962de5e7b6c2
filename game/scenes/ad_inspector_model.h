#pragma once
// What the ad inspector shows, apart from how it is drawn: the network order
// of each format and where it came from, the recent attempts built from the
// ad event stream (the same events --ads-trace writes), the adapters' state,
// consent, both gates and the named timers. It can also hold the next request
// of a format to a single network, and ask for a test ad.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/ads/mediation/ads_manager.h"

namespace inspector {

using CorvaneGames::AdsManager::AdEvent;
using CorvaneGames::AdsManager::AdFormat;

inline constexpr std::array<AdFormat, 3> kFormats = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded};
inline constexpr std::array<const char*, 3> kNetworks = {"ADMOB", "APPLOVIN", "UNITY"};

enum class OrderSource { DownloadedThisRun, StoredEarlier, Defaults };
const char* OrderSourceText(OrderSource source);

struct OrderStep {
  std::string network;
  std::string stored;  // the stored text, "" when absent
  OrderSource source = OrderSource::Defaults;
};

struct Attempt {
  double t = 0;  // when it was asked for (run seconds, unscaled)
  std::string format;
  std::string network;
  std::string kind;     // "load", "show" or "order"
  std::string outcome;  // "pending" until the network answers; then the answer and what followed
  double latency = -1;  // seconds from request to the first answer; -1 while pending or unknown
};

struct Gate {
  std::string name;
  bool used = false;    // the manager consults it
  bool closed = false;  // requests are held back now
  float secondsLeft = 0;
};

struct Timer {
  std::string name;
  std::string kind;  // "countdown", "cooldown" or "idle"
  float secondsLeft = 0;
};

class Model {
 public:
  static constexpr size_t kMaxAttempts = 50;

  Model();
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Whether the configuration stored now was downloaded in this run. Without
  // an answer here, a step counts as downloaded when its stored text appeared
  // or changed after the inspector was made (at the start of the run); the
  // same document stored again reads as stored by an earlier run.
  std::function<bool()> downloadedThisRun;

  void OnEvent(const AdEvent& e);
  const std::deque<Attempt>& attempts() const { return attempts_; }

  std::array<OrderStep, 3> OrderOf(AdFormat format) const;
  std::vector<CorvaneGames::AdsManager::AdapterState> Adapters() const;
  bool testMode() const;
  std::string consentText() const;
  // What each network was last told about consent: as its adapter reported
  // it, else what its kit holds (AppLovin, Unity) once its adapter exists;
  // "" for a network without an adapter.
  std::string ConsentToldTo(const std::string& network) const;
  std::vector<Gate> Gates() const;
  std::vector<Timer> Timers() const;

  // The next request of `format` goes to `network` only ("" lifts it). The
  // stored order is put back once that request has run its course.
  void SetSingleSource(AdFormat format, const std::string& network);
  std::string singleSource(AdFormat format) const;
  // Loads an ad of `format` and shows it as soon as it has loaded.
  void RequestTestAd(AdFormat format);

 private:
  struct Held {
    std::string network;
    std::array<std::string, 3> saved;  // the stored texts, put back afterwards
    std::array<bool, 3> existed{};
  };
  void Restore(AdFormat format);
  void Complete(Attempt& a, const AdEvent& e);
  Attempt* Latest(const AdEvent& e, const char* kind, bool pendingOnly);

  uint64_t token_ = 0;
  std::deque<Attempt> attempts_;
  std::array<std::optional<Held>, 3> held_;
  static constexpr double kTestAdPatience = 30;  // seconds a test ad may take to load
  std::array<bool, 3> showWhenLoaded_{};
  std::array<double, 3> armedAt_{};
  struct Seen {
    bool existed = false;
    std::string text;
  };
  std::array<std::array<Seen, 3>, 3> atStart_;  // [format][step]
  std::vector<std::pair<std::string, std::string>> consentTold_;
};

}  // namespace inspector
