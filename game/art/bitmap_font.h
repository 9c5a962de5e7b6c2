#pragma once
// A built-in 5x7 block font (digits, capital letters and a few signs) so
// coins can carry their value and icons a letter. Lower case reads as upper
// case; a character the font lacks is drawn as a blank.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/art/coverage_mask.h"
#include "platform/core/math.h"

class BitmapFont {
 public:
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;
  static constexpr int kAdvance = kGlyphWidth + 1;  // one blank column between glyphs

  // Seven rows from the top; bit 4 is the leftmost column. Null if missing.
  static const std::array<uint8_t, kGlyphHeight>* Glyph(char c);

  // Size in pixels of `text` with one font cell `cell` pixels square.
  static float TextWidth(std::string_view text, float cell);
  static float TextHeight(float cell) { return kGlyphHeight * cell; }

  // Anti-aliased coverage of `text` with its top-left corner at `origin`;
  // `bold` thickens every stroke by that many pixels on each side.
  static CoverageMask TextMask(std::string_view text, engine::Vector2 origin, float cell, int clipWidth, int clipHeight,
                               float bold = 0);
  // The same, centred on `centre`.
  static CoverageMask CenteredTextMask(std::string_view text, engine::Vector2 centre, float cell, int clipWidth,
                                       int clipHeight, float bold = 0);
};
