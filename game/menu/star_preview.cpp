/*
 * Decides whether to open the rating prompt and handles its answers. A stored flag ends it for
 * good once answered, while the static Preview and Show flags hold for the run and outlive a
 * single menu visit.
 */
#include "game/menu/star_preview.h"

#include <algorithm>

#include "framework/ads/promo/rate_us.h"
#include "game/state/game_keys.h"
#include "platform/prefs/prefs.h"
#include "platform/system/application.h"

void StarPreview::Awake() {
  if (auto* bg = background.get()) bg->SetActive(false);
}

void StarPreview::Start() {
  if (engine::Prefs::GetInt(GameKeys::kStarPreviewDone, 0) != 0) return;
  // On the first visit Show is still false; OnDisable sets it when that menu goes away, so a later
  // visit can schedule the prompt.
  if (!Preview && Show) Invoke(&StarPreview::ShowBG, timeShow);
}

void StarPreview::OnDisable() { Show = true; }

void StarPreview::ShowBG() {
  // Checked when the delay ends, not when it starts, so a prompt opened in the meantime counts
  // too. Nothing is rescheduled here.
  for (const auto& other : otherPrompts)
    if (other && other->activeInHierarchy()) return;
  if (auto* bg = background.get()) bg->SetActive(true);
}

void StarPreview::StarButton(int indexStar) {
  star = indexStar;
  // All stars are reset first, so going from five down to two clears the other three.
  for (auto& s : stars)
    if (auto* img = s.get()) img->SetColor(nopeStar);
  // A scene may wire more buttons than it has stars; colour only what exists.
  const size_t chosen = static_cast<size_t>(std::clamp(indexStar, 0, static_cast<int>(stars.size())));
  for (size_t i = 0; i < chosen; ++i)
    if (auto* img = stars[i].get()) img->SetColor(selectStar);
}

void StarPreview::SendButton() {
  if (star < limitStarSend) {
    engine::Prefs::SetInt(GameKeys::kStarPreviewDone, 1);
    if (auto* bg = background.get()) bg->SetActive(false);
    return;
  }
  if (auto* bg = background.get()) bg->SetActive(false);
  // Both ways of sending store the flag, so neither rating is asked for again.
  engine::Prefs::SetInt(GameKeys::kStarPreviewDone, 1);
  engine::Application::OpenURL(RateUs::StorePage(engine::Application::identifier));
}

void StarPreview::LaterButton() {
  if (auto* bg = background.get()) bg->SetActive(false);
  // Only the run's flag is set, nothing is stored.
  Preview = true;
}
