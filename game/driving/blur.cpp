/*
 * A collected pickup leaves play through one routine: FadeOut finds or adds the component,
 * StartFade turns the collider off before the routine starts, and Fade ends by destroying the
 * whole object.
 */
#include "game/driving/blur.h"

void Blur::TakeParts() {
  // Only empty references are looked up, so Start may repeat this after StartFade.
  if (!rend) rend = GetComponent<engine::SpriteRenderer>();
  if (!circe) circe = GetComponent<engine::CircleCollider2D>();
}

void Blur::Start() { TakeParts(); }

void Blur::StartFade() {
  TakeParts();  // a pickup touched in its very first step has not started yet
  if (auto* c = circe.get()) c->SetEnabled(false);
  StartRoutine(Fade());
}

void Blur::FadeOut(engine::GameObject& pickup) {
  Blur* blur = pickup.GetComponent<Blur>();
  if (!blur) blur = pickup.AddComponent<Blur>();
  blur->StartFade();
}

engine::Routine Blur::Fade() {
  for (float f = 1; f >= -0.01f; f -= 0.03f) {
    transform().Translate({0, 5 * engine::Time::deltaTime, 0});
    co_await engine::WaitForSeconds{0.01f};
  }
  // The bound sits just below zero to absorb float rounding: 1, 0.98 and so on to about 0 gives 51
  // steps, the last one fully transparent.
  for (float f = 1; f >= -0.01f; f -= 0.02f) {
    if (auto* r = rend.get()) {
      engine::Color c = r->color();
      c.a = f;
      r->SetColor(c);
    }
    co_await engine::WaitForSeconds{0.01f};
  }
  engine::Destroy(&gameObject());
}
