/*
 * Images wait in one static list while a scene is built; a PictureLoader then takes the list and,
 * on each Update, gives a sprite to those that have become active.
 */
#include "game/scenes/pictures_on_show.h"

#include <utility>
#include <vector>

#include "platform/core/all.h"

namespace {

struct Pending {
  engine::Ref<engine::Image> image;
  PictureMaker make;
};

// Filled while a scene is built, moved into its loader when that is made.
std::vector<Pending>& Waiting() {
  static std::vector<Pending> waiting;
  return waiting;
}

class PictureLoader : public engine::Component {
 public:
  std::vector<Pending> pending;

 protected:
  void Update() override {
    std::erase_if(pending, [](Pending& p) {
      // Returning true drops the entry, either because the image is gone or because it now has its
      // sprite. A hidden image stays for a later frame.
      engine::Image* image = p.image.get();
      if (!image) return true;
      if (!image->gameObject().activeInHierarchy()) return false;
      image->SetSprite(p.make());
      return true;
    });
  }
};

}  // namespace

void ShowWhenShown(engine::Image* image, PictureMaker make) {
  if (image) Waiting().push_back({image, std::move(make)});
}

void AddPictureLoader() {
  auto* loader = engine::GameObject::Create("Picture Loader")->AddComponent<PictureLoader>();
  loader->pending = std::move(Waiting());
  // A moved-from vector has no guaranteed content, so it is emptied for the next scene.
  Waiting().clear();
}
