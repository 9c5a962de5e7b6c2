#include "platform/data/image_codec.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/image_library.h"
#include "tiny_png.h"

namespace engine {
namespace {

using test_images::PutChunk;
using test_images::TinyPng;

ImageRGBA Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  ImageRGBA image{w, h, {}};
  for (int i = 0; i < w * h; ++i) image.pixels.insert(image.pixels.end(), {r, g, b, a});
  return image;
}

// Every pixel different, every channel used, including see-through pixels
// whose colour must survive too.
ImageRGBA Pattern(int w, int h) {
  ImageRGBA image{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(y * 53 + x),
                                               static_cast<uint8_t>((x ^ y) * 11),
                                               static_cast<uint8_t>((x + y * w) % 3 == 0 ? 0 : x * 17 + y * 5)});
  return image;
}

TEST(ImageCodec, PngRoundTripIsPixelExact) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{17, 9}, std::pair{1, 64}}) {
    const ImageRGBA image = Pattern(w, h);
    const std::vector<uint8_t> png = EncodePng(image);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[0], 0x89);
    EXPECT_EQ(png[1], 'P');
    std::string error;
    const auto back = DecodeImage(png, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->pixels, image.pixels) << w << "x" << h;
  }
}

TEST(ImageCodec, OtherPngColourTypesBecomeRgba) {
  const auto grey = DecodeImage(TinyPng(3, 1, 0, {0, 128, 255}));
  ASSERT_TRUE(grey.has_value());
  EXPECT_EQ(grey->pixels, (std::vector<uint8_t>{0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}));

  const auto rgb = DecodeImage(TinyPng(2, 1, 2, {10, 20, 30, 40, 50, 60}));
  ASSERT_TRUE(rgb.has_value());
  EXPECT_EQ(rgb->pixels, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
}

TEST(ImageCodec, RowsRunTopToBottom) {
  // Row 0 red, row 1 blue: a flip or a pitch mistake shows here.
  const auto image = DecodeImage(TinyPng(2, 2, 6, {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255}));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->pixels[0], 255);
  EXPECT_EQ(image->pixels[2], 0);
  EXPECT_EQ(image->pixels[8], 0);
  EXPECT_EQ(image->pixels[10], 255);
}

TEST(ImageCodec, JpegDecodesToItsSize) {
  const ImageRGBA image = Solid(24, 10, 200, 100, 50);
  const std::vector<uint8_t> jpeg = EncodeJpeg(image, 95);
  ASSERT_GT(jpeg.size(), 2u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  std::string error;
  const auto back = DecodeImage(jpeg, &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->width, 24);
  EXPECT_EQ(back->height, 10);
  ASSERT_EQ(back->pixels.size(), 24u * 10 * 4);
  // Lossy, but a flat colour stays close and comes back opaque.
  for (size_t i = 0; i < back->pixels.size(); i += 4) {
    EXPECT_NEAR(back->pixels[i], 200, 6);
    EXPECT_NEAR(back->pixels[i + 1], 100, 6);
    EXPECT_NEAR(back->pixels[i + 2], 50, 6);
    ASSERT_EQ(back->pixels[i + 3], 255);
  }
}

TEST(ImageCodec, LargestAllowedSideDecodes) {
  const auto wide = DecodeImage(TinyPng(4096, 1, 0, std::vector<uint8_t>(4096, 7)));
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(wide->width, 4096);
  const auto tall = DecodeImage(TinyPng(1, 4096, 0, std::vector<uint8_t>(4096, 7)));
  ASSERT_TRUE(tall.has_value());
  EXPECT_EQ(tall->height, 4096);
}

TEST(ImageCodec, OversizePicturesAreRejected) {
  std::string error;
  EXPECT_FALSE(DecodeImage(TinyPng(4097, 1, 0, std::vector<uint8_t>(4097, 7)), &error).has_value());
  EXPECT_EQ(error, "image size out of range");
  EXPECT_FALSE(DecodeImage(TinyPng(1, 4097, 0, std::vector<uint8_t>(4097, 7))).has_value());

  // A header that claims 60000 x 60000 must be turned away before any pixel
  // memory is asked for; the data behind it is never looked at.
  std::vector<uint8_t> bomb = TinyPng(1, 1, 0, {0});
  bomb[16] = 0, bomb[17] = 0, bomb[18] = 0xEA, bomb[19] = 0x60;
  bomb[20] = 0, bomb[21] = 0, bomb[22] = 0xEA, bomb[23] = 0x60;
  EXPECT_FALSE(DecodeImage(bomb).has_value());

  // The same for a JPEG frame header: 65535 x 65535.
  std::vector<uint8_t> jpeg = EncodeJpeg(Solid(8, 8, 1, 2, 3), 80);
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = jpeg[i + 6] = jpeg[i + 7] = jpeg[i + 8] = 0xFF;
      break;
    }
  }
  EXPECT_FALSE(DecodeImage(jpeg, &error).has_value());
  EXPECT_EQ(error, "image size out of range");
}

TEST(ImageCodec, OversizeFilesAreRejected) {
  std::vector<uint8_t> big = EncodePng(Solid(4, 4, 1, 2, 3));
  big.resize(kMaxImageFileBytes + 1, 0);
  std::string error;
  EXPECT_FALSE(DecodeImage(big, &error).has_value());
  EXPECT_EQ(error, "image file too large");
}

TEST(ImageCodec, TruncatedDataIsRejected) {
  const std::vector<uint8_t> png = EncodePng(Pattern(32, 32));
  for (size_t keep : {size_t{0}, size_t{7}, size_t{8}, size_t{23}, size_t{33}, png.size() / 2, png.size() - 13}) {
    const std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(keep));
    EXPECT_FALSE(DecodeImage(cut).has_value()) << "PNG cut to " << keep << " of " << png.size();
  }
  // The JPEG decoder itself would fill a cut-off picture with grey and succeed.
  const std::vector<uint8_t> jpeg = EncodeJpeg(Pattern(32, 32), 90);
  for (size_t keep : {size_t{2}, size_t{3}, size_t{20}, size_t{300}, jpeg.size() / 2, jpeg.size() - 1}) {
    const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(keep));
    EXPECT_FALSE(DecodeImage(cut).has_value()) << "JPEG cut to " << keep << " of " << jpeg.size();
  }
}

// Our encoder writes only the chunks it needs; files from paint programs and
// web servers carry ancillary chunks (gamma, resolution, text, time) between
// them, and a cut inside one of those is where the reader underneath used to
// loop for ever.
std::vector<uint8_t> PngAsAPaintProgramWritesIt(const ImageRGBA& image) {
  const std::vector<uint8_t> bare = EncodePng(image);
  const auto end = [&](size_t at) { return bare.begin() + static_cast<std::ptrdiff_t>(at); };
  constexpr size_t kAfterIhdr = 8 + 25;  // signature, then IHDR with its length, type and CRC
  std::vector<uint8_t> png(bare.begin(), end(kAfterIhdr));
  PutChunk(png, "gAMA", {0x00, 0x00, 0xB1, 0x8F});
  PutChunk(png, "pHYs", {0x00, 0x00, 0x0B, 0x13, 0x00, 0x00, 0x0B, 0x13, 0x01});
  const std::string text = std::string("Software") + '\0' + "crate hauler tests";
  PutChunk(png, "tEXt", std::vector<uint8_t>(text.begin(), text.end()));
  png.insert(png.end(), end(kAfterIhdr), end(bare.size() - 12));
  PutChunk(png, "tIME", {0x07, 0xEA, 12, 23, 19, 30, 0});
  png.insert(png.end(), end(bare.size() - 12), bare.end());
  return png;
}

// Decodes every cut of `bytes` in a child process under a time limit, so a
// decoder that never returns fails the test instead of stalling it. Returns
// what went wrong, or an empty string.
std::string EveryCutFailsFast(const std::vector<uint8_t>& bytes) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    Debug::SetQuiet(true);
    for (size_t keep = 0; keep < bytes.size(); ++keep) {
      alarm(10);
      const uint32_t at = static_cast<uint32_t>(keep);
      if (write(pipeFds[1], &at, sizeof at) != sizeof at) _exit(3);
      if (DecodeImage(std::span(bytes.data(), keep))) _exit(1);
    }
    _exit(0);
  }
  close(pipeFds[1]);
  uint32_t last = 0, at = 0;
  while (read(pipeFds[0], &at, sizeof at) == sizeof at) last = at;
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
    return "cut to " + std::to_string(last) + " of " + std::to_string(bytes.size()) + " bytes never returned";
  if (WIFSIGNALED(status)) return "crashed with signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) == 1) return "cut to " + std::to_string(last) + " bytes decoded as a whole picture";
  return WEXITSTATUS(status) == 0 ? "" : "child failed";
}

TEST(ImageCodec, APngCutAtAnyByteFailsFast) {
  const std::vector<uint8_t> png = PngAsAPaintProgramWritesIt(Pattern(24, 16));
  ASSERT_TRUE(DecodeImage(png).has_value());
  EXPECT_EQ(EveryCutFailsFast(png), "");
  EXPECT_EQ(EveryCutFailsFast(EncodePng(Pattern(24, 16))), "");
}

TEST(ImageCodec, AChunkLongerThanTheFileIsRejected) {
  std::vector<uint8_t> png = PngAsAPaintProgramWritesIt(Pattern(4, 4));
  // The gAMA chunk claims a length that runs past the end of the file.
  png[8 + 25 + 3] = 0xF0;
  std::string error;
  EXPECT_FALSE(DecodeImage(png, &error).has_value());
  EXPECT_EQ(error, "image data cut short");
}

TEST(ImageCodec, JpegWithTrailingBytesStillDecodes) {
  std::vector<uint8_t> jpeg = EncodeJpeg(Solid(8, 8, 9, 9, 9), 80);
  jpeg.insert(jpeg.end(), {0, 0, 0, 0x0A});
  EXPECT_TRUE(DecodeImage(jpeg).has_value());
}

TEST(ImageCodec, GarbageIsRejected) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 50; ++round) {
    std::vector<uint8_t> junk(static_cast<size_t>(1 + round * 37));
    for (auto& b : junk) b = static_cast<uint8_t>(rng());
    EXPECT_FALSE(DecodeImage(junk).has_value()) << round;
  }
  // A PNG signature and header with junk where the image data should be.
  std::vector<uint8_t> png = EncodePng(Pattern(8, 8));
  for (size_t i = 33; i < png.size(); ++i) png[i] = static_cast<uint8_t>(rng());
  EXPECT_FALSE(DecodeImage(png).has_value());
  // Formats other than PNG and JPEG are not accepted, even where the library knows them.
  const std::string gif =
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
      "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
  std::string error;
  EXPECT_FALSE(DecodeImage(std::vector<uint8_t>(gif.begin(), gif.end()), &error).has_value());
  EXPECT_EQ(error, "not a PNG or JPEG");
  EXPECT_FALSE(DecodeImage({}).has_value());
}

// Only the format the header names is decoded. These bytes pass for a JPEG
// (start marker, a segment, a frame header, an end marker) but the library's
// own sniffing takes them for the SVG document inside, which it would happily
// parse and draw as a 30x20 picture.
TEST(ImageCodec, AnotherFormatPassingForAJpegIsNotParsed) {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
      "<rect width=\"30\" height=\"20\" fill=\"red\"/></svg>";
  svg.resize(255, ' ');  // the segment's length, 0x0101, holds no zero byte
  const std::string bytes = std::string("\xFF\xD8\xFF\xE0\x01\x01", 6) + svg +
                            std::string("\xFF\x01\xFF\xC0\x00\x0B\x08\x00\x14\x00\x1E\x01\x01\x11\x00\xFF\xD9", 17);
  const std::vector<uint8_t> jpeg(bytes.begin(), bytes.end());
  EXPECT_FALSE(DecodeImage(jpeg).has_value());
}

TEST(ImageCodec, EncodersRefuseBadPictures) {
  const ImageRGBA bad[] = {
      {0, 0, {}},
      {2, 2, std::vector<uint8_t>(15)},  // one byte short
      {2, 2, std::vector<uint8_t>(17)},  // one byte over
      {-1, 4, std::vector<uint8_t>(16)},
      {4097, 1, std::vector<uint8_t>(4097 * 4)},
  };
  for (const auto& image : bad) {
    LogCapture log;
    EXPECT_TRUE(EncodePng(image).empty()) << image.width << "x" << image.height;
    EXPECT_TRUE(EncodeJpeg(image, 90).empty());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  }
}

// SDL_image is loaded when a picture file is first decoded or written: where
// it cannot be, both fail cleanly and say why, and a later call tries again.
TEST(ImageCodec, WithoutThePictureLibraryDecodingAndWritingFailAndSayWhy) {
  const std::vector<uint8_t> png = EncodePng(Pattern(3, 2));
  ASSERT_FALSE(png.empty());
  const std::string shipped = ImageLibraryFile();
  ImageLibraryFile() = "libcrate-hauler-no-such-picture-library.so";
  {
    std::string error;
    EXPECT_FALSE(DecodeImage(png, &error));
    EXPECT_NE(error.find("the picture library could not be loaded"), std::string::npos) << error;
    LogCapture log;
    EXPECT_TRUE(EncodePng(Pattern(3, 2)).empty());
    EXPECT_TRUE(EncodeJpeg(Pattern(3, 2), 90).empty());
    EXPECT_TRUE(log.ContainsText("the picture library could not be loaded"));
  }
  ImageLibraryFile() = shipped;
  const auto back = DecodeImage(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, Pattern(3, 2).pixels);
}

}  // namespace
}  // namespace engine
