#pragma once
// Lets a panel's components start (and read their stored state) once, then
// hides the panel until something opens it.
#include "platform/core/all.h"

class HideAfterStart : public engine::Component {
 protected:
  void Start() override { gameObject().SetActive(false); }
};
