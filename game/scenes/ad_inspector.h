#pragma once
// The ad inspector: an overlay over any screen, opened and closed with F9,
// from the diagnostics screen, or at start with --inspector. It shows the
// inspector model live (all three networks and the order between them) and
// lets the developer hold a format to one network and ask for a test ad
// without leaving the screen.
#include <array>
#include <memory>
#include <string>

#include "game/scenes/ad_inspector_model.h"
#include "platform/core/all.h"
#include "platform/ui/text.h"

class AdInspector : public engine::Component {
 public:
  static inline engine::Ref<AdInspector> instance;

  // The one overlay of the run, made (hidden) on first use; it lives across scenes.
  static AdInspector* Ensure();
  static void Toggle();
  static void Show(bool visible);
  bool visible() const;

  inspector::Model& model() { return *model_; }
  // The texts as drawn; refreshed a few times a second while open.
  void Refresh();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Build();
  void CycleSingleSource(size_t format);

  std::unique_ptr<inspector::Model> model_;
  engine::Ref<engine::GameObject> panel_;
  std::array<engine::Ref<engine::Text>, 3> orderText_;
  std::array<engine::Ref<engine::Text>, 3> singleText_;
  engine::Ref<engine::Text> adaptersText_;
  engine::Ref<engine::Text> consentText_;
  engine::Ref<engine::Text> gatesText_;
  std::array<engine::Ref<engine::Text>, 2> attemptsText_;
  double nextRefresh_ = 0;
};

namespace inspector {
// The texts of the overlay, from the model alone.
std::string OrderLine(Model& model, AdFormat format);
std::string AdaptersText(Model& model);
std::string ConsentText(Model& model);
std::string GatesText(Model& model);
std::string AttemptLine(const Attempt& a);
}  // namespace inspector
