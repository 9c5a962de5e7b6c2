/*
 * Boxes are reparented first and the holder's children counted afresh, so a repeated event cannot
 * skew the count; after the finish it stays frozen.
 */
#include "game/driving/box_value.h"

#include "game/driving/level_end.h"
#include "platform/physics/collider_2d.h"

void BoxValue::Recount() {
  // Without a holder the previous count stands.
  if (auto* holder = engine::GameObject::FindWithTag("Box Value")) box = holder->transform().childCount();
}

void BoxValue::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag("Box") || LevelEnd::finished) return;
  if (auto* holder = engine::GameObject::FindWithTag("Box Value")) other.transform().SetParent(&holder->transform());
  Recount();
}

void BoxValue::OnTriggerExit2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag("Box") || LevelEnd::finished) return;
  if (auto* car = engine::GameObject::FindWithTag("Car")) other.transform().SetParent(&car->transform());
  Recount();
}
