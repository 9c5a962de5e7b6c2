#pragma once
// One campaign for another of our games, as the configuration describes it: a
// few seconds after loading the panel opens by itself, unless its cooldown
// runs, the player already followed the link more often than allowed for this
// campaign, a picture is missing, or another prompt is open. Install opens the
// link and counts the click; close starts the cooldown. The icon button
// appears once both pictures are at hand.
#include <string>
#include <vector>

#include "framework/ads/config/server_units.h"
#include "platform/core/all.h"
#include "platform/prefs/stored.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

class CrossPromote : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;
  int timeShow = 3;  // seconds from loading to the attempt to show
  engine::Ref<engine::RawImage> iconButton;
  engine::Ref<engine::GameObject> iconBUttonObjt;
  engine::Ref<engine::RawImage> icon;
  engine::Ref<engine::RawImage> banner;
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Text> textShort;
  engine::Ref<engine::Text> textMessage;
  std::string nameTime = "CrossPromoteTime";
  int timeWait = 30;  // minutes of cooldown
  int installAmount = 1;
  std::string LinkUrl;
  ServerUnits units;
  // The scene's other prompts. The panel never opens by itself over one of
  // them: that attempt is skipped, and the next visit tries again.
  std::vector<engine::Ref<engine::GameObject>> otherPrompts;

  static inline engine::Ref<CrossPromote> instance;
  static inline engine::RunValue<bool> endLoading{false};

  // Install clicks made for the current campaign version, and that version.
  static engine::StoredInt installClick() { return engine::StoredInt("install", 0); }
  static engine::StoredInt Version() { return engine::StoredInt("version CrossPromote", 0); }

  void OnEndLoad();
  void Load();
  void VersionCheck();
  void StartShow();
  void Show();
  void InstallButton();
  void Xbutton();
  void GetTexImage();
  engine::Routine GetImage();

 protected:
  void Awake() override { instance = this; }
  void Start() override;
  void OnDisable() override;
};
