/*
 * Hands out the game's pictures as shared sprites and textures, painting one only when neither
 * memory nor the disk cache has it. Most requests become a text key that goes to Cached with a
 * painter to call on a miss; SurfaceTexture takes the same route for a bare texture. Definitions
 * get their keys through KeyMemo, and vehicle numbers pass through Sane before they are written
 * into a key or painted. Whatever a painter reads from a definition must also be in its key, or a
 * wrong picture comes back. The maps and memos are static and have no lock, so calls must come
 * from one thread.
 */
#include "game/art/game_art.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/art/art_color.h"
#include "game/art/art_disk_cache.h"
#include "game/art/art_painters.h"
#include "platform/core/log.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"

using engine::Sprite;
using engine::Texture2D;

namespace {

// Pictures already made in this process, by key. Tiling surfaces sit in their own map because they
// are handed out as textures, with no sprite around them.
struct ArtCache {
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  std::map<std::string, std::shared_ptr<Texture2D>> textures;
};

// A function-local static is built on first use, so a request made during another file's static
// initialisation still finds a constructed cache.
ArtCache& Cache() {
  static ArtCache cache;
  return cache;
}

// A picture as the disk cache keeps it: its size, pivot, pixels per unit and
// border as 32-bit values, then its RGBA rows.
struct StoredPicture {
  std::shared_ptr<Texture2D> texture;
  engine::Vector2 pivot;
  float ppu = 0;
  engine::SpriteBorder border;
};

// Lowest byte first whatever the machine's own byte order: 384 (0x180) is written as 80 01 00 00.
// Word reads it back the same way.
void PutWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies the bits and not a rounded text form, so a float comes back from disk exactly as it was
// stored.
void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutWord(out, v);
}
// `i` counts 32-bit words, not bytes: word 2 is bytes 8 to 11. There is no range check here;
// PictureFrom checks the header's length before the first read.
uint32_t Word(std::span<const uint8_t> in, size_t i) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(in[i * 4 + static_cast<size_t>(k)]) << (8 * k);
  return v;
}
float FloatAt(std::span<const uint8_t> in, size_t i) {
  const uint32_t v = Word(in, i);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}
// Nine words, 36 bytes: width, height, two for the pivot, pixels per unit and four for the border.
// It has to match what PicturePayload writes and PictureFrom reads.
constexpr size_t kPictureHeader = 9 * 4;

// The writing half of the stored format. PictureFrom reads the same words by position, so the two
// must change together: swapping two floats here would still pass its checks and give a wrong
// pivot or border.
std::vector<uint8_t> PicturePayload(const StoredPicture& p) {
  std::vector<uint8_t> out;
  const auto pixels = p.texture->pixels();
  out.reserve(kPictureHeader + pixels.size());
  PutWord(out, static_cast<uint32_t>(p.texture->width()));
  PutWord(out, static_cast<uint32_t>(p.texture->height()));
  for (float f : {p.pivot.x, p.pivot.y, p.ppu, p.border.left, p.border.bottom, p.border.right, p.border.top})
    PutFloat(out, f);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// Takes the pixels over: they become the texture's without a copy.
std::optional<StoredPicture> PictureFrom(std::span<const uint8_t> head, std::vector<uint8_t>&& pixels) {
  // Must come first, since the Word and FloatAt calls below index the header unchecked.
  if (head.size() != kPictureHeader) return std::nullopt;
  const uint32_t w = Word(head, 0), h = Word(head, 1);
  // The side limit is tested before the product, which therefore stays at or below 4096 * 4096 * 4
  // = 67108864 and cannot overflow. The pixel count must match exactly: a 256 x 128 picture needs
  // 131072 bytes. Any mismatch returns nothing, and the caller paints the picture again.
  if (w == 0 || h == 0 || w > 4096 || h > 4096 || pixels.size() != size_t{w} * h * 4) return std::nullopt;
  StoredPicture p;
  p.pivot = {FloatAt(head, 2), FloatAt(head, 3)};
  p.ppu = FloatAt(head, 4);
  // Words 5 to 8 are left, bottom, right and top, in the order PicturePayload wrote them.
  p.border = {FloatAt(head, 5), FloatAt(head, 6), FloatAt(head, 7), FloatAt(head, 8)};
  for (float f : {p.pivot.x, p.pivot.y, p.ppu, p.border.left, p.border.bottom, p.border.right, p.border.top})
    if (!std::isfinite(f)) return std::nullopt;
  if (!(p.ppu > 0)) return std::nullopt;
  // The pixels are moved out only after the header has passed every check.
  p.texture = Texture2D::FromRawPixels(static_cast<int>(w), static_cast<int>(h), std::move(pixels));
  if (!p.texture) return std::nullopt;
  p.texture->Apply();
  return p;
}

// The picture stored under `key`, when the disk cache holds one it can trust.
std::optional<StoredPicture> LoadPicture(const std::string& key) {
  // Asking for the header separately leaves `rest` holding nothing but pixel rows, so the vector
  // can be moved straight into the texture without cutting 36 bytes off its front.
  auto parts = ArtDiskCache::Load("picture", key, kPictureHeader);
  if (!parts) return std::nullopt;
  return PictureFrom(parts->head, std::move(parts->rest));
}

// `key` tells requests apart (it holds every input the picture depends on);
// `name` is what the sprite is called. Painted once per process, and read
// from the disk cache instead of painted when it holds the picture.
// `name` is a string or a function making it, only called for a picture not
// yet in memory: a level asks for its pictures many times over.
template <class Name, class Paint>
std::shared_ptr<Sprite> Cached(const std::string& key, Name&& name, Paint paint) {
  // The name is not part of the lookup. If vehicles 0 and 3 have the same key and 0 is asked for
  // first, both get the one sprite called vehicle_body_0.
  auto& sprites = Cache().sprites;
  auto it = sprites.find(key);
  if (it != sprites.end()) return it->second;
  std::optional<StoredPicture> stored = LoadPicture(key);
  if (!stored) {
    const ArtPicture pic = paint();
    stored = StoredPicture{pic.raster.ToTexture(), pic.pivot, pic.ppu, pic.border};
    // The enabled test avoids building the payload, a second copy of all the pixels, when it would
    // not be stored.
    if (ArtDiskCache::enabled()) ArtDiskCache::Store("picture", key, PicturePayload(*stored));
  }
  auto sprite = Sprite::Create(stored->texture, stored->pivot, stored->ppu, stored->border);
  // Decided at compile time, because a string cannot be called and a lambda cannot be turned into
  // a string: each branch compiles only for its own kind of name.
  if constexpr (std::is_invocable_v<Name>) {
    sprite->SetName(name());
  } else {
    sprite->SetName(std::string(name));
  }
  sprites.emplace(key, sprite);
  return sprite;
}

// Four significant digits, as printf's %.4g writes them (to_chars is the
// same format without the locale, and many times faster).
std::string Num(float v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 4).ptr;
  return std::string(buf, end);
}

// Alpha is left out, here and in PutColor, so two colours that differ only in alpha give the same
// key.
std::string Col(engine::Color c) { return Num(c.r) + "," + Num(c.g) + "," + Num(c.b); }

// The bars and commas keep neighbouring numbers apart: without them 1 then 23 and 12 then 3 would
// both read "123". A field added here must also join the numbers in VehicleKeyOf, or the memo will
// return the old key after that field changes.
std::string VehicleKey(const VehicleDef& d) {
  return d.style + "|" + Num(d.chassisLength) + "|" + Num(d.chassisHeight) + "|" + Num(d.cabinLength) + "|" +
         Num(d.cabinHeight) + "|" + Num(d.bedWall) + "|" + Num(d.front.x) + "," + Num(d.front.y) + "," +
         Num(d.front.radius) + "|" + Num(d.back.x) + "," + Num(d.back.y) + "," + Num(d.back.radius) + "|" +
         Col(d.bodyColor) + "|" + Col(d.cabinColor);
}

// The name counts as well as the colours, because SurfaceStyleOf derives a style from it.
std::string StageKey(const StageDef& s) {
  const StageTheme& t = s.theme;
  return s.name + "|" + Col(t.skyTop) + "|" + Col(t.skyBottom) + "|" + Col(t.ground) + "|" + Col(t.surface) + "|" +
         Col(t.hills);
}

// The keys made from a definition, kept with the numbers they were made from:
// every build asks for the level's pictures again, and writing a key's dozens
// of numbers out cost more than finding the picture. The numbers are compared
// by their bits (-0 and 0 write different keys; a NaN writes the same one).
template <size_t N, size_t K>
class KeyMemo {
 public:
  using Numbers = std::array<float, N>;
  using Keys = std::array<std::string, K>;

  template <class Make>
  const Keys& Get(const std::string& text, const Numbers& numbers, Make make) {  // valid until the next Get
    // A plain scan is enough, as there are never more than 64 entries. The text is compared first,
    // then all the floats as raw bytes.
    for (const Entry& e : entries_)
      if (e.text == text && std::memcmp(e.numbers.data(), numbers.data(), sizeof(Numbers)) == 0) return e.keys;
    // The 65th distinct definition empties the list before it is added. That costs nothing but
    // rewriting keys, since sprites are found by the key's text and not by its entry here.
    if (entries_.size() >= kKept) entries_.clear();  // definitions edited over and over: start again
    entries_.push_back({text, numbers, make()});
    return entries_.back().keys;
  }

 private:
  static constexpr size_t kKept = 64;
  struct Entry {
    std::string text;
    Numbers numbers;
    Keys keys;
  };
  std::vector<Entry> entries_;
};

void PutColor(float* out, engine::Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
}

// Declared early because VehicleKeyOf calls it before its definition.
VehicleDef Sane(const VehicleDef& def);

// A vehicle's body, wheel or icon key, from the numbers of its definition as
// given (what the painters get is worked out from those alone).
enum class VehiclePicture { Body, Wheel, Icon };
std::string VehicleKeyOf(const VehicleDef& def, VehiclePicture picture) {
  // One entry holds all three keys, so asking for a body also prepares the wheel and icon keys.
  static KeyMemo<17, 3> memo;
  // Fills the first 11 of 17 slots; the two colours take 11 to 13 and 14 to 16. These are the raw
  // numbers, and Sane runs only when the memo has no entry for them.
  KeyMemo<17, 3>::Numbers n{def.chassisLength, def.chassisHeight, def.cabinLength, def.cabinHeight,
                            def.bedWall,       def.front.x,       def.front.y,     def.front.radius,
                            def.back.x,        def.back.y,        def.back.radius};
  PutColor(&n[11], def.bodyColor);
  PutColor(&n[14], def.cabinColor);
  const auto& keys = memo.Get(def.style, n, [&] {
    const VehicleDef d = Sane(def);
    const std::string key = VehicleKey(d);
    // The order must follow VehiclePicture, whose value indexes this array below. The wheel key
    // holds just style, front radius and body colour, so vehicles differing elsewhere share a
    // wheel, and PaintWheel must not depend on anything more.
    return KeyMemo<17, 3>::Keys{"body|" + key, "wheel|" + d.style + "|" + Num(d.front.radius) + "|" + Col(d.bodyColor),
                                "icon|" + key};
  });
  // Returned as a copy, because the memo's reference lasts only until its next Get.
  return keys[static_cast<size_t>(picture)];
}

// A stage's key: its name and its theme's colours.
std::string StageKeyOf(const StageDef& stage) {
  static KeyMemo<15, 1> memo;
  const StageTheme& t = stage.theme;
  // Five colours of three floats each: `at` runs 0, 3, 6, 9, 12 and fills all 15 slots.
  KeyMemo<15, 1>::Numbers n{};
  int at = 0;
  for (engine::Color c : {t.skyTop, t.skyBottom, t.ground, t.surface, t.hills}) {
    PutColor(&n[static_cast<size_t>(at)], c);
    at += 3;
  }
  return memo.Get(stage.name, n, [&] { return KeyMemo<15, 1>::Keys{StageKey(stage)}; })[0];
}

// Sizes the painters can hold: a broken definition still gets a picture.
VehicleDef Sane(const VehicleDef& def) {
  VehicleDef d = def;
  auto fix = [](float& v, float lo, float hi, float fallback) {
    // An infinity or NaN takes the fallback, not the nearest limit, and clamp alone would let a
    // NaN through. A chassis length of 20 becomes 12, but an infinite one becomes 3.4.
    v = std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
  };
  fix(d.chassisLength, 0.5f, 12, 3.4f);
  fix(d.chassisHeight, 0.1f, 3, 0.45f);
  // Has to follow the chassis length, which is its upper limit. Once repaired that limit is at
  // least 0.5, so clamp gets a low bound below its high one. A 5 m cabin on a 3 m chassis becomes
  // 3 m.
  fix(d.cabinLength, 0.1f, d.chassisLength, 1.1f);
  fix(d.cabinHeight, 0.1f, 4, 0.9f);
  fix(d.bedWall, 0, 3, 0.35f);
  for (WheelDef* w : {&d.front, &d.back}) {
    fix(w->radius, 0.05f, 3, 0.45f);
    fix(w->x, -12, 12, 0);
    fix(w->y, -6, 6, -0.45f);
  }
  return d;
}

}  // namespace

std::shared_ptr<Sprite> VehicleBodySprite(const VehicleDef& def) {
  // The lambdas capture by reference, which works because Cached runs them before it returns and
  // keeps neither.
  return Cached(
      VehicleKeyOf(def, VehiclePicture::Body), [&] { return "vehicle_body_" + std::to_string(def.index); },
      [&] { return PaintVehicleBody(Sane(def)); });
}

std::shared_ptr<Sprite> WheelSprite(const VehicleDef& def) {
  return Cached(
      VehicleKeyOf(def, VehiclePicture::Wheel), [&] { return "vehicle_wheel_" + std::to_string(def.index); },
      [&] { return PaintWheel(Sane(def)); });
}

std::shared_ptr<Sprite> VehicleIconSprite(const VehicleDef& def) {
  return Cached(
      VehicleKeyOf(def, VehiclePicture::Icon), [&] { return "vehicle_icon_" + std::to_string(def.index); },
      [&] { return PaintVehicleIcon(Sane(def)); });
}

std::shared_ptr<Sprite> CrateSprite(float size) {
  // Checked ahead of the cache, so a bad size warns on every call. It is replaced, not clamped: 7
  // gives the 0.5 m crate and shares its key.
  if (!std::isfinite(size) || size < 0.05f || size > 5) {
    engine::Debug::LogWarning("CrateSprite: size " + Num(size) + " m is out of 0.05..5; using 0.5");
    size = 0.5f;
  }
  static KeyMemo<1, 1> memo;
  static const std::string kNoText;
  const std::string key = memo.Get(kNoText, {size}, [&] { return KeyMemo<1, 1>::Keys{"crate|" + Num(size)}; })[0];
  return Cached(
      key, [&] { return "crate_" + Num(size); }, [&] { return PaintCrate(size); });
}

std::shared_ptr<Sprite> CoinSprite(int value) {
  if (std::find(kCoinValues.begin(), kCoinValues.end(), value) == kCoinValues.end()) {
    engine::Debug::LogWarning("CoinSprite: there is no coin of value " + std::to_string(value));
    return nullptr;
  }
  const std::string name = "coin_" + std::to_string(value);
  return Cached(name, name, [&] { return PaintCoin(value); });
}

std::shared_ptr<Sprite> GemSprite() {
  return Cached("gem", "gem", [] { return PaintGem(); });
}
std::shared_ptr<Sprite> FuelCanSprite() {
  return Cached("fuel_can", "fuel_can", [] { return PaintFuelCan(); });
}

std::shared_ptr<Sprite> PickupSprite(std::string_view tag) {
  if (tag == "Berlian") return GemSprite();
  if (tag == "Fuel") return FuelCanSprite();
  // Needs at least one character after "Koin"; the bare word falls through to the warning.
  if (tag.size() > 4 && tag.substr(0, 4) == "Koin") {
    int value = 0;
    const auto digits = tag.substr(4);
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole rest of the tag must be a number, so "Koin5x" fails because parsing stops before
    // the x, and a number too big for int fails through err. The value is checked here too, so
    // that an unknown coin gives one warning that names the tag.
    if (err == std::errc() && end == digits.data() + digits.size() &&
        std::find(kCoinValues.begin(), kCoinValues.end(), value) != kCoinValues.end())
      return CoinSprite(value);
  }
  engine::Debug::LogWarning("PickupSprite: no picture for the tag '" + std::string(tag) + "'");
  return nullptr;
}

std::shared_ptr<Sprite> FinishFlagSprite() {
  return Cached("finish_flag", "finish_flag", [] { return PaintFinishFlag(); });
}
std::shared_ptr<Sprite> FinishPostSprite() {
  return Cached("finish_post", "finish_post", [] { return PaintFinishPost(); });
}
std::shared_ptr<Sprite> FinishBannerSprite() {
  return Cached("finish_banner", "finish_banner", [] { return PaintFinishBanner(); });
}

std::shared_ptr<Sprite> IconSprite(UiIcon icon) {
  // A value outside the enum becomes the nearest icon, and both the key and the painter use the
  // clamped index.
  const int index = std::clamp(static_cast<int>(icon), 0, kUiIconCount - 1);
  const std::string name = "icon_" + std::to_string(index);
  return Cached(name, name, [&] { return PaintIcon(static_cast<UiIcon>(index)); });
}

std::shared_ptr<Sprite> PanelSprite() {
  return Cached("panel", "panel", [] { return PaintPanel(); });
}

std::shared_ptr<Sprite> ButtonSprite(ButtonLook look) {
  const std::string name = "button_" + std::to_string(static_cast<int>(look));
  return Cached(name, name, [&] { return PaintButton(look); });
}

std::shared_ptr<Sprite> GasPedalSprite() {
  return Cached("pedal_gas", "pedal_gas", [] { return PaintGasPedal(); });
}
std::shared_ptr<Sprite> BrakePedalSprite() {
  return Cached("pedal_brake", "pedal_brake", [] { return PaintBrakePedal(); });
}

std::shared_ptr<Sprite> GaugeFaceSprite(GaugeKind kind) {
  const std::string name = kind == GaugeKind::Rpm ? "gauge_rpm" : "gauge_speed";
  return Cached(name, name, [&] { return PaintGaugeFace(kind); });
}

std::shared_ptr<Sprite> GaugeNeedleSprite() {
  return Cached("gauge_needle", "gauge_needle", [] { return PaintGaugeNeedle(); });
}
std::shared_ptr<Sprite> FuelGaugeFrameSprite() {
  return Cached("fuel_frame", "fuel_frame", [] { return PaintFuelGaugeFrame(); });
}
std::shared_ptr<Sprite> BarFillSprite() {
  return Cached("bar_fill", "bar_fill", [] { return PaintBarFill(); });
}
std::shared_ptr<Sprite> BarTrackSprite() {
  return Cached("bar_track", "bar_track", [] { return PaintBarTrack(); });
}
std::shared_ptr<Sprite> ProgressFillSprite() {
  return Cached("progress_fill", "progress_fill", [] { return PaintProgressFill(); });
}
std::shared_ptr<Sprite> SpinnerSprite() {
  return Cached("spinner", "spinner", [] { return PaintSpinner(); });
}

SurfaceStyle SurfaceStyleOf(const StageDef& stage) {
  std::string name = stage.name;
  // The cast matters: tolower is undefined for negative values, which a plain char can hold for
  // non-ASCII letters.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
  // Words in the name win over colours, and sand is tried before snow, so "Snowy Canyon" is Sand.
  // A word counts anywhere in the name, as in "Duneside".
  if (has("desert") || has("sand") || has("dune") || has("canyon")) return SurfaceStyle::Sand;
  if (has("snow") || has("ice") || has("winter") || has("frost") || has("arctic")) return SurfaceStyle::Snow;
  const engine::Color s = stage.theme.surface;
  // With no telling word, a very bright surface is snow. This precedes the sand test, so a bright
  // cream does not turn into sand.
  if (ArtLuma(s) > 0.85f) return SurfaceStyle::Snow;
  // Sand means red over green over blue with a clear gap: (0.8, 0.6, 0.4) has a gap of 0.4 and
  // passes, while (0.5, 0.45, 0.4) has 0.1 and stays grass.
  if (s.r > s.g && s.g > s.b && s.r - s.b > 0.25f) return SurfaceStyle::Sand;
  return SurfaceStyle::Grass;
}

std::shared_ptr<Sprite> StageIconSprite(const StageDef& stage) {
  return Cached(
      "stage_icon|" + StageKeyOf(stage), [&] { return "stage_icon_" + std::to_string(stage.index); },
      [&] { return PaintStageIcon(stage); });
}

std::shared_ptr<Sprite> SkySprite(const StageDef& stage) {
  return Cached(
      "sky|" + StageKeyOf(stage), [&] { return "sky_" + std::to_string(stage.index); },
      [&] { return PaintSky(stage); });
}

std::shared_ptr<Sprite> CloudSprite(int variant) {
  // Wraps any integer into range. In C++ the remainder of a negative number is not positive, hence
  // the added count and second remainder: with 3 variants, -1 gives -1, then 2, the last cloud.
  variant = ((variant % kCloudVariants) + kCloudVariants) % kCloudVariants;
  const std::string name = "cloud_" + std::to_string(variant);
  return Cached(name, name, [&] { return PaintCloud(variant); });
}

std::shared_ptr<Sprite> HillsSprite(const StageDef& stage, int layer) {
  // Clamped before the key is made, so layer 5 finds layer 1's picture and does not store a
  // duplicate.
  layer = std::clamp(layer, 0, 1);
  return Cached(
      "hills" + std::to_string(layer) + "|" + StageKeyOf(stage),
      [&] { return "hills_" + std::to_string(stage.index) + "_" + std::to_string(layer); },
      [&] { return PaintHills(stage, layer); });
}

std::shared_ptr<Texture2D> SurfaceTexture(const StageDef& stage) {
  auto& textures = Cache().textures;
  const std::string key = "surface|" + StageKeyOf(stage);
  auto it = textures.find(key);
  if (it != textures.end()) return it->second;
  std::shared_ptr<Texture2D> tex;
  if (auto stored = LoadPicture(key)) tex = stored->texture;
  if (!tex) {
    tex = PaintSurface(stage).ToTexture();
    // Only the texture is used when this is read back. The pixels per unit are still 1, because
    // PictureFrom turns down a value that is not above zero.
    if (ArtDiskCache::enabled()) ArtDiskCache::Store("picture", key, PicturePayload({tex, {}, 1, {}}));
  }
  textures.emplace(key, tex);
  return tex;
}

std::vector<std::shared_ptr<Sprite>> AllGameArt(const GameContent& content) {
  std::vector<std::shared_ptr<Sprite>> all;
  std::vector<float> crateSizes;
  for (const VehicleDef& v : content.vehicles) {
    all.push_back(VehicleBodySprite(v));
    all.push_back(WheelSprite(v));
    all.push_back(VehicleIconSprite(v));
    // Vehicles often carry the same box size, so each distinct one is asked for once. A linear
    // search suits such a short list.
    if (std::find(crateSizes.begin(), crateSizes.end(), v.boxSize) == crateSizes.end()) crateSizes.push_back(v.boxSize);
  }
  for (float size : crateSizes) all.push_back(CrateSprite(size));
  for (int value : kCoinValues) all.push_back(CoinSprite(value));
  for (const auto& s : {GemSprite(), FuelCanSprite(), FinishFlagSprite(), FinishPostSprite(), FinishBannerSprite()})
    all.push_back(s);
  for (int i = 0; i < kUiIconCount; ++i) all.push_back(IconSprite(static_cast<UiIcon>(i)));
  all.push_back(PanelSprite());
  for (ButtonLook look : {ButtonLook::Green, ButtonLook::Blue, ButtonLook::Orange, ButtonLook::Red, ButtonLook::Grey})
    all.push_back(ButtonSprite(look));
  for (const auto& s : {GasPedalSprite(), BrakePedalSprite(), GaugeFaceSprite(GaugeKind::Speed),
                        GaugeFaceSprite(GaugeKind::Rpm), GaugeNeedleSprite(), FuelGaugeFrameSprite(), BarFillSprite(),
                        BarTrackSprite(), ProgressFillSprite(), SpinnerSprite()})
    all.push_back(s);
  for (const StageDef& stage : content.stages) {
    all.push_back(StageIconSprite(stage));
    all.push_back(SkySprite(stage));
    all.push_back(HillsSprite(stage, 0));
    all.push_back(HillsSprite(stage, 1));
    // The texture is shared through the cache, but this sprite is new on every call and
    // GameArtInMemory does not count it.
    auto surface = Sprite::Create(SurfaceTexture(stage), {0.5f, 0.5f}, kWorldArtPixelsPerMetre * 2);
    surface->SetName("surface_" + std::to_string(stage.index));
    all.push_back(surface);
  }
  for (int i = 0; i < kCloudVariants; ++i) all.push_back(CloudSprite(i));
  return all;
}

// Sprites already handed out live on through their shared pointers, but the next request makes a
// new object, so pointers from before and after differ. The key memos stay, as their keys depend
// on nothing but the definitions.
void ClearGameArtCache() {
  Cache().sprites.clear();
  Cache().textures.clear();
}

size_t GameArtInMemory() { return Cache().sprites.size() + Cache().textures.size(); }
