#pragma once
// Sandbox of the Unity Ads kit: privacy metadata, initialisation with a game
// id and test mode, placements loaded and shown through listener objects, and
// the banner. Listeners are called on the kit's own thread; the kit keeps
// them alive until it has called them.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine::adkits::unity {

enum class UnityAdsInitializationError { INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED, UNKNOWN };
enum class UnityAdsLoadError { INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT, UNKNOWN };
enum class UnityAdsShowError {
  NOT_INITIALIZED,
  NOT_READY,
  VIDEO_PLAYER_ERROR,
  INVALID_ARGUMENT,
  NO_CONNECTION,
  ALREADY_SHOWING,
  INTERNAL_ERROR,
  UNKNOWN
};
enum class UnityAdsShowCompletionState { SKIPPED, COMPLETED, UNKNOWN };

// The names as the kit spells them ("INVALID_ARGUMENT").
const char* ToString(UnityAdsInitializationError e);
const char* ToString(UnityAdsLoadError e);
const char* ToString(UnityAdsShowError e);

class IUnityAdsInitializationListener {
 public:
  virtual ~IUnityAdsInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(UnityAdsInitializationError error, const std::string& message) = 0;
};

class IUnityAdsLoadListener {
 public:
  virtual ~IUnityAdsLoadListener() = default;
  virtual void OnUnityAdsAdLoaded(const std::string& placementId) = 0;
  virtual void OnUnityAdsFailedToLoad(const std::string& placementId, UnityAdsLoadError error,
                                      const std::string& message) = 0;
};

class IUnityAdsShowListener {
 public:
  virtual ~IUnityAdsShowListener() = default;
  virtual void OnUnityAdsShowFailure(const std::string& placementId, UnityAdsShowError error,
                                     const std::string& message) = 0;
  virtual void OnUnityAdsShowStart(const std::string& placementId) = 0;
  virtual void OnUnityAdsShowClick(const std::string& placementId) = 0;
  virtual void OnUnityAdsShowComplete(const std::string& placementId, UnityAdsShowCompletionState state) = 0;
};

class MetaData {
 public:
  explicit MetaData(std::string category) : category_(std::move(category)) {}
  void Set(const std::string& key, const std::string& value) { values_[key] = value; }
  const std::string& category() const { return category_; }
  const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::string category_;
  std::map<std::string, std::string> values_;
};

class Advertisement {
 public:
  static void SetMetaData(const MetaData& metaData);
  // The value the kit holds for category.key, or "" (for tests and the inspector).
  static std::string MetaDataValue(const std::string& category, const std::string& key);

  static void Initialize(const std::string& gameId, bool testMode,
                         std::shared_ptr<IUnityAdsInitializationListener> listener);
  static bool isInitialized();
  static bool testMode();
  static std::string gameId();

  static void Load(const std::string& placementId, std::shared_ptr<IUnityAdsLoadListener> listener);
  // No readiness test of the caller's: a placement that is not ready is a
  // show failure, reported through the listener after Show has returned.
  static void Show(const std::string& placementId, std::shared_ptr<IUnityAdsShowListener> listener);
  static bool IsReady(const std::string& placementId);

  enum class BannerPosition { TOP_CENTER, BOTTOM_CENTER };
  struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
  };
  struct BannerOptions {
    std::function<void()> clickCallback, hideCallback, showCallback;
  };
  class Banner {
   public:
    static void SetPosition(BannerPosition position);
    static BannerPosition position();
    static void Load(const std::string& placementId, BannerLoadOptions options);
    static bool isLoaded();
    static void Show(const std::string& placementId, BannerOptions options);
    static void Hide(bool destroy = false);
    static bool isShowing();
  };
};

}  // namespace engine::adkits::unity
