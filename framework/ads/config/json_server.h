#pragma once
// The configuration loader: added to the ad settings' object for one run of
// loading. Downloads the document, stores its values, fetches the campaign's
// two pictures when its version is new, and hands back to the ad settings.
#include "framework/ads/config/server_units.h"
#include "platform/core/all.h"

class JsonServer : public engine::Component {
 public:
  // Set once the document's download has finished, whatever its outcome; never
  // cleared during a run, so loading happens once per run.
  static inline engine::RunValue<bool> adUnitsLoaded{false};

  ServerUnits units;

  engine::Routine LoadJson(std::string url);
  void LoadDataJson(const Units& adUnits);
  engine::Routine GetImage();
  void EndLoading();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class AdsSettings;
  // From the loader's creation to the end of loading (or its removal).
  static inline engine::RunValue<bool> loading_{false};
};
