/*
 * Paints the presenter's current state over the frame: banner strips first, then either the
 * consent form or a full-screen test ad. Draw asks for the state and layout anew on every call and
 * keeps none of it. Text goes through DrawText to Text, which caches a texture per string and
 * size, and from there to Font, which finds and opens fonts on first need. Without a usable font
 * the shapes are still drawn, just without labels.
 */
#include "platform/render/backend/ad_overlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/adkits/presenter.h"

namespace engine {
namespace {

using adkits::KitFormat;
using adkits::KitNetwork;
using adkits::Presenter;

struct Rgb {
  Uint8 r, g, b;
};

// Tells the networks apart by colour, on the banner edge and the ad panel; grey covers a value
// outside the enum.
Rgb Accent(KitNetwork n) {
  switch (n) {
    case KitNetwork::Admob:
      return {66, 133, 244};
    case KitNetwork::Applovin:
      return {32, 170, 140};
    case KitNetwork::Unity:
      return {120, 120, 130};
  }
  return {128, 128, 128};
}

const char* NetworkTitle(KitNetwork n) {
  switch (n) {
    case KitNetwork::Admob:
      return "AdMob";
    case KitNetwork::Applovin:
      return "AppLovin MAX";
    case KitNetwork::Unity:
      return "Unity Ads";
  }
  return "";
}

// An alpha below 255 blends because Draw sets the blend mode before the first fill.
void Fill(SDL_Renderer* r, const adkits::PixelRect& rect, Rgb c, Uint8 a = 255) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, a);
  const SDL_FRect f{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(r, &f);
}

}  // namespace

// Fonts passed in count as the finished search, so the lookup on disk is skipped.
AdOverlay::AdOverlay(SDL_Renderer* renderer, std::optional<FontFiles> fonts)
    : renderer_(renderer), files_(std::move(fonts)), looked_(files_.has_value()) {}

// The order matters: fonts must be closed before the library shuts down, and TTF_Quit balances the
// one successful TTF_Init made here. SDL frees a renderer's textures with it, so the overlay has
// to go before its renderer.
AdOverlay::~AdOverlay() {
  Clear();
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (ttfUp_) TTF_Quit();
}

void AdOverlay::Clear() {
  for (auto& [key, label] : labels_) SDL_DestroyTexture(label.texture);
  labels_.clear();
}

// Returns null when no font can be had. The search runs once even if it finds nothing, while a
// failed library start or font opening is tried again at the next request.
TTF_Font* AdOverlay::Font(int pixelSize) {
  if (!looked_) {
    looked_ = true;
    files_ = LocateDejaVuSans();
  }
  if (!files_ || files_->regular.empty()) return nullptr;
  if (!ttfUp_) {
    if (TTF_Init() != 0) return nullptr;
    ttfUp_ = true;
  }
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(files_->bold.empty() ? files_->regular.c_str() : files_->bold.c_str(), pixelSize);
  if (font) fonts_[pixelSize] = font;
  return font;
}

// The result points into the cache and lasts until the next Clear, which a later call for a new
// text may cause, so use it at once.
const AdOverlay::Label* AdOverlay::Text(const std::string& text, int pixelSize) {
  const auto key = std::make_pair(text, pixelSize);
  if (auto it = labels_.find(key); it != labels_.end()) return &it->second;
  // The overlay shows a handful of texts; a countdown makes a few more.
  if (labels_.size() > 48) Clear();
  TTF_Font* font = Font(pixelSize);
  if (!font) return nullptr;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  Label label;
  label.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  // The size is copied now because the surface is freed next; the texture has its own pixels.
  label.w = surface->w;
  label.h = surface->h;
  SDL_FreeSurface(surface);
  // A failure is not cached, so the next frame tries again.
  if (!label.texture) return nullptr;
  return &labels_.emplace(key, label).first->second;
}

// Centres the text on (cx, cy). Rounding puts it on whole pixels and keeps it sharp: a label 101
// wide centred at 400 would start at 349.5 and is moved to 350.
void AdOverlay::DrawText(const std::string& text, int pixelSize, float cx, float cy) {
  const Label* label = Text(text, std::clamp(pixelSize, 8, 256));
  if (!label) return;
  const SDL_FRect dst{std::round(cx - static_cast<float>(label->w) / 2),
                      std::round(cy - static_cast<float>(label->h) / 2), static_cast<float>(label->w),
                      static_cast<float>(label->h)};
  SDL_RenderCopyF(renderer_, label->texture, nullptr, &dst);
}

void AdOverlay::Draw(int width, int height) {
  const Presenter::View view = Presenter::Current();
  // With nothing to show, the renderer's state is left untouched.
  if (view.banners.empty() && view.kind == Presenter::Kind::None) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  // Small windows still get a readable strip: at the minimum of 36 the text size is 15.
  const float stripH = std::max(36.0f, h * Presenter::kBannerHeightShare);
  const int bannerText = static_cast<int>(stripH * 0.42f);
  for (const auto& banner : view.banners) {
    const adkits::PixelRect strip{0, banner.top ? 0 : h - stripH, w, stripH};
    Fill(renderer_, strip, {24, 26, 32});
    // The accent line lies on the edge facing the game: for a strip 36 high at the top it covers y
    // 33 to 36, at the bottom the first 3 pixels of the strip.
    Fill(renderer_, {strip.x, banner.top ? strip.y + strip.h - 3 : strip.y, w, 3}, Accent(banner.network));
    DrawText(std::string("Test banner  -  ") + NetworkTitle(banner.network), bannerText, w / 2, strip.y + strip.h / 2);
  }

  if (view.kind == Presenter::Kind::None) return;
  const Presenter::Layout l = Presenter::LayoutFor(width, height);
  // Text follows the shorter side, so turning the screen keeps its size: 1280x720 and 720x1280
  // both give a 50 pixel consent title.
  const float unit = std::min(w, h);
  // Opaque, so it also hides the banners drawn above.
  Fill(renderer_, {0, 0, w, h}, {16, 18, 24});
  if (view.kind == Presenter::Kind::Consent) {
    Fill(renderer_, l.panel, {36, 40, 52});
    DrawText("Your privacy", static_cast<int>(unit * 0.07f), w / 2, l.panel.y + l.panel.h * 0.18f);
    DrawText("We and our partners use data on this device to show ads.", static_cast<int>(unit * 0.035f), w / 2,
             l.panel.y + l.panel.h * 0.4f);
    DrawText("Do you agree?", static_cast<int>(unit * 0.035f), w / 2, l.panel.y + l.panel.h * 0.52f);
    // The focus of a player on the keys or a controller: a light frame around the answer.
    const adkits::PixelRect* focused = view.consentFocus == Presenter::ConsentFocus::Agree    ? &l.agree
                                       : view.consentFocus == Presenter::ConsentFocus::Refuse ? &l.refuse
                                                                                              : nullptr;
    // A larger rectangle drawn before the buttons; the button then covers its middle and leaves
    // the ring. At a unit of 720 the ring is 5.76 wide, at 300 it is held at 3.
    if (focused) {
      const float ring = std::max(3.0f, unit * 0.008f);
      Fill(renderer_, {focused->x - ring, focused->y - ring, focused->w + 2 * ring, focused->h + 2 * ring},
           {240, 240, 245});
    }
    Fill(renderer_, l.agree, {46, 150, 80});
    Fill(renderer_, l.refuse, {150, 60, 60});
    DrawText("Agree", static_cast<int>(l.agree.h * 0.45f), l.agree.x + l.agree.w / 2, l.agree.y + l.agree.h / 2);
    DrawText("Refuse", static_cast<int>(l.refuse.h * 0.45f), l.refuse.x + l.refuse.w / 2, l.refuse.y + l.refuse.h / 2);
    return;
  }

  const Rgb accent = Accent(view.network);
  Fill(renderer_, l.panel, accent);
  const bool rewarded = view.format == KitFormat::Rewarded;
  DrawText("TEST AD", static_cast<int>(unit * 0.12f), w / 2, l.panel.y + l.panel.h * 0.3f);
  DrawText(std::string(NetworkTitle(view.network)) + "  -  " + (rewarded ? "Rewarded" : "Interstitial"),
           static_cast<int>(unit * 0.05f), w / 2, l.panel.y + l.panel.h * 0.58f);
  if (rewarded) {
    const std::string line =
        view.countdown > 0 ? "Reward in " + std::to_string(view.countdown) + " s" : "Reward earned: close to collect";
    DrawText(line, static_cast<int>(unit * 0.04f), w / 2, l.panel.y + l.panel.h * 0.8f);
  }
  // The close control; during a rewarded countdown it closes without the reward.
  const bool early = rewarded && view.countdown > 0;
  // The second fill is inset by 2 on each side, so this one remains visible as a thin frame.
  Fill(renderer_, l.close, early ? Rgb{70, 72, 80} : Rgb{230, 230, 235});
  Fill(renderer_, {l.close.x + 2, l.close.y + 2, l.close.w - 4, l.close.h - 4},
       early ? Rgb{40, 42, 50} : Rgb{30, 32, 40});
  DrawText("X", static_cast<int>(l.close.h * 0.6f), l.close.x + l.close.w / 2, l.close.y + l.close.h / 2);
}

}  // namespace engine
