#include "game/art/click_sounds.h"

#include <map>
#include <string>

#include "game/art/sound_synth.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace {

using Clip = std::shared_ptr<engine::AudioClip>;
using Wave = SoundSynth::Wave;
using Env = SoundSynth::Envelope;

Clip Finish(SoundSynth& s, const char* name, float peak) {
  s.Normalize(peak);
  s.FadeOut(0.005f);
  return s.ToClip(name);
}

// A knock on hollow wood: a low body that dies fast under a short tap of noise.
Clip Tok() {
  SoundSynth s(0.12f, false, 31);
  s.Add({Wave::Sine, 0, 0.01f, 520, 380, 0.8f, {0.0005f, 0.025f, 0, 0.03f}});
  s.Add({Wave::Triangle, 0, 0.006f, 1040, 0, 0.25f, {0.0005f, 0.012f, 0, 0.015f}});
  SoundSynth tap(0.12f, false, 32);
  tap.Add({Wave::Noise, 0, 0.003f, 1, 0, 0.4f, {0.0002f, 0.003f, 0, 0.005f}});
  tap.LowPass(3000);
  s.Mix(tap);
  return Finish(s, "Tok", 0.7f);
}

// A bubble popping: a sine that leaps upwards as it fades.
Clip Pok() {
  SoundSynth s(0.1f);
  s.Add({Wave::Sine, 0, 0.03f, 280, 950, 0.9f, {0.001f, 0.03f, 0.2f, 0.03f}});
  return Finish(s, "Pok", 0.7f);
}

// A toy horn squeezed once: a rising, buzzing whistle.
Clip Pueet() {
  SoundSynth s(0.32f);
  s.Add({Wave::Triangle, 0, 0.24f, 620, 1250, 0.6f, {0.02f, 1.0f, 1.0f, 0.05f}});
  s.Add({Wave::Square, 0, 0.24f, 623, 1262, 0.15f, {0.02f, 1.0f, 1.0f, 0.05f}});
  s.LowPass(4000);
  return Finish(s, "Pueet", 0.6f);
}

// A small metal bell struck once.
Clip Glenk() {
  SoundSynth s(0.7f);
  s.AddBell(0, SoundSynth::MidiToHz(86), 0.8f, 0.18f);
  s.AddBell(0.004f, SoundSynth::MidiToHz(93), 0.3f, 0.08f);
  return Finish(s, "Glenk", 0.75f);
}

Clip Make(std::string_view name) {
  if (name == "Tok") return Tok();
  if (name == "Pok") return Pok();
  if (name == "Pueet") return Pueet();
  if (name == "Glenk") return Glenk();
  return nullptr;
}

}  // namespace

std::shared_ptr<engine::AudioClip> ClickSound(std::string_view name) {
  static std::map<std::string, Clip, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  Clip clip = Make(name);
  if (!clip) {
    engine::Debug::LogWarning("ClickSound: no click sound named '" + std::string(name) + "'");
    return nullptr;
  }
  cache.emplace(std::string(name), clip);
  return clip;
}
