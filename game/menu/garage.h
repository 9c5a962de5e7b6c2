#pragma once
// One upgrade button of the garage (engine, suspension, fuel or tire), bought in
// steps up to a maximum per vehicle. Engine and fuel steps also raise the
// bonuses the vehicle reads when a level starts.
#include <string>

#include "game/state/saved_values.h"
#include "platform/core/all.h"
#include "platform/ui/text.h"

class Garage : public engine::Component {
 public:
  std::string garageName;  // also the prefix of its stored level key
  int maxUpgrade = 5;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Text> textUpdate;
  engine::Ref<engine::Text> textName;
  engine::Ref<engine::GameObject> priceIcon;  // hidden with the price once the upgrade is maxed
  bool useBerlian = false;
  int priceBerlian = 0;
  int priceCoins = 0;

  void UpgradeEngine();
  void UpgradeSuspension();
  void UpgradeFuel();
  void UpgradeTire();
  void TextFormat();

  int level() const { return indexUpgrade; }
  bool maxed() const { return indexUpgrade >= maxUpgrade; }
  int vehicle() const { return index; }

 protected:
  void Start() override;
  // The garage panel is hidden while another tab is open; when it shows again
  // it follows the vehicle selected meanwhile, so a step is never bought for a
  // vehicle other than the one on screen.
  void OnEnable() override;

 private:
  enum class Step { Engine, Suspension, Fuel, Tire };
  void Upgrade(Step step);
  void ShowLevel();
  void Load();
  bool loaded = false;

  int index = 0;
  int indexUpgrade = 0;
  int upgrdeEngine = 0;
  int AddEngine = Saved::kBonusPerStep;
  int upgradeFuel = 0;
  int AddFuel = Saved::kBonusPerStep;
};
