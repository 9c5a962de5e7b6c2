#include "game/art/bitmap_font.h"

#include <algorithm>
#include <cmath>

namespace {

struct GlyphEntry {
  char c;
  std::array<uint8_t, BitmapFont::kGlyphHeight> rows;
};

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

constexpr int kSamples = 4;  // per pixel side

}  // namespace

const std::array<uint8_t, BitmapFont::kGlyphHeight>* BitmapFont::Glyph(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const GlyphEntry& g : kGlyphs)
    if (g.c == c) return &g.rows;
  return nullptr;
}

float BitmapFont::TextWidth(std::string_view text, float cell) {
  if (text.empty()) return 0;
  return static_cast<float>(static_cast<int>(text.size()) * kAdvance - 1) * cell;
}

CoverageMask BitmapFont::TextMask(std::string_view text, engine::Vector2 origin, float cell, int clipWidth,
                                  int clipHeight, float bold) {
  if (text.empty() || !(cell > 0) || text.size() > 256) return {};
  bold = std::max(0.0f, bold);
  const float w = TextWidth(text, cell), h = TextHeight(cell);
  const int l = std::max(0, static_cast<int>(std::floor(origin.x - bold)));
  const int t = std::max(0, static_cast<int>(std::floor(origin.y - bold)));
  const int r = std::min(clipWidth, static_cast<int>(std::ceil(origin.x + w + bold)));
  const int b = std::min(clipHeight, static_cast<int>(std::ceil(origin.y + h + bold)));
  if (r <= l || b <= t) return {};
  auto on = [&](float px, float py) {
    const float u = (px - origin.x) / cell, v = (py - origin.y) / cell;
    if (u < 0 || v < 0 || v >= kGlyphHeight) return false;
    const int col = static_cast<int>(u), row = static_cast<int>(v);
    const size_t index = static_cast<size_t>(col / kAdvance);
    const int x = col % kAdvance;
    if (index >= text.size() || x >= kGlyphWidth) return false;
    const auto* g = Glyph(text[index]);
    return g && (((*g)[static_cast<size_t>(row)] >> (kGlyphWidth - 1 - x)) & 1) != 0;
  };
  const float offsets[3] = {-bold, 0, bold};
  CoverageMask m(l, t, r - l, b - t);
  for (int y = t; y < b; ++y) {
    float* rowPtr = m.Row(y);
    for (int x = l; x < r; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples;
          const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples;
          bool hit = false;
          for (int oy = 0; oy < 3 && !hit; ++oy)
            for (int ox = 0; ox < 3 && !hit; ++ox) hit = on(px + offsets[ox], py + offsets[oy]);
          hits += hit ? 1 : 0;
        }
      }
      rowPtr[x - l] = static_cast<float>(hits) / (kSamples * kSamples);
    }
  }
  return m;
}

CoverageMask BitmapFont::CenteredTextMask(std::string_view text, engine::Vector2 centre, float cell, int clipWidth,
                                          int clipHeight, float bold) {
  const engine::Vector2 origin{centre.x - TextWidth(text, cell) / 2, centre.y - TextHeight(cell) / 2};
  return TextMask(text, origin, cell, clipWidth, clipHeight, bold);
}
