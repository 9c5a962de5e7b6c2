#pragma once
// Internal: SDL_image, loaded the first time a picture file is decoded or
// written rather than with the game. A start reads its pictures from the
// game's own cache and decodes no PNG or JPEG at all, and SDL_image brings
// the TIFF, JPEG, WebP and other codec libraries with it: mapping them at
// process start cost about 2 ms.
#include <string>

struct SDL_Surface;
struct SDL_RWops;

namespace engine {

// The entry points of SDL_image the image codec uses. Pictures are decoded by
// the one format's own loader: the library's typed loader ignores the type it
// is given and sniffs the bytes, so a "JPEG" holding an SVG document (or a
// TIFF, an XCF...) would reach that format's parser.
struct ImageLibrary {
  SDL_Surface* (*load_png_rw)(SDL_RWops* src) = nullptr;
  SDL_Surface* (*load_jpg_rw)(SDL_RWops* src) = nullptr;
  int (*save_png_rw)(SDL_Surface* surface, SDL_RWops* dst, int freedst) = nullptr;
  int (*save_jpg_rw)(SDL_Surface* surface, SDL_RWops* dst, int freedst, int quality) = nullptr;
};

// The file SDL_image is loaded from (its soname). Set it before the first
// picture is decoded or written (tests point it at a missing file).
std::string& ImageLibraryFile();

// Loads `file` once per process; any thread. A library once loaded stays
// loaded. Null, with the reason in *error, when the file or one of the entry
// points is missing; a later call tries again.
const ImageLibrary* LoadImageLibrary(const std::string& file, std::string* error);

}  // namespace engine
