/*
 * Stands in for the Unity Ads SDK by acting out the sandbox policy. Initialisation and loads are
 * judged when asked, then answered later on the network's worker, which updates the shared state
 * under one mutex and calls the listener once the mutex is released. A fill leaves its placement
 * ready, and Show uses that readiness up. The banner is kept apart from the placements, as a
 * single slot whatever id is passed, and its state is handed to the presenter by Show and Hide.
 */
#include "platform/adkits/unity_kit.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/adkits/id_forms.h"
#include "platform/adkits/kit_common.h"
#include "platform/adkits/presenter.h"
#include "platform/adkits/sandbox.h"

namespace engine::adkits::unity {
namespace {

constexpr KitNetwork kNet = KitNetwork::Unity;

// One process-wide record, reached only with the mutex held. std::mutex is not recursive, so
// nothing may call back into this API while holding it.
struct State {
  std::mutex mutex;
  std::map<std::string, std::map<std::string, std::string>> metaData;
  std::string gameId;
  bool testMode = false;
  bool initialized = false;
  // Not simply the opposite of initialized: both are false until an Initialize has been answered,
  // and only this one makes loads fail.
  bool initFailed = false;
  std::map<std::string, bool> ready;
  // Loads are numbered as they are asked; per placement, the number of the
  // load whose fill made it ready. A failure of an older load answering late
  // leaves that ad where it is.
  uint64_t loads = 0;
  std::map<std::string, uint64_t> filledBy;
  Advertisement::BannerPosition bannerPosition = Advertisement::BannerPosition::BOTTOM_CENTER;
  bool bannerLoaded = false;
  bool bannerShowing = false;
  // Takes no lock itself; the caller holds the mutex. A field added to State has to be cleared
  // here too, or its value outlives a kit reset.
  void Clear() {
    metaData.clear();
    gameId.clear();
    testMode = initialized = initFailed = false;
    ready.clear();
    loads = 0;
    filledBy.clear();
    bannerPosition = Advertisement::BannerPosition::BOTTOM_CENTER;
    bannerLoaded = bannerShowing = false;
  }
};

State& S() {
  // Allocated once and never deleted, so worker tasks still running while the process exits do not
  // meet a destroyed mutex.
  static auto* s = new State();
  return *s;
}

const bool kResetRegistered = [] {
  RegisterKitReset([] {
    std::lock_guard lock(S().mutex);
    S().Clear();
  });
  return true;
}();

// The sandbox's dashboard: a placement named for rewards is a rewarded one.
KitFormat FormatOf(const std::string& placementId) {
  std::string lower(placementId);
  // Goes through unsigned char because tolower is undefined for most negative values, which a
  // plain char can hold for non-ASCII bytes. "Rewarded_Android" is lowered and gives Rewarded;
  // "Level_End" contains no "reward" and gives Interstitial. Banner is never returned.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("reward") != std::string::npos ? KitFormat::Rewarded : KitFormat::Interstitial;
}

struct LoadError {
  UnityAdsLoadError error;
  std::string message;
};

// Settles a load's result at the moment it is asked; an empty optional means it fills. The first
// failing test wins: failed initialisation, malformed id, offline network, then the draw. A kit
// that was never initialised passes the first test, since only initFailed is looked at.
std::optional<LoadError> LoadOutcome(const std::string& placementId, KitFormat format, Sandbox::Draw& draw) {
  (void)kResetRegistered;
  // Drawn before the tests because callers wait draw.latency before reporting a failure as well as
  // a fill.
  draw = Sandbox::DrawLoad(kNet, format);
  bool failedInit = false;
  {
    std::lock_guard lock(S().mutex);
    failedInit = S().initFailed;
  }
  if (failedInit) return LoadError{UnityAdsLoadError::INITIALIZE_FAILED, "Unity Ads failed to initialize"};
  if (!IsUnityPlacementId(placementId))
    return LoadError{UnityAdsLoadError::INVALID_ARGUMENT, "Invalid placement id \"" + placementId + "\""};
  if (Sandbox::policy().of(kNet).offline) return LoadError{UnityAdsLoadError::TIMEOUT, "No connection"};
  if (!draw.fill) return LoadError{UnityAdsLoadError::NO_FILL, "No fill for placement " + placementId};
  return std::nullopt;
}

// Copies the banner state under the lock and calls the presenter after releasing it. Callers must
// have let go of the mutex first.
void SyncBanner() {
  bool showing = false, top = false;
  {
    std::lock_guard lock(S().mutex);
    showing = S().bannerShowing;
    top = S().bannerPosition == Advertisement::BannerPosition::TOP_CENTER;
  }
  Presenter::SetBanner(kNet, showing, top);
}

}  // namespace

const char* ToString(UnityAdsInitializationError e) {
  switch (e) {
    case UnityAdsInitializationError::INTERNAL_ERROR:
      return "INTERNAL_ERROR";
    case UnityAdsInitializationError::INVALID_ARGUMENT:
      return "INVALID_ARGUMENT";
    case UnityAdsInitializationError::AD_BLOCKER_DETECTED:
      return "AD_BLOCKER_DETECTED";
    case UnityAdsInitializationError::UNKNOWN:
      return "UNKNOWN";
  }
  // Reached only by a value cast from outside the enumerators. With no default label, compilers
  // that check enum coverage can point out a missing case.
  return "UNKNOWN";
}

const char* ToString(UnityAdsLoadError e) {
  switch (e) {
    case UnityAdsLoadError::INITIALIZE_FAILED:
      return "INITIALIZE_FAILED";
    case UnityAdsLoadError::INTERNAL_ERROR:
      return "INTERNAL_ERROR";
    case UnityAdsLoadError::INVALID_ARGUMENT:
      return "INVALID_ARGUMENT";
    case UnityAdsLoadError::NO_FILL:
      return "NO_FILL";
    case UnityAdsLoadError::TIMEOUT:
      return "TIMEOUT";
    case UnityAdsLoadError::UNKNOWN:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}

const char* ToString(UnityAdsShowError e) {
  switch (e) {
    case UnityAdsShowError::NOT_INITIALIZED:
      return "NOT_INITIALIZED";
    case UnityAdsShowError::NOT_READY:
      return "NOT_READY";
    case UnityAdsShowError::VIDEO_PLAYER_ERROR:
      return "VIDEO_PLAYER_ERROR";
    case UnityAdsShowError::INVALID_ARGUMENT:
      return "INVALID_ARGUMENT";
    case UnityAdsShowError::NO_CONNECTION:
      return "NO_CONNECTION";
    case UnityAdsShowError::ALREADY_SHOWING:
      return "ALREADY_SHOWING";
    case UnityAdsShowError::INTERNAL_ERROR:
      return "INTERNAL_ERROR";
    case UnityAdsShowError::UNKNOWN:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}

void Advertisement::SetMetaData(const MetaData& metaData) {
  std::lock_guard lock(S().mutex);
  // Merges into what is held: keys set earlier in the category and absent from this call keep
  // their values.
  for (const auto& [k, v] : metaData.values()) S().metaData[metaData.category()][k] = v;
}

std::string Advertisement::MetaDataValue(const std::string& category, const std::string& key) {
  std::lock_guard lock(S().mutex);
  // Uses find because operator[] would add an empty category for every unknown name asked about.
  auto c = S().metaData.find(category);
  if (c == S().metaData.end()) return {};
  auto v = c->second.find(key);
  return v == c->second.end() ? std::string() : v->second;
}

// Game id and test mode are readable at once, but the outcome flags change only when the worker
// answers 0.1 s later. A Load asked in between is judged by the earlier flags.
void Advertisement::Initialize(const std::string& gameId, bool testMode,
                               std::shared_ptr<IUnityAdsInitializationListener> listener) {
  {
    std::lock_guard lock(S().mutex);
    S().gameId = gameId;
    S().testMode = testMode;
  }
  const bool valid = IsUnityGameId(gameId);
  WorkerFor(kNet).After(0.1, [listener = std::move(listener), valid, gameId] {
    {
      std::lock_guard lock(S().mutex);
      // Both flags are written on every answer, so a malformed id after a good one makes
      // isInitialized false again.
      S().initialized = valid;
      S().initFailed = !valid;
    }
    // The lock's scope has ended, so the listener may call Load or Show straight from its
    // callback.
    if (!listener) return;
    if (valid) {
      listener->OnInitializationComplete();
    } else {
      listener->OnInitializationFailed(UnityAdsInitializationError::INVALID_ARGUMENT,
                                       "Game id \"" + gameId + "\" is not a game id");
    }
  });
}

bool Advertisement::isInitialized() {
  std::lock_guard lock(S().mutex);
  return S().initialized;
}
bool Advertisement::testMode() {
  std::lock_guard lock(S().mutex);
  return S().testMode;
}
std::string Advertisement::gameId() {
  std::lock_guard lock(S().mutex);
  return S().gameId;
}

void Advertisement::Load(const std::string& placementId, std::shared_ptr<IUnityAdsLoadListener> listener) {
  Sandbox::Draw draw;
  auto error = LoadOutcome(placementId, FormatOf(placementId), draw);
  uint64_t number = 0;
  {
    std::lock_guard lock(S().mutex);
    // Numbered when asked, not when answered, because latencies can differ and answers can arrive
    // out of order. Counting from 1 leaves 0 to mean never filled.
    number = ++S().loads;
  }
  WorkerFor(kNet).After(draw.latency, [placementId, error, number, listener = std::move(listener)] {
    {
      std::lock_guard lock(S().mutex);
      // Say load 2 fills first and load 1 then fails: filled is 2, 2 < 1 is false, and the ad
      // stays ready. If load 3 fails afterwards, 2 < 3 holds and readiness is cleared.
      uint64_t& filled = S().filledBy[placementId];
      if (!error) {
        S().ready[placementId] = true;
        filled = number;
      } else if (filled < number) {
        S().ready[placementId] = false;
      }
    }
    if (!listener) return;
    if (error) {
      listener->OnUnityAdsFailedToLoad(placementId, error->error, error->message);
    } else {
      listener->OnUnityAdsAdLoaded(placementId);
    }
  });
}

bool Advertisement::IsReady(const std::string& placementId) {
  std::lock_guard lock(S().mutex);
  auto it = S().ready.find(placementId);
  return it != S().ready.end() && it->second;
}

void Advertisement::Show(const std::string& placementId, std::shared_ptr<IUnityAdsShowListener> listener) {
  auto fail = [&](UnityAdsShowError e, std::string message) {
    // Captures copies because the task can run after Show has returned, when the references held
    // by the outer lambda are gone.
    WorkerFor(kNet).After(0, [listener, placementId, e, message = std::move(message)] {
      if (listener) listener->OnUnityAdsShowFailure(placementId, e, message);
    });
  };
  bool initialized = false, ready = false;
  {
    std::lock_guard lock(S().mutex);
    initialized = S().initialized;
    auto it = S().ready.find(placementId);
    ready = it != S().ready.end() && it->second;
    // Tested and taken under one lock, so a single fill cannot start two shows. The placement then
    // needs another fill, even if presenting fails below.
    if (ready) it->second = false;
  }
  if (!initialized) return fail(UnityAdsShowError::NOT_INITIALIZED, "Unity Ads is not initialized");
  if (!ready) return fail(UnityAdsShowError::NOT_READY, "Placement " + placementId + " is not ready");
  const bool up = PresentFullScreen(
      kNet, FormatOf(placementId),
      [listener, placementId] {
        if (listener) listener->OnUnityAdsShowStart(placementId);
      },
      [listener, placementId](bool completed) {
        if (listener)
          listener->OnUnityAdsShowComplete(
              placementId, completed ? UnityAdsShowCompletionState::COMPLETED : UnityAdsShowCompletionState::SKIPPED);
      });
  if (!up) fail(UnityAdsShowError::VIDEO_PLAYER_ERROR, "The ad could not be played");
}

void Advertisement::Banner::SetPosition(BannerPosition position) {
  std::lock_guard lock(S().mutex);
  // Only stored; the presenter learns of it when SyncBanner next runs, from Show or Hide.
  S().bannerPosition = position;
}

Advertisement::BannerPosition Advertisement::Banner::position() {
  std::lock_guard lock(S().mutex);
  return S().bannerPosition;
}

void Advertisement::Banner::Load(const std::string& placementId, BannerLoadOptions options) {
  Sandbox::Draw draw;
  // The format is passed outright, since FormatOf would class a banner's id as interstitial or
  // rewarded.
  auto error = LoadOutcome(placementId, KitFormat::Banner, draw);
  WorkerFor(kNet).After(draw.latency, [error, options = std::move(options)] {
    {
      std::lock_guard lock(S().mutex);
      // The answer that arrives last decides, so a failed load also clears an earlier fill.
      S().bannerLoaded = !error;
    }
    if (error) {
      if (options.errorCallback) options.errorCallback(error->message);
    } else if (options.loadCallback) {
      options.loadCallback();
    }
  });
}

bool Advertisement::Banner::isLoaded() {
  std::lock_guard lock(S().mutex);
  return S().bannerLoaded;
}

bool Advertisement::Banner::isShowing() {
  std::lock_guard lock(S().mutex);
  return S().bannerShowing;
}

void Advertisement::Banner::Show(const std::string& /*placementId*/, BannerOptions options) {
  {
    std::lock_guard lock(S().mutex);
    // Without a loaded banner the call does nothing, and showCallback is not called.
    if (!S().bannerLoaded) return;
    S().bannerShowing = true;
  }
  SyncBanner();
  if (options.showCallback) WorkerFor(kNet).After(0, std::move(options.showCallback));
}

void Advertisement::Banner::Hide(bool destroy) {
  {
    std::lock_guard lock(S().mutex);
    S().bannerShowing = false;
    // A plain hide keeps the banner loaded, so Show can bring it back at once; after a destroy it
    // takes a new Load.
    if (destroy) S().bannerLoaded = false;
  }
  SyncBanner();
}

}  // namespace engine::adkits::unity
