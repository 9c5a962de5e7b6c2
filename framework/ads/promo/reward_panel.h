#pragma once
// The rewarded-ad offer: an offer button opens a panel with a message and a
// watch button; an ad watched to the end raises OnEarnedReward, which the menu
// wallet pays. Each attempt first checks the connection by downloading the
// configuration again, and after a reward the offer can rest for a while on a
// named countdown. The menu wallet listens through the class-wide instance,
// which the panel registers at its creation.
#include <string>

#include "framework/ads/config/server_units.h"
#include "platform/core/all.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

struct Units;

class RewardPanel : public engine::Component {
 public:
  using Earned = engine::Event<>;

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> textPanel;
  engine::Ref<engine::Button> buttonShowPanel;
  engine::Ref<engine::Button> buttonWatch;
  engine::Ref<engine::Text> textButton;
  engine::Ref<engine::Button> buttonX;
  std::string textMessage;
  bool useTime = false;
  std::string nameTime;
  float time = 0;  // minutes
  engine::Actions eventOff;
  engine::Actions evenOn;
  ServerUnits units;
  bool CekReward = false;           // an attempt started here is in progress
  bool CekEarned = false;           // the next earned report pays
  bool OnLoadedReward = false;      // the manager reported a loaded ad
  bool cekInitialize = false;       // the load after the first initialisation was asked for
  bool OnFailedShowReward = false;  // show as soon as an ad has loaded
  Earned OnEarnedReward;
  // Seconds to wait for the networks after a good connection check; with no
  // report by then the attempt counts as a failed load, so the panel never
  // hangs on "Loading Ads..." with both buttons dead; an ad that loads after
  // that is kept for the next press, not shown unasked.
  float loadTimeout = 15;

  static inline engine::Ref<RewardPanel> instance;
  static inline engine::RunValue<bool> endLoading{false};

  void Load();
  void LoadOnEnLoading();
  void TimeReward();
  void DestroyDelegate();
  void ShowPanelReward();
  void RewardCondition(std::string_view PanelText, std::string_view ButtonText, bool interactable);
  void OnButtonWatch();
  void LoadReward();
  void ShowReward();
  void OnInitialize();
  void OnLoaded();
  void OnFailedShow();
  void OnFailedLoad();
  void OnClosed();
  void OnEarned();
  engine::Routine CheckInternet();
  void LoadDataJson(const Units& adUnits);

 protected:
  void Awake() override { instance = this; }
  void Start() override;
  void OnDestroy() override;

 private:
  // The six handlers of the ad manager's record.
  void RemoveCallBacks();
  engine::Routine LoadTimeout();
  void StopLoadTimeout();

  bool buttonsBound_ = false;
  engine::RoutineHandle check_;
  engine::RoutineHandle timeout_;
};
