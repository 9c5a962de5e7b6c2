// The hidden way into the diagnostics screen: five quick taps on an object.
#include "game/scenes/diagnostics_scene.h"
#include "platform/ui/pointer_handler.h"

namespace {

class DiagnosticsDoor : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr int kTaps = 5;
  static constexpr double kGap = 1.5;  // seconds allowed between two taps

  void OnPointerClick(const engine::PointerEventData& /*e*/) override {
    const double now = engine::Time::unscaledTime();
    taps_ = (taps_ > 0 && now - last_ <= kGap) ? taps_ + 1 : 1;
    last_ = now;
    if (taps_ < kTaps) return;
    taps_ = 0;
    engine::SceneManager::LoadScene(kDiagnosticsScene);
  }

 private:
  int taps_ = 0;
  double last_ = 0;
};

}  // namespace

void AddDiagnosticsDoor(engine::GameObject& target) { target.AddComponent<DiagnosticsDoor>(); }
