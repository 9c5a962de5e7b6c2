#pragma once
// A menu-like scene for the offer and promotion panels: a timer manager, the
// ad settings (held asleep, so their own loading never runs here; the tests
// raise the end of loading themselves).
#include <functional>
#include <string>

#include "framework/ads/config/ads_settings.h"
#include "framework/time/time_manager.h"
#include "platform/net/web_request.h"
#include "tests/support/fake_clock.h"
#include "tests/support/headless.h"
#include "tests/support/local_http.h"

namespace test {

class PromoScene : public Headless {
 protected:
  void TearDown() override {
    engine::WebRequest::ShutdownNetwork();
    Headless::TearDown();
  }

  // Builds the scene: `extra` adds the objects under test.
  void Build(const std::function<void()>& extra, int index = 0) {
    StartScene(
        [&] {
          engine::GameObject::Create("TimeManager")->AddComponent<CorvaneGames::TimeManager::TimeManager>();
          auto* holder = engine::GameObject::Create("Ads Settings");
          holder->SetActive(false);
          settings = holder->AddComponent<AdsSettings>();
          settings->jsonFileURL = configUrl;
          extra();
        },
        index);
    AdsSettings::instance = settings;
  }

  // Network answers arrive on their own clock, not the frame's.
  static bool UntilAnswered(const std::function<bool()>& done, double wallSeconds = 5) {
    return PumpUntil(done, wallSeconds);
  }

  static CorvaneGames::TimeManager::TimeManager& Timer() { return *CorvaneGames::TimeManager::TimeManager::instance; }

  FakeClock clock;
  std::string configUrl;
  AdsSettings* settings = nullptr;
};

}  // namespace test
