/*
 * Sets up a level button from its object's name and starts that level on a click. Start compares
 * the saved star total with the button's threshold and shows either the lock or the earned stars.
 * Level notes the chosen number and sets onLoaded, and OnEndLoading loads that scene when the
 * overlay ends. Both values are static, so all the buttons share them.
 */
#include "game/menu/levels.h"

#include <algorithm>
#include <string>

#include "game/audio/audio_manager.h"
#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "platform/data/number_format.h"
#include "platform/prefs/prefs.h"

using engine::Prefs;

namespace {
// The button's number, from its object's name; 0 when the name is not a number.
int NumberOf(const engine::GameObject& go) {
  int n = 0;
  if (!engine::ParseInt(go.name(), n)) {
    engine::Debug::LogWarning("level button '" + go.name() + "' is not named by a number");
    return 0;
  }
  return n;
}

void Show(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (auto* go = ref.get()) go->SetActive(on);
}
}  // namespace

void Levels::Start() {
  level = NumberOf(gameObject());
  if (auto* t = NumberLevel.get()) t->SetText(gameObject().name());
  const StarMenu* menu = starui.get();
  // Level 1 reads slot 0. A name that is not a number gives level 0 and slot -1, which fails the
  // range check before the list is indexed.
  const int slot = level - 1;
  const bool known = menu && slot >= 0 && static_cast<size_t>(slot) < menu->StarLevel.size();
  if (!known)
    engine::Debug::LogWarning("level " + std::to_string(level.get()) + " has no star threshold; it stays locked");
  const int threshold = known ? menu->StarLevel[static_cast<size_t>(slot)] : 0;
  if (auto* t = NumberValue.get()) t->SetText(std::to_string(threshold));
  if (known && Saved::StarTotal() >= threshold) unlock = true;
  if (!unlock) {
    Show(Lock, true);
    Show(Unlock, false);
    return;
  }
  Show(Lock, false);
  Show(Unlock, true);
  // A damaged star count fills at most the slots there are.
  const int earned = std::min(Saved::LevelStars(level), static_cast<int>(Star.size()));
  for (int i = 0; i < earned; ++i)
    if (auto* img = Star[static_cast<size_t>(i)].get()) img->SetSprite(StarObject);
}

void Levels::Level() {
  if (!unlock) {
    AudioManager::Playshot("Beep");
    return;
  }
  // Read from the name again because level is shared: after the menu starts it holds the number of
  // whichever button's Start ran last.
  level = NumberOf(gameObject());
  onLoaded = true;
  if (auto* menu = starui.get()) menu->Instantiate();
}

void Levels::OnEndLoading() {
  if (!onLoaded) return;
  engine::SceneManager::LoadScene(level);
  onLoaded = false;
}
