#pragma once
// What the sandbox networks put on the screen: one full-screen view at a time
// (a test ad or the consent form) and a banner strip per network. Main thread
// only; the render backend draws Current() over everything else, and the
// window's pointer events reach the close control and the form's buttons
// instead of the game while a full-screen view covers it.
//
// A full-screen test ad shows its network and format and a close control; a
// rewarded one counts down kRewardCountdown seconds, and closing it earlier
// forfeits the reward. Headless, nobody can press anything, so the ad closes
// itself after its policy's watch time and the form answers as the policy
// says. Every time here is the run's unscaled time: the game stands still
// while an ad covers it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/adkits/sandbox_policy.h"

namespace engine::adkits {

struct FullScreenAd {
  KitNetwork network = KitNetwork::Admob;
  KitFormat format = KitFormat::Interstitial;
  FormatPolicy::Show outcome = FormatPolicy::Show::Complete;  // what a headless viewer does
  double watchSeconds = 2;
  std::function<void()> onShown;
  // Watched to the end (a rewarded ad's reward is due) or left early.
  std::function<void(bool completed)> onClosed;
};

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

class Presenter {
 public:
  static constexpr double kRewardCountdown = 5.0;
  static constexpr float kBannerHeightShare = 50.0f / 720.0f;

  // False (and nothing shown) while another full-screen view is up.
  static bool Show(FullScreenAd ad);
  static bool ShowConsentForm(std::function<void(bool agreed)> onAnswer);
  static bool covering();

  // Called with true when a full-screen view starts covering the game and
  // with false when it is gone.
  static uint64_t AddCoverListener(std::function<void(bool covering)> listener);
  static void RemoveCoverListener(uint64_t token);

  static void SetBanner(KitNetwork network, bool visible, bool top);
  static void RemoveBanner(KitNetwork network);

  // Headless closing and answering; Sandbox::Tick calls it every frame.
  static void Tick(double now);
  // A press at window pixel (x, y) of a window `width` x `height`; true when
  // a full-screen view took it.
  static bool Press(float x, float y, int width, int height);
  // The close control, as if pressed (a rewarded ad pays only after its countdown).
  static void PressClose();
  static void AnswerConsent(bool agreed);

  // The consent form on the keys or a controller. The focus is hidden until
  // the first key, which only shows it, on refuse: the answer that shares
  // nothing, so a stray press never agrees for the player. Then left and
  // right move it, and Press answers with it.
  enum class ConsentFocus { None, Agree, Refuse };
  static void MoveConsentFocus(bool towardsAgree);
  static void PressConsentFocus();

  struct Layout {
    PixelRect close, agree, refuse, panel;
  };
  static Layout LayoutFor(int width, int height);

  struct BannerStrip {
    KitNetwork network;
    bool top;
  };
  enum class Kind { None, Ad, Consent };
  struct View {
    std::vector<BannerStrip> banners;
    Kind kind = Kind::None;
    KitNetwork network = KitNetwork::Admob;
    KitFormat format = KitFormat::Interstitial;
    int countdown = 0;  // whole seconds left before a rewarded ad pays; 0 once it does
    ConsentFocus consentFocus = ConsentFocus::None;
  };
  static View Current();

  // Everything off the screen without calling anybody (a fresh run).
  static void Reset();
};

}  // namespace engine::adkits
