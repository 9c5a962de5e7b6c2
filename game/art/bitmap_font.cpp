/*
 * Renders short strings in a built-in pixel font as anti-aliased coverage masks. Glyph finds a
 * character's bit rows, and TextMask samples them on a grid finer than the pixels, optionally
 * thickens the result, and averages the samples into coverage. CenteredTextMask only works out the
 * origin and hands over to TextMask. Sizes are given in cells, the squares a glyph is built from,
 * and `cell` is the side of one in canvas pixels.
 */
#include "game/art/bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Rows run from top to bottom. In each, the highest of the kGlyphWidth bits is the leftmost cell,
// the order TextMask relies on when it shifts.
struct GlyphEntry {
  char c;
  std::array<uint8_t, BitmapFont::kGlyphHeight> rows;
};

// Searched from start to end, so the order is free and a new character needs only a new entry.
// Letters are stored in upper case only, because Glyph folds lower case before searching.
constexpr GlyphEntry kGlyphs[] = {
    {'0', {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110}},
    {'1', {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'2', {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111}},
    {'3', {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110}},
    {'4', {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010}},
    {'5', {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110}},
    {'6', {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}},
    {'7', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000}},
    {'8', {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}},
    {'9', {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100}},
    {'A', {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}},
    {'B', {0b11110, 0b10001, 0b10001, 0b11110, 0b10001, 0b10001, 0b11110}},
    {'C', {0b01110, 0b10001, 0b10000, 0b10000, 0b10000, 0b10001, 0b01110}},
    {'D', {0b11100, 0b10010, 0b10001, 0b10001, 0b10001, 0b10010, 0b11100}},
    {'E', {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111}},
    {'F', {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b10000}},
    {'G', {0b01110, 0b10001, 0b10000, 0b10111, 0b10001, 0b10001, 0b01111}},
    {'H', {0b10001, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}},
    {'I', {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'J', {0b00111, 0b00010, 0b00010, 0b00010, 0b00010, 0b10010, 0b01100}},
    {'K', {0b10001, 0b10010, 0b10100, 0b11000, 0b10100, 0b10010, 0b10001}},
    {'L', {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111}},
    {'M', {0b10001, 0b11011, 0b10101, 0b10101, 0b10001, 0b10001, 0b10001}},
    {'N', {0b10001, 0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001}},
    {'O', {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
    {'P', {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000}},
    {'Q', {0b01110, 0b10001, 0b10001, 0b10001, 0b10101, 0b10010, 0b01101}},
    {'R', {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001}},
    {'S', {0b01111, 0b10000, 0b10000, 0b01110, 0b00001, 0b00001, 0b11110}},
    {'T', {0b11111, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100}},
    {'U', {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
    {'V', {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01010, 0b00100}},
    {'W', {0b10001, 0b10001, 0b10001, 0b10101, 0b10101, 0b10101, 0b01010}},
    {'X', {0b10001, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b10001}},
    {'Y', {0b10001, 0b10001, 0b10001, 0b01010, 0b00100, 0b00100, 0b00100}},
    {'Z', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b11111}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'!', {0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00000, 0b00100}},
    {'+', {0b00000, 0b00100, 0b00100, 0b11111, 0b00100, 0b00100, 0b00000}},
    {'-', {0b00000, 0b00000, 0b00000, 0b11111, 0b00000, 0b00000, 0b00000}},
    {'.', {0b00000, 0b00000, 0b00000, 0b00000, 0b00000, 0b01100, 0b01100}},
    {'/', {0b00001, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b10000}},
    {':', {0b00000, 0b01100, 0b01100, 0b00000, 0b01100, 0b01100, 0b00000}},
    {'?', {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b00000, 0b00100}},
    {'*', {0b00000, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b00000}},
};

// Gives 4 x 4 = 16 samples per pixel, so coverage moves in steps of 1/16 and bold in steps of a
// quarter pixel.
constexpr int kSamples = 4;  // per pixel side

}  // namespace

const std::array<uint8_t, BitmapFont::kGlyphHeight>* BitmapFont::Glyph(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const GlyphEntry& g : kGlyphs)
    if (g.c == c) return &g.rows;
  // TextMask draws nothing for a character without a glyph but still leaves its space, so the rest
  // of the text stays where TextWidth expects it.
  return nullptr;
}

float BitmapFont::TextWidth(std::string_view text, float cell) {
  // Without this the formula below would give an empty string a width of minus one cell.
  if (text.empty()) return 0;
  // Each character advances kAdvance cells, and one cell is taken off for the gap after the last:
  // three characters span 3 * kAdvance - 1 cells.
  return static_cast<float>(static_cast<int>(text.size()) * kAdvance - 1) * cell;
}

CoverageMask BitmapFont::TextMask(std::string_view text, engine::Vector2 origin, float cell, int clipWidth,
                                  int clipHeight, float bold) {
  // The negated test also rejects a NaN cell size. Text over 256 characters gives an empty mask
  // rather than a shortened one.
  if (text.empty() || !(cell > 0) || text.size() > 256) return {};
  bold = std::max(0.0f, bold);
  const float w = TextWidth(text, cell), h = TextHeight(cell);
  // The box is the text widened by bold on every side, then clipped to the canvas, so text wholly
  // outside gives an empty mask.
  const int l = std::max(0, static_cast<int>(std::floor(origin.x - bold)));
  const int t = std::max(0, static_cast<int>(std::floor(origin.y - bold)));
  const int r = std::min(clipWidth, static_cast<int>(std::ceil(origin.x + w + bold)));
  const int b = std::min(clipHeight, static_cast<int>(std::ceil(origin.y + h + bold)));
  if (r <= l || b <= t) return {};
  std::vector<const std::array<uint8_t, kGlyphHeight>*> glyphs;
  for (char ch : text) glyphs.push_back(Glyph(ch));
  // Tells whether a canvas point falls on a lit cell. Negative u and v must be refused before the
  // casts, which round towards zero and would put -0.5 in cell 0. Columns from kGlyphWidth up to
  // kAdvance are the gap between characters.
  auto on = [&](float px, float py) {
    const float u = (px - origin.x) / cell, v = (py - origin.y) / cell;
    if (u < 0 || v < 0 || v >= kGlyphHeight) return false;
    const int col = static_cast<int>(u), row = static_cast<int>(v);
    const size_t index = static_cast<size_t>(col / kAdvance);
    const int x = col % kAdvance;
    if (index >= glyphs.size() || x >= kGlyphWidth || !glyphs[index]) return false;
    return (((*glyphs[index])[static_cast<size_t>(row)] >> (kGlyphWidth - 1 - x)) & 1) != 0;
  };
  // Sample the cells on a fine grid, thicken it by `bold` (a square
  // dilation, one axis at a time), then average each pixel's samples.
  const int gw = (r - l) * kSamples, gh = (b - t) * kSamples;
  std::vector<uint8_t> grid(static_cast<size_t>(gw) * static_cast<size_t>(gh)), tmp(grid.size());
  for (int gy = 0; gy < gh; ++gy)
    for (int gx = 0; gx < gw; ++gx)
      grid[static_cast<size_t>(gy) * static_cast<size_t>(gw) + static_cast<size_t>(gx)] =
          on(static_cast<float>(l) + (static_cast<float>(gx) + 0.5f) / kSamples,
             static_cast<float>(t) + (static_cast<float>(gy) + 0.5f) / kSamples);
  // The thickening in samples: a bold of 0.5 reaches 2 samples each way, while 0.1 rounds to 0 and
  // leaves the text as it is.
  const int reach = static_cast<int>(std::lround(bold * kSamples));
  // Sets each sample that has a lit one within `reach` along its line. A running count makes the
  // cost independent of reach: with reach 2, moving to sample 5 adds sample 7 and drops sample 2,
  // leaving 3 to 7. `step` separates samples in a line and `lineStep` separates lines, so the same
  // code serves rows and columns.
  auto dilate = [&](int n, int lines, size_t step, size_t lineStep) {
    for (int line = 0; line < lines; ++line) {
      const size_t base = static_cast<size_t>(line) * lineStep;
      int count = 0;
      // Counts samples 0 to reach - 1 in advance. The loop adds the sample at `reach` itself when
      // i is 0.
      for (int i = 0; i < std::min(n, reach); ++i) count += grid[base + static_cast<size_t>(i) * step];
      for (int i = 0; i < n; ++i) {
        if (i + reach < n) count += grid[base + static_cast<size_t>(i + reach) * step];
        if (i - reach - 1 >= 0) count -= grid[base + static_cast<size_t>(i - reach - 1) * step];
        tmp[base + static_cast<size_t>(i) * step] = count > 0;
      }
    }
    // Results go to tmp because the count still reads unthickened samples from grid. The swap then
    // makes them the input of the next pass.
    grid.swap(tmp);
  };
  if (reach > 0) {
    // Rows first, then columns over that result, which together spread each lit sample into a
    // square.
    dilate(gw, gh, 1, static_cast<size_t>(gw));
    dilate(gh, gw, static_cast<size_t>(gw), 1);
  }
  CoverageMask m(l, t, r - l, b - t);
  for (int y = t; y < b; ++y) {
    float* rowPtr = m.Row(y);
    for (int x = l; x < r; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        // Index of the pixel's first sample in this sample row. The other three follow it
        // directly.
        const size_t g = static_cast<size_t>((y - t) * kSamples + sy) * static_cast<size_t>(gw) +
                         static_cast<size_t>((x - l) * kSamples);
        for (int sx = 0; sx < kSamples; ++sx) hits += grid[g + static_cast<size_t>(sx)];
      }
      // The share of lit samples: 6 of 16 gives 0.375.
      rowPtr[x - l] = static_cast<float>(hits) / (kSamples * kSamples);
    }
  }
  return m;
}

CoverageMask BitmapFont::CenteredTextMask(std::string_view text, engine::Vector2 centre, float cell, int clipWidth,
                                          int clipHeight, float bold) {
  // The origin may fall between pixels, in which case the sampling softens the glyph edges instead
  // of snapping them to whole pixels.
  const engine::Vector2 origin{centre.x - TextWidth(text, cell) / 2, centre.y - TextHeight(cell) / 2};
  return TextMask(text, origin, cell, clipWidth, clipHeight, bold);
}
