#pragma once
// Work posted from any thread (network completions, ad-kit callbacks) runs on
// the main thread at the start of the next frame.
#include <functional>

namespace engine {

class MainThread {
 public:
  static void Post(std::function<void()> fn);
  // Runs everything posted so far; called by the loop. Returns how many ran.
  static int Drain();
  static void Clear();
};

}  // namespace engine
