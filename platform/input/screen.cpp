#include "platform/input/screen.h"

#include <algorithm>

#include "platform/core/world.h"

namespace engine {
namespace {

int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;

// A fresh run starts with a fresh window of the default size; the window
// backend sets the real size again when it (re)creates its window.
const bool g_resetRegistered = [] {
  detail::RegisterResetHook([] { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); });
  return true;
}();

}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetSize(int width, int height) {
  g_width = std::max(0, width);
  g_height = std::max(0, height);
}

}  // namespace engine
