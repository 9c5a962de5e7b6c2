/*
 * Repairs a parsed content document in place, so the caller's own document is the result and
 * problems show only in the log. CheckGameContent and CheckLevelContent each build a Checker,
 * whose only state is the file name for its messages, and walk from the outer lists to the inner
 * members. List and Object hand back a pointer into the document, or null as the signal to skip
 * that branch. Entries dropped from a list of objects become null in place, so later passes such
 * as Indices must step over nulls. ReadContentFile stands apart and delivers raw, unparsed bytes
 * under a size limit.
 */
#include "game/content/content_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "game/content/content.h"
#include "platform/core/log.h"

using nlohmann::json;
namespace limits = content_limits;

namespace {

// Quotes a value as JSON for a log line in at most 40 bytes: a longer dump keeps its first 37 and
// ends in three dots.
std::string Shown(const json& value) {
  std::string text = value.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

std::string Number(double v) {
  // Casting a double too large for long long is undefined, so whole values are cast only below
  // 1e15.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  // to_string writes 0.25 as 0.250000; dropping the zeros gives 0.25 again.
  std::string text = std::to_string(v);
  while (!text.empty() && text.back() == '0') text.pop_back();
  return text;
}

// Every check of one file: says what is wrong once per member, then takes the
// member out so that the loader falls back to its default.
class Checker {
 public:
  explicit Checker(std::string file) : file_(std::move(file)) {}

  // Only logs. Callers erase or replace the member themselves, and do so afterwards, because value
  // usually refers to that very member.
  void Fail(const std::string& at, const json& value, const std::string& allowed, const std::string& then) {
    engine::Debug::LogError(file_ + ": " + at + " " + Shown(value) + " is not " + allowed + "; " + then);
  }

  // A number member within lo..hi (whole when `whole`). A number past a bound
  // takes that bound; anything else (text, a fraction where a count belongs,
  // or when `clamp` is off) takes the member's default.
  void Num(json& obj, const std::string& at, const char* key, double lo, double hi, bool whole, bool clamp = true) {
    auto it = obj.find(key);
    // Absent, null and in-range members stay as they are, without a message.
    if (it == obj.end() || it->is_null() || InRange(*it, lo, hi, whole)) return;
    const std::string path = Path(at, key);
    const bool number = it->is_number();
    const double d = number ? it->get<double>() : 0;
    // For a whole member from 0 to 12, the number 20 goes on to become 12, while 20.5 and the text
    // "20" are erased here.
    if (!number || (whole && std::isfinite(d) && d != std::floor(d)) || !clamp) {
      engine::Debug::LogError(file_ + ": " + path + (number ? "" : " has the wrong type:") + " " + Shown(*it) +
                              " is not " + Allowed(lo, hi, whole) + "; using its default");
      obj.erase(it);
      return;
    }
    // The number is known to be out of range by now, so one that is not below lo takes hi.
    const double bound = d < lo ? lo : hi;
    Fail(path, *it, Allowed(lo, hi, whole), "using " + Number(bound));
    if (whole)
      *it = static_cast<long long>(bound);
    else
      *it = bound;
  }
  // Compares as double, so 3.0 counts as whole. When lo is above hi nothing passes, which is the
  // case for stage levels if there are no thresholds.
  static bool InRange(const json& v, double lo, double hi, bool whole) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d >= lo && d <= hi && (!whole || d == std::floor(d));
  }
  static std::string Allowed(double lo, double hi, bool whole) {
    return std::string(whole ? "a whole number" : "a number") + " from " + Number(lo) + " to " + Number(hi);
  }

  // Accepts only JSON booleans: 1 and "true" are erased, not converted.
  void Flag(json& obj, const std::string& at, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null() || it->is_boolean()) return;
    Fail(Path(at, key), *it, "true or false", "using its default");
    obj.erase(it);
  }

  void Text(json& obj, const std::string& at, const char* key, size_t maxLength) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    // An overlong text is erased, not cut. size() counts bytes, so a two-byte UTF-8 letter uses
    // two of maxLength.
    if (it->is_string() && it->get_ref<const std::string&>().size() <= maxLength) return;
    Fail(Path(at, key), *it, "a text of at most " + std::to_string(maxLength) + " characters", "using its default");
    obj.erase(it);
  }

  // A nested object, or null when absent (or not an object, which is removed).
  json* Object(json& obj, const std::string& at, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    // The pointer leads into obj, so edits through it change the document. It holds only until the
    // member is erased or obj is replaced.
    if (it->is_object()) return &*it;
    Fail(Path(at, key), *it, "an object", "using its defaults");
    obj.erase(it);
    return nullptr;
  }

  // A list cut to `cap` entries, or null when absent (or not a list).
  json* List(json& obj, const std::string& at, const char* key, size_t cap) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (!it->is_array()) {
      Fail(Path(at, key), *it, "a list", "using its default");
      obj.erase(it);
      return nullptr;
    }
    if (it->size() > cap) {
      engine::Debug::LogError(file_ + ": " + Path(at, key) + " has " + std::to_string(it->size()) +
                              " entries, more than the " + std::to_string(cap) + " allowed; the rest is left out");
      // Cut before returning, so that callers' loops and counts see at most cap entries and the
      // tail is never checked. Of 17 vehicles with a cap of 16, the last one goes.
      it->erase(it->begin() + static_cast<std::ptrdiff_t>(cap), it->end());
    }
    return &*it;
  }

  // Objects of a list, with their paths; other entries are reported and left out.
  template <class Fn>
  void Each(json* list, const std::string& name, Fn&& fn) {
    // Takes the null that List may return, so callers can pass its result straight on.
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      // A reference into the list, which lets fn drop the entry by assigning null to it.
      json& item = (*list)[i];
      const std::string at = name + "[" + std::to_string(i) + "]";
      if (item.is_object()) {
        fn(item, at);
      } else if (!item.is_null()) {
        Fail(at, item, "an object", "it is left out");
        // Nulling instead of erasing keeps the later entries in place, so the positions in
        // messages still match the list in the file.
        item = nullptr;
      }
    }
  }

  // Top-level members come with an empty at and are named by the key alone, as in version; nested
  // ones read like vehicles[0].fuel.
  static std::string Path(const std::string& at, const char* key) { return at.empty() ? key : at + "." + key; }

  // Card numbers: 1..count, each used once. Each kept entry is given its
  // number explicitly, so that leaving one out does not renumber the others.
  void Indices(json* list, const std::string& name) {
    if (!list) return;
    // The upper bound is the number of objects present before duplicates are dropped: three
    // objects and one null allow 1 to 3.
    int count = 0;
    for (const json& item : *list) count += item.is_object() ? 1 : 0;
    std::set<int> used;
    int position = 0;
    for (size_t i = 0; i < list->size(); ++i) {
      json& item = (*list)[i];
      if (!item.is_object()) continue;
      ++position;
      const std::string at = name + "[" + std::to_string(i) + "]";
      // Clamping is off, since a number moved to the bound could take the one another entry
      // rightly holds. A bad index is erased and the entry falls back to its position.
      Num(item, at, "index", 1, count, true, false);
      // Position counts objects only; nulls do not advance it. Three objects with index 3, none
      // and 1 end up as 3, 2 and 1.
      const int index = item.contains("index") ? item["index"].get<int>() : position;
      // insert both tests and records the number, so the earlier of two equal entries wins.
      if (!used.insert(index).second) {
        Fail(at + ".index", json(index), "a number no earlier entry has", "the entry is left out");
        item = nullptr;
        // Going on would write into the null entry, and operator[] would turn it back into an
        // object.
        continue;
      }
      item["index"] = index;
    }
  }

 private:
  std::string file_;
};

// Serves both wheels: key selects the member and also goes into the path, as in
// vehicles[0].backWheel.radius.
void CheckWheel(Checker& c, json& v, const std::string& at, const char* key) {
  json* w = c.Object(v, at, key);
  if (!w) return;
  const std::string p = Checker::Path(at, key);
  c.Num(*w, p, "x", -5, 5, false);
  c.Num(*w, p, "y", -3, 3, false);
  c.Num(*w, p, "radius", 0.1, 2, false);
  c.Num(*w, p, "density", 0.05, 50, false);
  c.Num(*w, p, "friction", 0, 5, false);
}

// Checks one vehicle's members independently of other vehicles. The index is not among them,
// because its uniqueness needs the whole list; Indices handles it afterwards.
void CheckVehicle(Checker& c, json& v, const std::string& at) {
  c.Text(v, at, "name", limits::kMaxNameLength);
  c.Text(v, at, "style", limits::kMaxNameLength);
  c.Flag(v, at, "free");
  c.Flag(v, at, "useBerlian");
  c.Num(v, at, "priceCoins", 0, limits::kMaxPrice, true);
  c.Num(v, at, "priceBerlian", 0, limits::kMaxPrice, true);
  c.Num(v, at, "speedCar", 0, 3600, false);
  c.Num(v, at, "fuel", 1, 10000, false);
  c.Num(v, at, "totalBox", 0, 12, true);
  if (json* card = c.Object(v, at, "card"))
    for (const char* k : {"box", "engine", "fuel", "tire"}) c.Num(*card, at + ".card", k, 0, 99, true);
  if (json* b = c.Object(v, at, "body")) {
    const std::string p = at + ".body";
    c.Num(*b, p, "length", 1, 8, false);
    c.Num(*b, p, "height", 0.1, 2, false);
    c.Num(*b, p, "density", 0.05, 50, false);
    c.Num(*b, p, "cabinLength", 0.2, 8, false);
    c.Num(*b, p, "cabinHeight", 0.1, 3, false);
    c.Num(*b, p, "bedWall", 0, 2, false);
  }
  if (json* b = c.Object(v, at, "box")) {
    c.Num(*b, at + ".box", "size", 0.1, 1.5, false);
    c.Num(*b, at + ".box", "density", 0.05, 50, false);
    c.Num(*b, at + ".box", "friction", 0, 5, false);
  }
  CheckWheel(c, v, at, "frontWheel");
  CheckWheel(c, v, at, "backWheel");
  if (json* s = c.Object(v, at, "suspension")) {
    c.Num(*s, at + ".suspension", "frequency", 0.5, 30, false);
    c.Num(*s, at + ".suspension", "damping", 0, 2, false);
  }
}

// Garage names are also key prefixes: they must not make another saved key
// (Level + 1 is a level's stars) nor each other's (Tank1 + 1 is Tank + 11).
bool UsableGarageName(const std::string& name) {
  static constexpr std::array<std::string_view, 7> kTaken = {"Cars",  "Stage",      "Engine Cars", "Fuel Cars",
                                                             "Level", "Star Velue", "Star"};
  // The empty test comes first because back() on an empty string is undefined. A digit is refused
  // only at the end: Tank1 fails, Tank1A passes.
  if (name.empty() || (name.back() >= '0' && name.back() <= '9')) return false;
  return std::find(kTaken.begin(), kTaken.end(), name) == kTaken.end();
}

}  // namespace

void CheckGameContent(json& doc, const std::string& file) {
  // A document that is not an object is left untouched, as it has no members to look up.
  if (!doc.is_object()) return;
  Checker c(file);
  c.Num(doc, "", "version", 0, 1000000, true);

  json* vehicles = c.List(doc, "", "vehicles", limits::kMaxVehicles);
  c.Each(vehicles, "vehicles", [&](json& v, const std::string& at) { CheckVehicle(c, v, at); });
  // Runs after Each has nulled the entries that are not objects, so the vehicles are numbered
  // among the usable ones.
  c.Indices(vehicles, "vehicles");

  json* thresholds = c.List(doc, "", "starThresholds", limits::kMaxLevels);
  // Counted after List has applied its cap. It bounds the thresholds and then the level numbers of
  // the stages, so this list must be handled before the stages.
  const int levels = thresholds ? static_cast<int>(thresholds->size()) : 0;
  if (thresholds) {
    // A bad threshold takes the one before it, so the levels after it keep theirs.
    int previous = 0;
    for (size_t i = 0; i < thresholds->size(); ++i) {
      json& t = (*thresholds)[i];
      // Four thresholds allow 0 to 12. In 0, 3, 20, 9 the 20 becomes 3, not the bound 12, and the
      // 9 stays. A bad first entry becomes 0.
      if (!Checker::InRange(t, 0, 3.0 * levels, true)) {
        c.Fail("starThresholds[" + std::to_string(i) + "]", t, Checker::Allowed(0, 3.0 * levels, true),
               "using " + std::to_string(previous));
        t = previous;
      }
      previous = t.get<int>();
    }
  }

  json* stages = c.List(doc, "", "stages", limits::kMaxStages);
  c.Each(stages, "stages", [&](json& s, const std::string& at) {
    c.Text(s, at, "name", limits::kMaxNameLength);
    c.Flag(s, at, "free");
    c.Flag(s, at, "useBerlian");
    c.Num(s, at, "priceCoins", 0, limits::kMaxPrice, true);
    c.Num(s, at, "priceBerlian", 0, limits::kMaxPrice, true);
    if (json* page = c.List(s, at, "levels", limits::kMaxLevels)) {
      // Building a new list closes the gaps that dropped numbers leave: with 10 levels, 1, 11, 2
      // becomes 1, 2. The messages still give the position in the old list.
      json kept = json::array();
      for (size_t i = 0; i < page->size(); ++i) {
        const json& n = (*page)[i];
        if (Checker::InRange(n, 1, levels, true))
          kept.push_back(n);
        else
          c.Fail(at + ".levels[" + std::to_string(i) + "]", n, Checker::Allowed(1, levels, true), "it is left out");
      }
      *page = std::move(kept);
    }
    // Called only for its side effect of erasing a theme that is not an object.
    c.Object(s, at, "theme");
  });
  c.Indices(stages, "stages");

  json* garage = c.List(doc, "", "garage", limits::kMaxGarageButtons);
  std::set<std::string> names, kinds;
  c.Each(garage, "garage", [&](json& g, const std::string& at) {
    c.Text(g, at, "garageName", limits::kMaxNameLength);
    c.Text(g, at, "kind", limits::kMaxNameLength);
    // Read after Text has erased unusable values. A missing or refused name becomes the GarageDef
    // default and competes for uniqueness like a written one.
    const std::string name = g.value("garageName", GarageDef{}.garageName);
    const std::string kind = g.value("kind", std::string("engine"));
    // The insert runs only for a usable name, so refused names are never recorded as taken.
    if (!UsableGarageName(name) || !names.insert(name).second) {
      c.Fail(at + ".garageName", json(name),
             "a name of its own that ends in no digit and is no other saved key's prefix", "the button is left out");
      g = nullptr;
      return;
    }
    // A missing kind counts as engine, so a second button without one is left out.
    if ((kind != "engine" && kind != "suspension" && kind != "fuel" && kind != "tire") || !kinds.insert(kind).second) {
      c.Fail(at + ".kind", json(kind), "one of engine, suspension, fuel or tire, each used once",
             "the button is left out");
      g = nullptr;
      return;
    }
    c.Num(g, at, "maxUpgrade", 0, 20, true);
    c.Flag(g, at, "useBerlian");
    c.Num(g, at, "priceCoins", 0, limits::kMaxPrice, true);
    c.Num(g, at, "priceBerlian", 0, limits::kMaxPrice, true);
    c.Num(g, at, "perLevel", 0, 5, false);
  });

  json* shop = c.List(doc, "", "shop", limits::kMaxShopOffers);
  c.Each(shop, "shop", [&](json& o, const std::string& at) {
    c.Flag(o, at, "useBerlian");
    for (const char* k : {"priceBerlian", "priceCoins", "valueBerlian", "valueCoins"})
      c.Num(o, at, k, 0, limits::kMaxPrice, true);
  });
}

void CheckLevelContent(json& doc, const std::string& file, int stages) {
  if (!doc.is_object()) return;
  Checker c(file);
  // Supplies finishX and endFlat for the ranges below when the file gives none or its value was
  // erased.
  const LevelDef defaults;
  c.Num(doc, "", "version", 0, 1000000, true);
  c.Num(doc, "", "level", 0, limits::kMaxLevels, true);
  // The max keeps the range from being empty when stages is 0. With clamping off, stage 9 of 4
  // takes the default and not stage 4.
  c.Num(doc, "", "stage", 1, std::max(1, stages), true, false);
  c.Num(doc, "", "finishX", 20, 5000, false);
  // Must follow the check of finishX, because this value bounds startFlat and the pickup
  // positions.
  const double finishX = doc.value("finishX", static_cast<double>(defaults.finishX));
  double endFlat = defaults.terrain.endFlat;
  if (json* t = c.Object(doc, "", "terrain")) {
    // The upper bound is 2^32 - 1, the largest unsigned 32-bit value, which a double holds
    // exactly.
    c.Num(*t, "terrain", "seed", 0, 4294967295.0, true);
    c.Num(*t, "terrain", "baseHeight", -100, 100, false);
    c.Num(*t, "terrain", "amplitude", 0, 50, false);
    c.Num(*t, "terrain", "wavelength", 5, 1000, false);
    c.Num(*t, "terrain", "bumps", 0, 5, false);
    c.Num(*t, "terrain", "startFlat", 5, finishX, false);
    c.Num(*t, "terrain", "endFlat", 5, 500, false);
    c.Num(*t, "terrain", "step", 0.25, 5, false);
    c.Num(*t, "terrain", "maxSlope", 0, 45, false);
    c.Num(*t, "terrain", "maxKink", 0.5, 90, false);
    c.Num(*t, "terrain", "rough", 0, 1, false);
    c.Num(*t, "terrain", "roughLength", 1, 20, false);
    c.Num(*t, "terrain", "roughShare", 0, 1, false);
    // Read back after its check, so the pickup range uses the corrected length.
    endFlat = t->value("endFlat", endFlat);
  }
  json* pickups = c.List(doc, "", "pickups", limits::kMaxPickups);
  static const std::set<std::string> kTags = {"Koin1",  "Koin5",   "Koin10",  "Koin25",
                                              "Koin50", "Koin100", "Berlian", "Fuel"};
  c.Each(pickups, "pickups", [&](json& p, const std::string& at) {
    const auto tag = p.find("tag");
    if (tag == p.end() || !tag->is_string() || !kTags.count(tag->get<std::string>())) {
      // A missing tag is shown as null. The message comes before p is overwritten, because tag
      // points into p.
      c.Fail(at + ".tag", tag == p.end() ? json() : *tag,
             "Koin1, Koin5, Koin10, Koin25, Koin50, Koin100, Berlian or Fuel", "the pickup is left out");
      p = nullptr;
      return;
    }
    const auto x = p.find("x");
    // With finishX 200 and endFlat 30, x may run from 0 to 230. An absent x passes; one off the
    // road costs the whole pickup and is not moved to the bound.
    if (x != p.end() && !Checker::InRange(*x, 0, finishX + endFlat, false)) {
      c.Fail(at + ".x", *x, "on the road, " + Checker::Allowed(0, finishX + endFlat, false), "the pickup is left out");
      p = nullptr;
      return;
    }
    c.Num(p, at, "height", -2, 50, false);
  });
}

std::optional<std::string> ReadContentFile(const std::filesystem::path& path, std::string& error) {
  // Non-blocking, so that a FIFO in the file's place cannot hold the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  std::optional<std::string> out;
  // Asks about the open descriptor, not the path, so type and size belong to the very file being
  // read even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
  } else if (static_cast<std::uintmax_t>(st.st_size) > limits::kMaxFileBytes) {
    error = "larger than " + std::to_string(limits::kMaxFileBytes) + " bytes";
  } else {
    std::string bytes;
    char buffer[16384];
    // Read at most one byte past the cap, should the file grow meanwhile.
    while (bytes.size() <= limits::kMaxFileBytes) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // A signal can interrupt read before any data arrives; that is no failure, so it is tried
      // again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = std::strerror(errno);
        break;
      }
      if (n == 0) {
        // Only the end of the file fills out, so a partly read file is never returned. An empty
        // file gives an empty string, not nullopt.
        out = std::move(bytes);
        break;
      }
      bytes.append(buffer, static_cast<size_t>(n));
    }
    // With no read error, the loop ended because the size passed the cap. error should be empty on
    // entry, since leftover text would keep this message from being set.
    if (!out && error.empty()) error = "larger than " + std::to_string(limits::kMaxFileBytes) + " bytes";
  }
  ::close(fd);
  return out;
}
