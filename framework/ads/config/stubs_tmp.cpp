/*
 * Gives the configuration classes bodies that do nothing: no text is parsed, no picture loaded, no
 * state kept. The functions that return a value answer false or null, and the routines end without
 * waiting.
 */
#include "framework/ads/config/ads_settings.h"
#include "framework/ads/config/canvas_loading.h"
#include "framework/ads/config/json_server.h"
#include "framework/ads/config/server_image.h"
#include "framework/ads/promo/more_apps.h"

bool ReadUnits(std::string_view, Units&, std::string*) { return false; }
void StoreUnits(const Units&, const ServerUnits&) {}
std::shared_ptr<engine::Texture2D> ServerImage::Picture::get() const { return nullptr; }
bool ServerImage::Picture::set(const engine::Texture2D*) const { return false; }
void AdsSettings::StartLoadingJson() {}
void AdsSettings::EndLoadingJson() {}
bool AdsSettings::LoadingInProgress() { return false; }
void AdsSettings::Awake() {}
void AdsSettings::Start() {}
// The lone co_return makes this a coroutine, so the caller gets a real routine with nothing to do.
engine::Routine JsonServer::LoadJson(std::string) { co_return; }
void JsonServer::LoadDataJson(const Units&) {}
engine::Routine JsonServer::GetImage() { co_return; }
void JsonServer::EndLoading() {}
void JsonServer::Awake() {}
void JsonServer::OnDestroy() {}
void CanvasLoading::DestroySelf() {}
void CanvasLoading::Awake() {}
void CanvasLoading::Update() {}
