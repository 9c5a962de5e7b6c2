#pragma once
// The menu's star counter: recomputes the star total, publishes the level
// thresholds for the results panel and creates the loading overlay.
#include <vector>

#include "platform/core/all.h"
#include "platform/ui/text.h"

class StarMenu : public engine::Component {
 public:
  engine::ObjectTemplate loadingTemplate;
  std::vector<int> StarLevel;  // entry i: stars needed to open level i + 1
  engine::Ref<engine::Text> StarText;

  void Instantiate();
  int total() const { return star; }

 protected:
  void Start() override;

 private:
  int star = 0;
  int totalstar = 0;
};
