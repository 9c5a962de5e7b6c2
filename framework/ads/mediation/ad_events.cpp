/*
 * Keeps one process-wide stream of ad events: a bounded list of recent ones and the listeners told
 * of new ones. Both record calls stamp the time and go through Publish, which stores the event,
 * drops the oldest beyond the capacity, then calls the listeners in subscription order.
 * AdTraceWriter is one such listener and turns each event into a line of JSON on disk. Nothing
 * here takes a lock, so all calls belong on one thread.
 */
#include "framework/ads/mediation/ad_events.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <utility>

#include "platform/core/time.h"
#include "platform/core/world.h"

namespace CorvaneGames::AdsManager {
namespace {

struct Stream {
  std::deque<AdEvent> recent;
  std::vector<std::pair<uint64_t, AdEvents::Listener>> listeners;
  uint64_t nextToken = 0;
};

Stream& TheStream() {
  static Stream* s = new Stream();  // outlives every writer torn down at exit
  return *s;
}

// Registered during static initialization; the reset drops the recent events but leaves listeners
// and tokens in place.
const bool kResetRegistered = [] {
  engine::detail::RegisterResetHook([] { AdEvents::ClearRecent(); });
  return true;
}();

void AppendEscaped(std::string& out, std::string_view s) {
  out += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void Publish(AdEvent e) {
  Stream& s = TheStream();
  s.recent.push_back(std::move(e));
  while (s.recent.size() > AdEvents::kRecentCapacity) s.recent.pop_front();
  // A listener must not call ClearRecent, which would end the object this refers to; recording
  // another event leaves it valid, because push_back on a deque keeps references to its elements.
  const AdEvent& stored = s.recent.back();
  // A copy of the list, so a listener may unsubscribe while it is called.
  const auto listeners = s.listeners;
  for (const auto& [token, fn] : listeners) fn(stored);
}

}  // namespace

std::string_view FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "";
}

void AdEvents::Record(AdFormat format, std::string_view network, std::string_view event, std::string_view detail) {
  Publish(AdEvent{engine::Time::unscaledTime(), std::string(FormatName(format)), std::string(network),
                  std::string(event), std::string(detail)});
}

void AdEvents::RecordNetwork(std::string_view network, std::string_view event, std::string_view detail) {
  Publish(AdEvent{engine::Time::unscaledTime(), {}, std::string(network), std::string(event), std::string(detail)});
}

uint64_t AdEvents::Subscribe(Listener listener) {
  Stream& s = TheStream();
  // Tokens start at 1, so 0 can mean no subscription, as it does in AdTraceWriter.
  const uint64_t token = ++s.nextToken;
  s.listeners.emplace_back(token, std::move(listener));
  return token;
}

void AdEvents::Unsubscribe(uint64_t token) {
  std::erase_if(TheStream().listeners, [token](const auto& l) { return l.first == token; });
}

std::vector<AdEvent> AdEvents::Recent(size_t max) {
  const auto& recent = TheStream().recent;
  const size_t n = std::min(max, recent.size());
  return {recent.end() - static_cast<std::ptrdiff_t>(n), recent.end()};
}

void AdEvents::ClearRecent() { TheStream().recent.clear(); }

std::string AdEvents::ToJsonLine(const AdEvent& e) {
  char t[32];
  // JSON has no NaN or infinity, so such a time is written as 0.000.
  const double seconds = std::isfinite(e.t) ? e.t : 0.0;
  std::snprintf(t, sizeof t, "%.3f", seconds);
  std::string out = "{\"t\":";
  out += t;
  out += ",\"format\":";
  AppendEscaped(out, e.format);
  out += ",\"network\":";
  AppendEscaped(out, e.network);
  out += ",\"event\":";
  AppendEscaped(out, e.event);
  out += ",\"detail\":";
  AppendEscaped(out, e.detail);
  out += '}';
  return out;
}

AdTraceWriter::AdTraceWriter(const std::string& path) {
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) {
    error_ = path + ": " + std::strerror(errno);
    return;
  }
  // Subscribing only after the file opened lets Write use file_ without a check. The callback
  // holds this, so the object must stay at its address.
  token_ = AdEvents::Subscribe([this](const AdEvent& e) { Write(e); });
}

AdTraceWriter::~AdTraceWriter() {
  // The listener goes before the file is closed, so no event can reach Write with a closed file.
  if (token_) AdEvents::Unsubscribe(token_);
  if (file_) std::fclose(file_);
}

void AdTraceWriter::Write(const AdEvent& e) {
  const std::string line = AdEvents::ToJsonLine(e) + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  // A run that is killed keeps every line written so far.
  std::fflush(file_);
}

}  // namespace CorvaneGames::AdsManager
