// The diagnostics screen and the ad inspector from the real executable's
// command line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/data/image_codec.h"
#include "tests/e2e/run_game.h"

namespace {

std::optional<engine::ImageRGBA> Picture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string data = bytes.str();
  return engine::DecodeImage({reinterpret_cast<const uint8_t*>(data.data()), data.size()});
}

// Mean brightness of a picture's top-left quarter (the ads column there, or
// the inspector's dark cover over it).
double Brightness(const engine::ImageRGBA& img) {
  // For a 1280x720 picture the loops cover x 0 to 639 and y 0 to 359, which is 230400 pixels.
  double sum = 0;
  int n = 0;
  for (int y = 0; y < img.height / 2; ++y)
    for (int x = 0; x < img.width / 2; ++x, ++n) {
      // Pixels lie row by row, four bytes each: with width 1280, x = 2 and y = 1 start at byte
      // (1280 + 2) * 4 = 5128. The fourth byte is left out of the mean.
      const uint8_t* p = &img.pixels[static_cast<size_t>((y * img.width + x) * 4)];
      sum += (p[0] + p[1] + p[2]) / 3.0;
    }
  // A picture less than two pixels wide or high has an empty quarter, so the division is skipped.
  return n ? sum / n : 0;
}

TEST(DiagnosticsBinary, OpensFromTheCommandLineWithAndWithoutTheInspector) {
  const auto binary = e2e::GameBinary();
  ASSERT_FALSE(binary.empty());
  e2e::TempDir dir;
  const auto plain = dir.path() / "diagnostics.png";
  const auto covered = dir.path() / "inspector.png";
  // Both runs use the same scene, frame count and data directory, so --inspector is the difference
  // under test.
  const auto a = e2e::Run(binary, {"--headless", "--data-dir", dir.path().string(), "--scene", "diagnostics",
                                   "--frames", "20", "--screenshot", plain.string()});
  ASSERT_EQ(a.exitCode, 0) << a.err;
  const auto b = e2e::Run(binary, {"--headless", "--data-dir", dir.path().string(), "--scene", "diagnostics",
                                   "--inspector", "--frames", "20", "--screenshot", covered.string()});
  ASSERT_EQ(b.exitCode, 0) << b.err;
  const auto one = Picture(plain);
  const auto two = Picture(covered);
  ASSERT_TRUE(one && two);
  // Brightness is on a 0 to 255 scale; the margin of 10 keeps a slight rendering difference from
  // passing as the cover.
  EXPECT_GT(Brightness(*one), Brightness(*two) + 10) << "the inspector covers the screen";
  // A scene name one letter short must be refused with exit code 2, not matched loosely.
  EXPECT_EQ(e2e::Run(binary, {"--headless", "--scene", "diagnostic"}).exitCode, 2);
}

}  // namespace
