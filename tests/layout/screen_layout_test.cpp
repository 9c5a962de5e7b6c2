// Every screen of the game, laid out at the reference size and in a wide
// window, with the longest balances and prices the wallet can show: no text is
// wider than the widget it sits in, no two texts overlap, and nothing lies
// outside the canvas. Text is measured with the font the game draws with.
//
// With CRATE_SCREENSHOT_DIR set, each screen is also written there as a PNG.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/content/content.h"
#include "game/driving/box_value.h"
#include "game/driving/score.h"
#include "game/level/finish.h"
#include "game/level/panel_finish.h"
#include "game/menu/purchase_feedback.h"
#include "game/menu/score_menu.h"
#include "game/scenes/game_scenes.h"
#include "platform/data/image_codec.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/backend/font_locator.h"
#include "platform/system/backend/host.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/standard_hooks.h"
#include "platform/ui/text.h"
#include "tests/support/headless.h"
#include "tests/support/temp_dir.h"

using engine::GameObject;
using engine::Prefs;
using engine::Rect;

namespace {

// Opens each screen in a headless window with very long balances and prices, then walks its canvas
// in draw order and checks where every visible image and text lies. A global environment first
// points the game at a copy of the assets with widened prices, and Fonts measures the texts. Each
// test brings up a screen with Start and Click and hands it to Check, which lets it settle, saves
// a picture on request and reports overlaps and overruns. The environment must be in place before
// content is first read.
constexpr int kLongBalance = 9999999;  // the widest a 7-digit wallet gets
constexpr float kInset = 6;            // canvas units a text keeps from the edges of what holds it

// The game's content with every price made as long as a price gets, so the
// price labels are laid out at their widest. Set before anything reads content.
class LongPrices : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::filesystem::path from = AssetDir();
    // Works on a copy, so the real assets stay as they are and the changed folder goes with dir.
    std::filesystem::copy(from, dir.path() / "assets", std::filesystem::copy_options::recursive);
    const auto file = dir.path() / "assets" / "game.json";
    std::ifstream in(file);
    nlohmann::json doc = nlohmann::json::parse(in);
    auto widen = [](nlohmann::json& item) {
      for (const char* key : {"priceCoins", "priceBerlian"})
        if (item.contains(key) && item[key].get<int>() > 0) item[key] = 9999999;
    };
    for (const char* list : {"vehicles", "stages", "garage", "shop"})
      for (auto& item : doc[list]) widen(item);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // variable below points to it.
    std::ofstream(file) << doc.dump(1);
    setenv("CRATE_ASSET_DIR", (dir.path() / "assets").c_str(), 1);
  }
  test::TempDir dir;
};
// Registered during static initialisation, and GoogleTest owns and deletes it. It is set up only
// after the test parameters are generated, so those parameters must not read the content; here
// they are plain window sizes.
const auto* const kLongPrices = ::testing::AddGlobalTestEnvironment(new LongPrices);

// Owns the font library and the fonts opened so far. They must be closed before TTF_Quit, which is
// why the destructor does both in that order.
struct Fonts {
  Fonts() {
    TTF_Init();
    files = engine::LocateDejaVuSans();
  }
  ~Fonts() {
    for (auto& [key, font] : open) TTF_CloseFont(font);
    TTF_Quit();
  }
  // Width and height in canvas units (the canvas is 1:1 with the reference size).
  bool Measure(const engine::Text& text, float& w, float& h) {
    if (!files) return false;
    // Packs size and weight into one number: size 24 gives 48 when regular and 49 when bold, so no
    // two combinations share a font.
    const int key = text.fontSize() * 2 + (text.bold() ? 1 : 0);
    TTF_Font*& font = open[key];
    if (!font) {
      const bool ownBold = text.bold() && !files->bold.empty();
      font = TTF_OpenFont((ownBold ? files->bold : files->regular).c_str(), text.fontSize());
      if (!font) return false;
      // Without a bold file the regular one is thickened by the library, so that bold text is
      // still measured wider than plain.
      if (text.bold() && !ownBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    int iw = 0, ih = 0;
    if (TTF_SizeUTF8(font, text.text().c_str(), &iw, &ih) != 0) return false;
    w = static_cast<float>(iw);
    // The letters, not the line: capitals and digits fill about 3/4 of the size.
    h = static_cast<float>(text.fontSize()) * 0.75f;
    return true;
  }
  std::optional<engine::FontFiles> files;
  std::map<int, TTF_Font*> open;
};

// Built on first use and shared by all tests, so each font is opened once.
Fonts& TheFonts() {
  static Fonts fonts;
  return fonts;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: 0 to 10 and
// 10 to 20 are fine.
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string Describe(const Rect& r) {
  std::ostringstream os;
  os << "[" << r.xMin() << "," << r.yMin() << " .. " << r.xMax() << "," << r.yMax() << "]";
  return os.str();
}

std::string PathOf(const GameObject& go) {
  std::string path = go.name();
  for (engine::Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

// Almost transparent graphics are treated as absent, so hidden or faded-out ones cause no reports.
bool Shown(const engine::Graphic& g) { return g.isActiveAndEnabled() && g.color().a > 0.01f; }

class Screens : public test::Headless, public ::testing::WithParamInterface<engine::Vector2> {
 protected:
  void SetUp() override {
    Headless::SetUp();
    engine::InstallStandardHooks();
    RegisterGameScenes();
    engine::HostOptions options;
    options.headless = true;
    options.audio = false;
    options.drawHeadlessFrames = false;  // drawn only for what is looked at
    options.width = static_cast<int>(GetParam().x);
    options.height = static_cast<int>(GetParam().y);
    std::string error;
    ASSERT_TRUE(host.Open(options, &error)) << error;
    // Without the font no width can be trusted, so the test is skipped rather than failed.
    // TearDown still runs and closes the host.
    if (!TheFonts().files) GTEST_SKIP() << "no DejaVu Sans on this machine";
    Prefs::SetInt("COINS", kLongBalance);
    Prefs::SetInt("BERLIAN", kLongBalance);
    Prefs::SetInt("Star Game", 3);  // the play button reads CONTINUE, its longest caption
  }
  void TearDown() override {
    host.Close();
    Headless::TearDown();
  }

  static void Start(int scene) {
    BeginRun();
    engine::Engine::Start(scene);
    Frames(3);
  }
  // Goes through the input queue at the widget's place on the screen, so a button that is covered
  // or misplaced is tested as a player would meet it. Returns false if the widget does not exist.
  bool Click(const std::string& name) {
    auto* go = GameObject::Find(name);
    auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return false;
    const engine::Vector2 at = rt->ScreenPoint();
    engine::Input::QueuePointerDown(7, at.x, at.y);
    engine::Input::QueuePointerUp(7, at.x, at.y);
    Frames(3);
    return true;
  }

  // Walks the canvas and reports every fault of the screen.
  void Check(const std::string& screen) {
    Frames(40);  // animations settle
    // Saved before the checks, so a screen that fails them still leaves its picture.
    Save(screen);
    const engine::Canvas* canvas = nullptr;
    for (const engine::Canvas* c : engine::Canvas::all())
      if (c->isActiveAndEnabled() && c->isRootCanvas()) canvas = c;
    ASSERT_NE(canvas, nullptr);
    const engine::Vector2 size = canvas->referenceResolution;
    // Reaches half a unit beyond the canvas on every side to absorb rounding.
    const Rect whole{-0.5f, -0.5f, size.x + 1, size.y + 1};
    struct Ink {
      std::string path;
      Rect box;
    };
    std::vector<Ink> inks;
    // Only direct children of the canvas are collected. Nested pieces lie on their parents by
    // design and would be reported for it.
    std::vector<Ink> panels;  // the pieces laid straight on the canvas
    auto fullScreen = [&](const Rect& r) { return r.width >= size.x - 1 && r.height >= size.y - 1; };
    // Draw order matters: whatever comes later is painted on top, which is what lets a cover
    // discard everything gathered before it.
    canvas->ForEachInDrawOrder([&](GameObject& go, const engine::RectFrame& frame) {
      auto* rt = go.GetComponent<engine::RectTransform>();
      if (!rt) return;
      const Rect bounds = frame.Bounds();
      if (auto* image = go.GetComponent<engine::Image>(); image && Shown(*image)) {
        const bool inside = bounds.xMin() >= whole.xMin() && bounds.xMax() <= whole.xMax() &&
                            bounds.yMin() >= whole.yMin() && bounds.yMax() <= whole.yMax();
        EXPECT_TRUE(inside) << screen << ": " << PathOf(go) << " " << Describe(bounds) << " is outside the canvas";
        // A full-screen image with more than half opacity counts as a cover. A dialog over a
        // dimmed menu is therefore not compared with the menu's texts.
        if (fullScreen(bounds) && image->color().a > 0.5f) {
          inks.clear();  // a cover: what lies under it is out of sight
          panels.clear();
        } else if (go.transform().parent() == &canvas->transform()) {
          for (const Ink& other : panels)
            EXPECT_FALSE(Overlap(bounds, other.box)) << screen << ": " << PathOf(go) << " " << Describe(bounds)
                                                     << " runs under " << other.path << " " << Describe(other.box);
          // Added after the comparison, so a panel does not meet itself.
          panels.push_back({PathOf(go), bounds});
        }
      }
      auto* text = go.GetComponent<engine::Text>();
      if (!text || !Shown(*text) || text->text().empty()) return;
      float w = 0, h = 0;
      ASSERT_TRUE(TheFonts().Measure(*text, w, h));
      // The nine alignments are numbered row by row from the top left, so 5 gives column 2 and row
      // 1: right-aligned at middle height.
      const int col = static_cast<int>(text->alignment()) % 3, row = static_cast<int>(text->alignment()) / 3;
      const float x = col == 0 ? bounds.xMin() : col == 1 ? bounds.center().x - w / 2 : bounds.xMax() - w;
      // Y grows upwards, so a top-aligned text hangs down from yMax. At size 40 the letters are 30
      // high and start 36 below the top edge, which leaves 6 units above them.
      const float y = row == 0   ? bounds.yMax() - h * 1.2f
                      : row == 1 ? bounds.center().y - h / 2
                                 : bounds.yMin() + h * 0.2f;
      const Rect ink{x, y, w, h};
      EXPECT_LE(w, bounds.width + 0.5f) << screen << ": \"" << text->text() << "\" (" << PathOf(go) << ") is " << w
                                        << " wide in a label of " << bounds.width;
      EXPECT_TRUE(ink.xMin() >= 0 && ink.xMax() <= size.x && ink.yMin() >= 0 && ink.yMax() <= size.y)
          << screen << ": \"" << text->text() << "\" " << Describe(ink) << " is outside the canvas";
      // Whatever panel, card or button it sits on keeps it off its edges.
      for (engine::Transform* t = go.transform().parent(); t; t = t->parent()) {
        auto* holder = t->gameObject().GetComponent<engine::Image>();
        auto* holderRt = t->gameObject().GetComponent<engine::RectTransform>();
        // Looks for the nearest ancestor that visibly draws a sprite; images without one, and
        // hidden ones, do not count as something the text sits on.
        if (!holder || !holderRt || !Shown(*holder) || holder->sprite() == nullptr) continue;
        const Rect r = holderRt->canvasRect();
        if (r.width >= size.x - 1 && r.height >= size.y - 1) continue;  // a full-screen cover
        // With an inset of 6, a holder from 100 to 300 allows the text from 106 to 294. Only the
        // sides are checked.
        EXPECT_TRUE(ink.xMin() >= r.xMin() + kInset && ink.xMax() <= r.xMax() - kInset)
            << screen << ": \"" << text->text() << "\" " << Describe(ink) << " touches the sides of "
            << PathOf(t->gameObject()) << " " << Describe(r);
        // Only the nearest holder counts; the ones further out are not checked.
        break;
      }
      // Nor does it run into the icons beside it.
      if (engine::Transform* parent = go.transform().parent()) {
        for (int i = 0; i < parent->childCount(); ++i) {
          GameObject& sibling = parent->GetChild(i)->gameObject();
          auto* icon = sibling.GetComponent<engine::Image>();
          auto* iconRt = sibling.GetComponent<engine::RectTransform>();
          if (&sibling == &go || !icon || !iconRt || !Shown(*icon) || !sibling.activeInHierarchy()) continue;
          const Rect r = iconRt->canvasRect();
          // A sibling that spans the whole width of the text is taken for its background, not for
          // an icon beside it.
          if (fullScreen(r) || (r.xMin() <= ink.xMin() && r.xMax() >= ink.xMax())) continue;  // a backdrop
          EXPECT_FALSE(Overlap(ink, r)) << screen << ": \"" << text->text() << "\" " << Describe(ink) << " runs into "
                                        << PathOf(sibling) << " " << Describe(r);
        }
      }
      for (const Ink& other : inks)
        EXPECT_FALSE(Overlap(ink, other.box))
            << screen << ": \"" << text->text() << "\" (" << PathOf(go) << ") " << Describe(ink) << " overlaps "
            << other.path << " " << Describe(other.box);
      // Joins the list only now, so each pair of texts is compared once and none with itself.
      inks.push_back({PathOf(go) + " \"" + text->text() + "\"", ink});
    });
  }

  void Save(const std::string& screen) {
    const char* dir = std::getenv("CRATE_SCREENSHOT_DIR");
    // The short variants differ from the tab's own picture only in their button texts, so they are
    // checked but not saved.
    if (!dir || !*dir || screen.find("-short") != std::string::npos) return;
    // The reference size keeps the plain name, such as menu.png; the other window adds its size,
    // as in menu-1280x500.png.
    const bool reference = GetParam().x == 1280 && GetParam().y == 720;
    const std::string name = reference ? screen
                                       : screen + "-" + std::to_string(static_cast<int>(GetParam().x)) + "x" +
                                             std::to_string(static_cast<int>(GetParam().y));
    std::string error;
    EXPECT_TRUE(host.SaveScreenshot(std::filesystem::path(dir) / (name + ".png"), &error)) << error;
  }

  engine::Host host;
};

TEST_P(Screens, Menu) {
  Start(0);
  Check("menu");
}

TEST_P(Screens, MenuTabs) {
  Start(0);
  for (const char* tab : {"GARAGE", "VEHICLES", "STAGES", "SHOP"}) {
    ASSERT_TRUE(Click(std::string("Tab ") + tab)) << tab;
    std::string name = tab;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Check(name);
    // And with every buy button saying the wallet falls short, the longer way.
    for (GameObject* root : {GameObject::Find("Garage Tab"), GameObject::Find("Vehicles Tab"),
                             GameObject::Find("Stages Tab"), GameObject::Find("Shop Tab")})
      if (root)
        for (auto* feedback : root->GetComponentsInChildren<PurchaseFeedback>()) {
          // A card without a lock, or with its lock showing, still offers something to buy and
          // gets the longer text.
          engine::Transform* lock = feedback->transform().Find("Lock");
          if (!lock || lock->gameObject().activeSelf()) feedback->ShowShort(true);  // owned cards sell nothing
        }
    Check(name + "-short");
  }
}

TEST_P(Screens, Settings) {
  Start(0);
  ASSERT_TRUE(Click("Settings Button"));
  Check("settings");
}

TEST_P(Screens, QuitQuestion) {
  Start(0);
  engine::Input::QueueKeyDown(engine::Key::Escape);
  // One frame passes between press and release, so the game sees the key go down.
  Frames(1);
  engine::Input::QueueKeyUp(engine::Key::Escape);
  ASSERT_NE(GameObject::Find("Quit Dialog"), nullptr);
  Check("quit");
}

TEST_P(Screens, Level) {
  Start(1);
  Check("level");
  // The sky reaches the window's sides, however wide the window.
  const auto file = std::filesystem::temp_directory_path() / ("crate-layout-" + std::to_string(getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(host.SaveScreenshot(file, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Removed as soon as it is read, so a failing check below leaves no file behind.
  std::filesystem::remove(file);
  const auto img = engine::DecodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(img);
  auto at = [&](int x, int y) {
    // Four bytes a pixel, row after row: in a 1280 wide picture, x 640 and y 240 start at byte
    // 1231360. The alpha byte is left out.
    const uint8_t* p = &img->pixels[static_cast<size_t>((y * img->width + x) * 4)];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const int y = img->height / 3;
  const auto middle = at(img->width / 2, y);
  // Two pixels in from either side, where a sky that is too narrow would show a different colour.
  for (int x : {2, img->width - 3}) {
    const auto side = at(x, y);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(side[static_cast<size_t>(c)], middle[static_cast<size_t>(c)], 24)
          << "the sky at x " << x << " is not the sky in the middle";
  }
}

TEST_P(Screens, Pause) {
  Start(1);
  ASSERT_TRUE(Click("Pause"));
  Check("pause");
}

TEST_P(Screens, Results) {
  Start(1);
  // The result values are set by hand instead of playing the level, and before the panel starts,
  // so that it works with the long numbers.
  Score::Coins = kLongBalance;
  Score::BerlianScore = 999;
  Finish::finish = true;
  BoxValue::box = 3;
  PanelFinish::StartFinishPanel();
  Frames(200);
  Check("results");
}

// The second size is wider in proportion than the reference, so the layout is also tested where
// the canvas has to adapt to the window.
INSTANTIATE_TEST_SUITE_P(Window, Screens, ::testing::Values(engine::Vector2{1280, 720}, engine::Vector2{1280, 500}),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
