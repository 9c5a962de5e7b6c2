/*
 * Builds a full-screen overlay once, keeps it across scenes and fills its labels with text derived
 * from an inspector model. The static calls go through Ensure, so the first of them creates the
 * object, whose Awake makes the model and then the widgets. Update listens for F9 and, while the
 * panel is open, redraws on a timer through Refresh, which pulls everything from the model anew.
 * The buttons work the other way: they change the model's single-source hold or ask it for a test
 * ad, and the result appears with a later Refresh.
 */
#include "game/scenes/ad_inspector.h"

#include <cstdio>

#include "framework/ads/config/server_units.h"
#include "game/scenes/menu_theme.h"
#include "game/scenes/ui_art.h"
#include "game/scenes/ui_kit.h"
#include "platform/data/number_format.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

using engine::Color;
using engine::TextAnchor;
using namespace ui;
using CorvaneGames::AdsManager::FormatName;

namespace inspector {

namespace {
// Rounds to one decimal, so 2.34 becomes "2.3 s"; snprintf cuts an overlong number to the buffer
// instead of overrunning it.
std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}
const char* YesNo(bool b) { return b ? "yes" : "no"; }
}  // namespace

// Gives two lines per format: the networks joined by ">" and, beneath them, the source of each
// step in the same order.
std::string OrderLine(Model& model, AdFormat format) {
  std::string line = std::string(FormatName(format)) + ":";
  // A hold is checked first because SetSingleSource writes the held network into all three stored
  // steps; listing them as usual would show one name three times with a misleading source.
  if (const std::string held = model.singleSource(format); !held.empty())
    return line + "  " + held + " only\n    for the next request (single source test)";
  const auto steps = model.OrderOf(format);
  std::string sources = "    from: ";
  for (size_t i = 0; i < steps.size(); ++i) {
    line += (i ? "  >  " : "  ") + steps[i].network;
    sources += (i ? " / " : "") + std::string(OrderSourceText(steps[i].source));
  }
  return line + "\n" + sources;
}

// Writes one line per adapter. The test mode at its end is a single setting of the model, so it
// reads the same on every line.
std::string AdaptersText(Model& model) {
  std::string text;
  const auto adapters = model.Adapters();
  if (adapters.empty()) return "no adapters (the mediation manager has not started)";
  for (const auto& a : adapters) {
    text += a.network + ":  exists " + YesNo(a.present) + ", initialised " + YesNo(a.initialized) + ", loaded:";
    std::string loaded;
    // "(shown)" hangs on the loaded banner: a banner marked shown but not loaded is left out.
    if (a.bannerLoaded) loaded += std::string(" banner") + (a.bannerShown ? " (shown)" : "");
    if (a.interstitialReady) loaded += " interstitial";
    if (a.rewardedReady) loaded += " rewarded";
    text += loaded.empty() ? " none" : loaded;
    text += ", test mode " + std::string(model.testMode() ? "on" : "off") + "\n";
  }
  return text;
}

// An empty text from the model is spelled out, so "none stored" and "nothing yet" can be told from
// a label that failed to fill.
std::string ConsentText(Model& model) {
  const std::string consent = model.consentText();
  std::string text = "purpose consents: " + (consent.empty() ? std::string("(none stored)") : consent) + "\n";
  for (const char* network : kNetworks) {
    const std::string told = model.ConsentToldTo(network);
    text += std::string(network) + " was told: " + (told.empty() ? std::string("nothing yet") : told) + "\n";
  }
  return text;
}

std::string GatesText(Model& model) {
  std::string text;
  // The seconds left appear only for a gate that is both used and closed; an unused gate reads
  // "not used" whatever its closed flag says.
  for (const Gate& g : model.Gates())
    text += g.name + " gate: " +
            (g.used ? (g.closed ? "closed, " + Seconds(g.secondsLeft) + " left" : "open") : std::string("not used")) +
            "\n";
  const auto timers = model.Timers();
  if (timers.empty()) text += "no named timers\n";
  for (const Timer& t : timers) text += "timer " + t.name + ": " + t.kind + ", " + Seconds(t.secondsLeft) + " left\n";
  return text;
}

std::string AttemptLine(const Attempt& a) {
  std::string line =
      Seconds(a.t) + "  " + a.format + "  " + (a.network.empty() ? "-" : a.network) + "  " + a.kind + ": " + a.outcome;
  // A negative latency means no answer has been timed yet. An "order" entry carries a latency of 0
  // that measures nothing, so it is kept off the line.
  if (a.latency >= 0 && a.kind != "order") line += "  (" + Seconds(a.latency) + ")";
  return line;
}

}  // namespace inspector

namespace {
constexpr double kRefreshSeconds = 0.25;
constexpr int kAttemptRows = 25;
}  // namespace

// The canvas is added before the inspector because Awake builds the widgets under this object's
// transform. Sorting order 1000 puts it above canvases with a lower order.
AdInspector* AdInspector::Ensure() {
  if (AdInspector* existing = instance.get()) return existing;
  auto* root = engine::GameObject::Create("Ad Inspector");
  root->AddComponent<engine::Canvas>()->SetSortingOrder(1000);
  engine::DontDestroyOnLoad(root);
  return root->AddComponent<AdInspector>();
}

void AdInspector::Toggle() {
  AdInspector* me = Ensure();
  Show(!me->visible());
}

// Refreshing on opening replaces texts left from the last time the panel was up; closing needs no
// redraw.
void AdInspector::Show(bool visible) {
  AdInspector* me = Ensure();
  if (auto* panel = me->panel_.get()) panel->SetActive(visible);
  if (visible) me->Refresh();
}

// False as well when the panel has not been built or is gone, so callers need no check of their
// own.
bool AdInspector::visible() const {
  auto* panel = panel_.get();
  return panel && panel->activeSelf();
}

void AdInspector::Awake() {
  // A second inspector removes its whole object and leaves before making a model, so there is one
  // subscriber to the ad events and one holder of the stored order.
  if (AdInspector* first = instance.get(); first && first != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  model_ = std::make_unique<inspector::Model>();
  // With this answer set, the model's OrderOf relies on it and no longer compares stored texts
  // with those seen at start.
  model_->downloadedThisRun = UnitsStoredThisRun;
  Build();
}

// The widgets hang under the cover, not directly under the root. Hiding the cover therefore hides
// them all while the root stays active and Update can still hear F9.
void AdInspector::Build() {
  auto* cover = Picture("Inspector Panel", &transform(), {}, nullptr, Color::Rgb(10, 14, 26, 248));
  cover->rectTransform()->Stretch();
  panel_ = &cover->gameObject();
  auto* root = &cover->transform();
  Label("Title", root, {kTopLeft, {24, -30}, {600, 44}, {0, 0.5f}}, "AD INSPECTOR", 32, menu::kGold,
        TextAnchor::MiddleLeft, true);
  Label("Hint", root, {kTopLeft, {320, -30}, {520, 30}, {0, 0.5f}}, "F9 opens and closes  |  all three networks", 18,
        menu::kDim, TextAnchor::MiddleLeft);
  auto* close = PushButton("Close Inspector", root, {kTopRight, {-20, -30}, {120, 44}, {1, 0.5f}}, UiArt::ButtonStop(),
                           menu::kInk, "CLOSE", 20);
  close->onClick.AddFor(this, [] { Show(false); });

  auto section = [root](const char* name, float x, float y, const char* heading) {
    Label(name, root, {kTopLeft, {x, y}, {600, 28}, {0, 0.5f}}, heading, 20, menu::kGold, TextAnchor::MiddleLeft, true);
  };
  section("Order Heading", 24, -78, "NETWORK ORDER IN FORCE");
  // Rows follow kFormats and lie 44 units apart: y is -112, -156 and -200. The index f ties a
  // row's label and buttons to its format, and Refresh uses the same index.
  for (size_t f = 0; f < inspector::kFormats.size(); ++f) {
    const float y = -112 - 44 * static_cast<float>(f);
    orderText_[f] = Label("Order " + std::to_string(f), root, {kTopLeft, {24, y}, {440, 42}, {0, 0.5f}}, "", 13,
                          menu::kInk, TextAnchor::MiddleLeft);
    auto* single = PushButton("Single Source " + std::to_string(f), root, {kTopLeft, {472, y}, {96, 36}, {0, 0.5f}},
                              UiArt::ButtonDim(), menu::kInk);
    // The caption is a label of its own, kept in singleText_, so that Refresh can rewrite it after
    // each change of the hold.
    singleText_[f] = Label("Caption", &single->transform(), {kCenter, {}, {96, 36}}, "single: off", 13, menu::kInk);
    single->onClick.AddFor(this, [this, f] { CycleSingleSource(f); });
    auto* test = PushButton("Test Ad " + std::to_string(f), root, {kTopLeft, {574, y}, {62, 36}, {0, 0.5f}},
                            UiArt::ButtonGo(), menu::kInk, "TEST", 14);
    test->onClick.AddFor(this, [this, f] { model_->RequestTestAd(inspector::kFormats[f]); });
  }
  section("Adapters Heading", 24, -258, "ADAPTERS");
  adaptersText_ =
      Label("Adapters", root, {kTopLeft, {24, -280}, {612, 70}, {0, 1}}, "", 14, menu::kInk, TextAnchor::UpperLeft);
  section("Consent Heading", 24, -372, "CONSENT");
  consentText_ =
      Label("Consent", root, {kTopLeft, {24, -394}, {612, 90}, {0, 1}}, "", 14, menu::kInk, TextAnchor::UpperLeft);
  section("Gates Heading", 24, -506, "GATES AND TIMERS");
  gatesText_ =
      Label("Gates", root, {kTopLeft, {24, -528}, {612, 170}, {0, 1}}, "", 14, menu::kInk, TextAnchor::UpperLeft);
  section("Attempts Heading", 660, -78, "LAST 50 ATTEMPTS, NEWEST FIRST");
  Label("Attempts Legend", root, {kTopLeft, {660, -100}, {600, 20}, {0, 0.5f}},
        "time  format  network  request: outcome  (latency)", 13, menu::kDim, TextAnchor::MiddleLeft);
  // Two columns, the second 300 units below the first (y -116 and -416); Refresh splits the
  // attempts between them.
  for (size_t c = 0; c < attemptsText_.size(); ++c)
    attemptsText_[c] = Label("Attempts " + std::to_string(c), root,
                             {kTopLeft, {660, -116 - 300 * static_cast<float>(c)}, {600, 296}, {0, 1}}, "", 12,
                             menu::kInk, TextAnchor::UpperLeft);
  // Hidden last, so the overlay starts closed until Show opens it.
  cover->gameObject().SetActive(false);
}

void AdInspector::CycleSingleSource(size_t f) {
  const auto format = inspector::kFormats[f];
  const std::string now = model_->singleSource(format);
  // off -> ADMOB -> APPLOVIN -> UNITY -> off
  std::string next = inspector::kNetworks[0];
  // Compares with the old value, not with next, so one click moves one step. "APPLOVIN" matches at
  // i = 1 and gives "UNITY"; "UNITY" is the last and gives "", which lifts the hold. With no hold
  // nothing matches and the first network stays chosen.
  for (size_t i = 0; i < inspector::kNetworks.size(); ++i)
    if (now == inspector::kNetworks[i]) next = i + 1 < inspector::kNetworks.size() ? inspector::kNetworks[i + 1] : "";
  model_->SetSingleSource(format, next);
  Refresh();
}

void AdInspector::Update() {
  if (engine::Input::GetKeyDown(engine::Key::F9)) Toggle();
  // Unscaled time keeps the overlay refreshing while the game's time scale is zero. After F9 opens
  // it, Show has just refreshed and moved nextRefresh_ on, so this check avoids a second redraw in
  // the same frame.
  if (!visible() || engine::Time::unscaledTime() < nextRefresh_) return;
  Refresh();
}

void AdInspector::Refresh() {
  // Set on every refresh, including those from buttons, so the next timed one comes a full quarter
  // second later.
  nextRefresh_ = engine::Time::unscaledTime() + kRefreshSeconds;
  for (size_t f = 0; f < inspector::kFormats.size(); ++f) {
    if (auto* t = orderText_[f].get()) t->SetText(inspector::OrderLine(*model_, inspector::kFormats[f]));
    const std::string single = model_->singleSource(inspector::kFormats[f]);
    if (auto* t = singleText_[f].get()) t->SetText(single.empty() ? "single: off" : single);
  }
  if (auto* t = adaptersText_.get()) t->SetText(inspector::AdaptersText(*model_));
  if (auto* t = consentText_.get()) t->SetText(inspector::ConsentText(*model_));
  if (auto* t = gatesText_.get()) t->SetText(inspector::GatesText(*model_));
  const auto& attempts = model_->attempts();
  std::array<std::string, 2> columns;
  // Newest first, down the left column and on into the right one.
  int row = 0;
  // Rows 0 to 24 go to the first column and 25 to 49 to the second. That holds the model's limit
  // of 50, so a change to kMaxAttempts needs a matching one here.
  for (auto it = attempts.rbegin(); it != attempts.rend(); ++it, ++row)
    columns[row < kAttemptRows ? 0 : 1] += inspector::AttemptLine(*it) + "\n";
  if (attempts.empty()) columns[0] = "no attempts yet";
  for (size_t c = 0; c < columns.size(); ++c)
    if (auto* t = attemptsText_[c].get()) t->SetText(columns[c]);
}
