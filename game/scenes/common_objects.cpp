/*
 * Builds the audio, music, canvas and loading objects that scenes share. The first three are
 * created at once and returned, while the loading overlay is returned as a template that builds a
 * fresh copy under a parent when called. Callers own the order: a canvas has to exist before an
 * overlay can be placed under it.
 */
#include "game/scenes/common_objects.h"

#include "game/art/game_sounds.h"
#include "game/audio/audio_manager.h"
#include "game/audio/music_sound.h"
#include "game/level/loading.h"
#include "game/level/panel_finish.h"
#include "game/level/start_games.h"
#include "game/menu/levels.h"
#include "game/scenes/ui_art.h"
#include "game/scenes/ui_kit.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"

using engine::Color;
using engine::GameObject;

GameObject* BuildAudioManager() {
  auto* go = GameObject::Create("AudioManager");
  go->AddComponent<engine::AudioSource>();
  // World sounds get a source of their own on a child object, so their settings can differ from
  // those of the manager's own source.
  auto* world = GameObject::Create("World Sounds", &go->transform());
  auto* worldSource = world->AddComponent<engine::AudioSource>();
  worldSource->SetPlayOnAwake(false);
  auto* player = go->AddComponent<AudioManager>();
  player->worldSource = worldSource;
  player->buttonClick = GameSound("Klik");
  player->buyItem = GameSound("Buy");
  player->Beep = GameSound("Beep");
  player->StarPanel = GameSound("Star");
  player->Coins = GameSound("Coin");
  player->Gems = GameSound("Gems");
  player->Fuel = GameSound("Fuel");
  player->fuelLow = GameSound("Warning");
  player->fracture = GameSound("Fracture");
  return go;
}

GameObject* BuildMusic(int theme) {
  auto* go = GameObject::Create("Music");
  auto* source = go->AddComponent<engine::AudioSource>();
  // The clip, loop and volume are set on the source here; MusicSound is added only once they are
  // in place.
  source->SetClip(MusicLoop(theme));
  source->SetLoop(true);
  source->SetVolume(1);
  source->SetPlayOnAwake(true);
  go->AddComponent<MusicSound>();
  return go;
}

GameObject* BuildCanvas() {
  auto* go = GameObject::Create("Canvas");
  go->AddComponent<engine::Canvas>();
  return go;
}

engine::ObjectTemplate LoadingOverlayTemplate() {
  return [](engine::Transform* parent) -> GameObject* {
    using namespace ui;
    auto* cover = Picture("Loading", parent, {}, nullptr, Color::Rgb(18, 24, 38));
    cover->rectTransform()->Stretch();  // blocks every press under it
    auto* root = &cover->transform();
    Label("Title", root, {kCenter, {0, 90}, {600, 80}}, "LOADING", 54, Color::White(), engine::TextAnchor::MiddleCenter,
          true);
    auto* bar = Bar("Bar", root, {kCenter, {0, -20}, {560, 34}}, Color::White(), Color::White(), UiArt::BarBack(),
                    UiArt::ProgressFill());
    // The bar only displays progress, so the player must not be able to drag it.
    bar->SetInteractable(false);
    auto* spinner = Picture("Spinner", root, {kCenter, {0, -120}, {84, 84}}, UiArt::Spinner(), Color::White());
    Label("Hint", root, {kBottom, {0, 60}, {1000, 40}}, "Keep the crates on the bed: every crate counts for the stars.",
          24, Color::Rgb(200, 210, 230));
    // The component sits on the cover itself, so the bar, spinner and labels below it share its
    // lifetime.
    auto* loading = cover->gameObject().AddComponent<Loading>();
    loading->slider = bar;
    loading->icon = &spinner->gameObject();
    // One template serves the menu and the levels, so the end handlers of both are registered
    // here.
    loading->onEnd.Add(&Levels::OnEndLoading);
    loading->onEnd.Add(&PanelFinish::OnEndLoading);
    loading->onEnd.Add(&StartGames::OnEndLoading);
    return &cover->gameObject();
  };
}
