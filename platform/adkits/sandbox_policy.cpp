/*
 * Turns policy JSON into a SandboxPolicy, or into one error message that names the source and the
 * member at fault. Load reads the file and passes its text to Parse, which calls Read; Read starts
 * from a default policy and hands nested objects to ReadNetwork and ReadFormat. A member left out
 * keeps its default, while an unknown one is refused. The first fault throws and ends the reading,
 * so a partly filled policy never reaches the caller.
 */
#include "platform/adkits/sandbox_policy.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace engine::adkits {
namespace {

using nlohmann::json;

// Carries the dotted path of the member at fault up to Parse.
struct PolicyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& path, const std::string& why) { throw PolicyError(path + ": " + why); }

// Refusing unknown names makes a typing slip visible instead of leaving a default in force:
// "latncy" under networks.UNITY.banner gives "networks.UNITY.banner.latncy: is not a member of the
// policy". A new member must be added to its caller's list as well as read there.
void OnlyMembers(const json& obj, const std::string& path, std::initializer_list<const char*> allowed) {
  if (!obj.is_object()) Fail(path.empty() ? "(document)" : path, "must be an object");
  for (const auto& [key, value] : obj.items()) {
    bool known = false;
    for (const char* a : allowed) known = known || key == a;
    if (!known) Fail(path.empty() ? key : path + "." + key, "is not a member of the policy");
  }
}

std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

double Seconds(const json& v, const std::string& path) {
  if (!v.is_number()) Fail(path, "must be a number of seconds");
  const double s = v.get<double>();
  // Finiteness is tested separately because NaN compares false with both limits and would pass
  // them.
  if (!std::isfinite(s) || s < 0 || s > 3600) Fail(path, "must be from 0 to 3600 seconds");
  return s;
}

void ReadFormat(const json& obj, const std::string& path, FormatPolicy& f) {
  OnlyMembers(obj, path, {"fill", "latency", "show", "watchSeconds"});
  if (obj.contains("fill")) {
    const json& v = obj["fill"];
    const std::string p = Join(path, "fill");
    if (v.is_string() && v == "always") {
      f.fill = FormatPolicy::Fill::Always;
    } else if (v.is_string() && v == "never") {
      f.fill = FormatPolicy::Fill::Never;
    } else if (v.is_number()) {
      // A number selects Chance even at 0 or 1; 0.25 fills a load when the sandbox's uniform draw
      // from 0 to 1 falls below 0.25.
      const double c = v.get<double>();
      if (!std::isfinite(c) || c < 0 || c > 1) Fail(p, "a probability must be from 0 to 1");
      f.fill = FormatPolicy::Fill::Chance;
      f.chance = c;
    } else {
      Fail(p, "must be \"always\", \"never\" or a probability from 0 to 1");
    }
  }
  if (obj.contains("latency")) {
    const json& v = obj["latency"];
    const std::string p = Join(path, "latency");
    if (v.is_array()) {
      if (v.size() != 2) Fail(p, "must be seconds or [min, max]");
      // The fields are written before the order is checked, which is harmless: Fail throws and
      // Read's local policy is discarded. The index in the path shows which bound is wrong, as in
      // "latency[1]".
      f.latencyMin = Seconds(v[0], p + "[0]");
      f.latencyMax = Seconds(v[1], p + "[1]");
      if (f.latencyMax < f.latencyMin) Fail(p, "max must not be below min");
    } else {
      // Equal bounds make the latency fixed, and Sandbox::DrawLatency then returns it without
      // using up a random number.
      f.latencyMin = f.latencyMax = Seconds(v, p);
    }
  }
  if (obj.contains("show")) {
    const json& v = obj["show"];
    const std::string p = Join(path, "show");
    if (v == "complete") {
      f.show = FormatPolicy::Show::Complete;
    } else if (v == "skip") {
      f.show = FormatPolicy::Show::Skip;
    } else if (v == "fail") {
      f.show = FormatPolicy::Show::Fail;
    } else {
      Fail(p, "must be \"complete\", \"skip\" or \"fail\"");
    }
  }
  if (obj.contains("watchSeconds")) f.watchSeconds = Seconds(obj["watchSeconds"], Join(path, "watchSeconds"));
}

// Formats are read one by one into the network's own policies, so setting only "rewarded" leaves
// banner and interstitial at their defaults.
void ReadNetwork(const json& obj, const std::string& path, NetworkPolicy& n) {
  OnlyMembers(obj, path, {"offline", "banner", "interstitial", "rewarded"});
  if (obj.contains("offline")) {
    if (!obj["offline"].is_boolean()) Fail(Join(path, "offline"), "must be true or false");
    n.offline = obj["offline"].get<bool>();
  }
  if (obj.contains("banner")) ReadFormat(obj["banner"], Join(path, "banner"), n.banner);
  if (obj.contains("interstitial")) ReadFormat(obj["interstitial"], Join(path, "interstitial"), n.interstitial);
  if (obj.contains("rewarded")) ReadFormat(obj["rewarded"], Join(path, "rewarded"), n.rewarded);
}

SandboxPolicy Read(const json& doc) {
  SandboxPolicy p;
  OnlyMembers(doc, "", {"version", "seed", "consent", "networks"});
  if (doc.contains("version")) {
    const json& v = doc["version"];
    // The type is checked before the value, so 1.0 is refused as not a whole number. A document
    // with no version is accepted.
    if (!v.is_number_integer()) Fail("version", "must be a whole number");
    if (v.get<int64_t>() != SandboxPolicy::kVersion) Fail("version", "this game reads version 1");
  }
  if (doc.contains("seed")) {
    const json& v = doc["seed"];
    // The sign is checked through a signed read, so -1 is refused rather than becoming a huge
    // unsigned seed.
    if (!v.is_number_integer() || v.get<int64_t>() < 0) Fail("seed", "must be a whole number, 0 or more");
    p.seed = v.get<uint64_t>();
  }
  if (doc.contains("consent")) {
    const json& c = doc["consent"];
    OnlyMembers(c, "consent", {"required", "answer"});
    if (c.contains("required")) {
      if (!c["required"].is_boolean()) Fail("consent.required", "must be true or false");
      p.consentRequired = c["required"].get<bool>();
    }
    if (c.contains("answer")) {
      // This answer is the one Presenter::Tick gives for the player in a headless run.
      if (c["answer"] == "agree") {
        p.consentAgree = true;
      } else if (c["answer"] == "refuse") {
        p.consentAgree = false;
      } else {
        Fail("consent.answer", "must be \"agree\" or \"refuse\"");
      }
    }
  }
  if (doc.contains("networks")) {
    const json& n = doc["networks"];
    OnlyMembers(n, "networks", {"ADMOB", "APPLOVIN", "UNITY"});
    // The index serves as both the enum value and the slot in networks, and NetworkKey supplies
    // the JSON name, so all three must stay in step with the list above.
    for (int i = 0; i < 3; ++i) {
      const char* key = NetworkKey(static_cast<KitNetwork>(i));
      if (n.contains(key)) ReadNetwork(n[key], std::string("networks.") + key, p.networks[i]);
    }
  }
  return p;
}

}  // namespace

// These strings are the member names in policy files and also name the worker threads' KitWorker
// objects, so changing one makes existing policy files fail.
const char* NetworkKey(KitNetwork n) {
  switch (n) {
    case KitNetwork::Admob:
      return "ADMOB";
    case KitNetwork::Applovin:
      return "APPLOVIN";
    case KitNetwork::Unity:
      return "UNITY";
  }
  return "";
}

// Returns a reference into this object, so it must not outlive the policy. The last return covers
// a value outside the enum.
const FormatPolicy& NetworkPolicy::of(KitFormat f) const {
  switch (f) {
    case KitFormat::Banner:
      return banner;
    case KitFormat::Interstitial:
      return interstitial;
    case KitFormat::Rewarded:
      return rewarded;
  }
  return banner;
}

// Syntax errors and content errors are caught apart so the message can tell them from each other.
// The policy is set only when Read returns whole; otherwise it stays empty and error says why.
SandboxPolicy::Parsed SandboxPolicy::Parse(const std::string& text, const std::string& source) {
  Parsed out;
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    out.error = source + ": not a JSON document (" + e.what() + ")";
    return out;
  }
  try {
    out.policy = Read(doc);
  } catch (const PolicyError& e) {
    out.error = source + ": " + e.what();
  } catch (const json::exception& e) {
    out.error = source + ": " + e.what();
  }
  return out;
}

SandboxPolicy::Parsed SandboxPolicy::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Parsed{std::nullopt, path + ": cannot be read"};
  std::ostringstream text;
  // The whole file is read before its size is checked; exactly 1048576 bytes still passes. An
  // empty file gives empty text, which Parse reports as not a JSON document.
  text << in.rdbuf();
  // A policy is a few hundred bytes; anything huge is not one.
  if (text.str().size() > (1u << 20)) return Parsed{std::nullopt, path + ": larger than 1 MiB"};
  return Parse(text.str(), path);
}

}  // namespace engine::adkits
