#pragma once
// What happened to the ads, one record per event, for the --ads-trace writer
// and the ad inspector. The manager and the adapters record; readers either
// subscribe (called on the main thread as each event is recorded) or read the
// recent ones. Everything here runs on the main thread.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaneGames::AdsManager {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

// "banner", "interstitial", "rewarded": the trace's spelling.
std::string_view FormatName(AdFormat format);

// The event names of the trace.
namespace AdEventName {
inline constexpr std::string_view kLoadRequest = "load-request";
inline constexpr std::string_view kLoaded = "loaded";
inline constexpr std::string_view kLoadFailed = "load-failed";
inline constexpr std::string_view kShowRequest = "show-request";
inline constexpr std::string_view kShown = "shown";
inline constexpr std::string_view kShowFailed = "show-failed";
inline constexpr std::string_view kClosed = "closed";
inline constexpr std::string_view kEarned = "earned";
inline constexpr std::string_view kOrderExhausted = "order-exhausted";
inline constexpr std::string_view kGateClosed = "gate-closed";
inline constexpr std::string_view kGateOpened = "gate-opened";
inline constexpr std::string_view kInitialized = "initialized";
}  // namespace AdEventName

struct AdEvent {
  double t = 0;         // seconds since the run started (unscaled: ads run while the game stands still)
  std::string format;   // FormatName(); empty for an initialization
  std::string network;  // "ADMOB", "APPLOVIN", "UNITY"; empty for the manager's own gates
  std::string event;    // one of AdEventName
  std::string detail;   // free text: an ad unit id, an error, a step of the order
};

class AdEvents {
 public:
  static constexpr size_t kRecentCapacity = 256;

  // Stamps the event with the run's unscaled time, keeps it among the recent
  // ones and hands it to every subscriber.
  static void Record(AdFormat format, std::string_view network, std::string_view event, std::string_view detail = {});
  // An event of no format (a network's initialization).
  static void RecordNetwork(std::string_view network, std::string_view event, std::string_view detail = {});

  using Listener = std::function<void(const AdEvent&)>;
  static uint64_t Subscribe(Listener listener);
  static void Unsubscribe(uint64_t token);

  // The last `max` events (at most kRecentCapacity), oldest first.
  static std::vector<AdEvent> Recent(size_t max = kRecentCapacity);
  // Forgets the recent events (subscribers stay); a fresh run does this.
  static void ClearRecent();

  // One JSON object on one line, members in the order t, format, network, event, detail.
  static std::string ToJsonLine(const AdEvent& e);
};

// Appends every event as a JSON line to a file, from its creation on. The file
// is opened for appending; a file that cannot be opened is reported by ok().
class AdTraceWriter {
 public:
  explicit AdTraceWriter(const std::string& path);
  ~AdTraceWriter();
  AdTraceWriter(const AdTraceWriter&) = delete;
  AdTraceWriter& operator=(const AdTraceWriter&) = delete;
  bool ok() const { return file_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  void Write(const AdEvent& e);
  std::FILE* file_ = nullptr;
  uint64_t token_ = 0;
  std::string error_;
};

}  // namespace CorvaneGames::AdsManager
