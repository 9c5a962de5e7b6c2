#include "platform/data/image_codec.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "platform/core/log.h"
#include "platform/data/image_library.h"

namespace engine {
namespace {

// SDL_image keeps its codec set-up in unguarded globals; pictures may be decoded
// off the main thread by downloads, so every call into it goes through here.
std::mutex& CodecMutex() {
  static std::mutex m;
  return m;
}

enum class Format { Unknown, Png, Jpeg };

struct Probe {
  Format format = Format::Unknown;
  int width = 0;
  int height = 0;
  bool complete = true;
};

uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t Be32(const uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }

// The PNG reader underneath is fed through a stream that ignores short reads:
// past the end of the bytes it sees the last chunk header again and again and
// never returns. So a PNG is handed over only when every chunk, from the
// signature to IEND, lies wholly inside the bytes.
bool PngChunksComplete(std::span<const uint8_t> b) {
  size_t p = 8;
  while (b.size() - p >= 12) {
    const uint32_t length = Be32(&b[p]);
    if (length > 0x7FFFFFFFu || b.size() - p - 12 < length) return false;
    if (std::memcmp(&b[p + 4], "IEND", 4) == 0) return true;
    p += 12 + static_cast<size_t>(length);
  }
  return false;
}

bool ProbePng(std::span<const uint8_t> b, Probe& out) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The first chunk must be a 13-byte IHDR; its first 8 bytes are width and height.
  if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0) return false;
  if (Be32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0) return false;
  const uint32_t w = Be32(&b[16]);
  const uint32_t h = Be32(&b[20]);
  if (w > static_cast<uint32_t>(kMaxImageSide) + 1 || h > static_cast<uint32_t>(kMaxImageSide) + 1) {
    out.width = out.height = kMaxImageSide + 1;  // too big, however big
  } else {
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
  }
  out.format = Format::Png;
  out.complete = PngChunksComplete(b);
  return true;
}

// The decoder pads a cut-off JPEG with grey and calls it a success, so a missing
// end marker is checked here. Entropy-coded data never holds FF D9, and any
// embedded thumbnail (with its own end marker) sits before the frame header.
bool HasEndMarker(std::span<const uint8_t> b, size_t from) {
  for (size_t i = from; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == 0xD9) return true;
  return false;
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
bool ProbeJpeg(std::span<const uint8_t> b, Probe& out) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF) return false;
  size_t p = 2;
  while (p < b.size()) {
    if (b[p] != 0xFF) return false;
    while (p < b.size() && b[p] == 0xFF) ++p;  // fill bytes
    if (p >= b.size()) return false;
    const uint8_t marker = b[p];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length field
      ++p;
      continue;
    }
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;  // no frame header before the data
    if (p + 2 >= b.size()) return false;
    const size_t length = Be16(&b[p + 1]);
    if (length < 2 || p + 1 + length > b.size()) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7) return false;
      out.height = static_cast<int>(Be16(&b[p + 4]));
      out.width = static_cast<int>(Be16(&b[p + 6]));
      out.format = Format::Jpeg;
      out.complete = HasEndMarker(b, p + 1 + length);
      return true;
    }
    p += 1 + length;
  }
  return false;
}

std::nullopt_t Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

bool Encodable(const ImageRGBA& image, const char* what) {
  const bool ok = image.width >= 1 && image.width <= kMaxImageSide && image.height >= 1 &&
                  image.height <= kMaxImageSide &&
                  image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
  if (!ok)
    Debug::LogError(std::string(what) + ": bad picture " + std::to_string(image.width) + "x" +
                    std::to_string(image.height) + " with " + std::to_string(image.pixels.size()) + " bytes");
  return ok;
}

// An SDL write stream that appends into a vector (SDL's own memory streams
// have a fixed size).
struct VectorSink {
  std::vector<uint8_t> bytes;
  size_t pos = 0;
};

VectorSink& SinkOf(SDL_RWops* rw) { return *static_cast<VectorSink*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(SinkOf(rw).bytes.size()); }

Sint64 SDLCALL SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  VectorSink& s = SinkOf(rw);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR)
    base = static_cast<Sint64>(s.pos);
  else if (whence == RW_SEEK_END)
    base = static_cast<Sint64>(s.bytes.size());
  else if (whence != RW_SEEK_SET)
    return SDL_SetError("bad seek origin");
  if (offset < -base || offset > INT32_MAX) return SDL_SetError("seek out of range");
  s.pos = static_cast<size_t>(base + offset);
  return static_cast<Sint64>(s.pos);
}

size_t SDLCALL SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SDLCALL SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  if (count > kMaxImageFileBytes * 4 / size) return 0;  // far beyond any picture we make
  VectorSink& s = SinkOf(rw);
  const size_t n = size * count;
  try {  // called from C: nothing may propagate
    if (s.pos + n > s.bytes.size()) s.bytes.resize(s.pos + n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::memcpy(s.bytes.data() + s.pos, data, n);
  s.pos += n;
  return count;
}

int SDLCALL SinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

// SDL_image, loaded at its first use (see image_library.h).
const ImageLibrary* Library(std::string* error) { return LoadImageLibrary(ImageLibraryFile(), error); }

template <typename Save>
std::vector<uint8_t> Encode(const ImageRGBA& image, const char* what, Save save) {
  if (!Encodable(image, what)) return {};
  std::vector<uint8_t> copy = image.pixels;  // SDL wants mutable pixels
  std::lock_guard lock(CodecMutex());
  std::string why;
  const ImageLibrary* lib = Library(&why);
  if (!lib) {
    Debug::LogError(std::string(what) + ": " + why);
    return {};
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), image.width, image.height, 32, image.width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  SDL_RWops* rw = surface ? SDL_AllocRW() : nullptr;
  if (!rw) {
    Debug::LogError(std::string(what) + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return {};
  }
  VectorSink sink;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = SinkSize;
  rw->seek = SinkSeek;
  rw->read = SinkRead;
  rw->write = SinkWrite;
  rw->close = SinkClose;
  rw->hidden.unknown.data1 = &sink;
  const int rc = save(*lib, surface, rw);
  SDL_FreeRW(rw);
  SDL_FreeSurface(surface);
  if (rc != 0) {
    Debug::LogError(std::string(what) + ": " + SDL_GetError());
    return {};
  }
  return std::move(sink.bytes);
}

}  // namespace

std::optional<ImageRGBA> DecodeImage(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() > kMaxImageFileBytes) return Fail(error, "image file too large");
  Probe probe;
  if (!ProbePng(bytes, probe) && !ProbeJpeg(bytes, probe)) return Fail(error, "not a PNG or JPEG");
  if (probe.width < 1 || probe.height < 1 || probe.width > kMaxImageSide || probe.height > kMaxImageSide)
    return Fail(error, "image size out of range");
  if (!probe.complete) return Fail(error, "image data cut short");

  std::lock_guard lock(CodecMutex());
  std::string why;
  const ImageLibrary* lib = Library(&why);
  if (!lib) return Fail(error, why);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return Fail(error, SDL_GetError());
  SDL_Surface* loaded = probe.format == Format::Png ? lib->load_png_rw(rw) : lib->load_jpg_rw(rw);
  SDL_RWclose(rw);
  if (!loaded) return Fail(error, std::string("decode failed: ") + SDL_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return Fail(error, std::string("convert failed: ") + SDL_GetError());

  std::optional<ImageRGBA> out;
  // The decoder's own size wins over the header's, should the two disagree.
  if (rgba->w >= 1 && rgba->h >= 1 && rgba->w <= kMaxImageSide && rgba->h <= kMaxImageSide &&
      SDL_LockSurface(rgba) == 0) {
    ImageRGBA image;
    image.width = rgba->w;
    image.height = rgba->h;
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    image.pixels.resize(row * static_cast<size_t>(rgba->h));
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(image.pixels.data() + row * static_cast<size_t>(y), src + static_cast<size_t>(rgba->pitch) * y, row);
    SDL_UnlockSurface(rgba);
    out = std::move(image);
  } else {
    Fail(error, "decoded image size out of range");
  }
  SDL_FreeSurface(rgba);
  return out;
}

std::vector<uint8_t> EncodePng(const ImageRGBA& image) {
  return Encode(image, "EncodePng",
                [](const ImageLibrary& lib, SDL_Surface* s, SDL_RWops* rw) { return lib.save_png_rw(s, rw, 0); });
}

std::vector<uint8_t> EncodeJpeg(const ImageRGBA& image, int quality) {
  if (quality < 0) quality = 0;
  if (quality > 100) quality = 100;
  return Encode(image, "EncodeJpeg", [quality](const ImageLibrary& lib, SDL_Surface* s, SDL_RWops* rw) {
    return lib.save_jpg_rw(s, rw, 0, quality);
  });
}

}  // namespace engine
