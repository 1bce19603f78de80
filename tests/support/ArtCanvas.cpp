/*
 * Paints pictures into a row-by-row buffer of ARGB pixels and turns the finished canvas into a TGA
 * or a bank image. Filled shapes, gradients, lettering and pasted canvases go through Over, which
 * blends by alpha and drops pixels outside the canvas, so they may run past the edges. Clearing,
 * noise, outlines and boxed letters overwrite pixels instead. Each call works on what earlier ones
 * left, so their order shapes the picture. PaletteBank and ArtPalette share one index formula and
 * must change together.
 */
#include "ArtCanvas.h"

#include "TgaWriter.h"

#include <Sys_CNLZComp.h>

#include <algorithm>
#include <cmath>

namespace zorvtest {

namespace {

uint32_t Channel(uint32_t argb, int shift) {
  return (argb >> shift) & 0xFF;
}

// Five columns by seven rows, bit 4 the left column.
struct Glyph {
  char letter;
  uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}, {'%', {0x19, 0x19, 0x02, 0x04, 0x08, 0x13, 0x13}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}},
};

// Letters are matched exactly: x has an entry in lower case beside the upper-case X, and a space
// has none. Callers must handle the null result.
const Glyph* GlyphOf(char letter) {
  for (const Glyph& g : kGlyphs)
    if (g.letter == letter) return &g;
  return nullptr;
}

// A repeatable hash of a pixel's place.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed * 83492791u;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  return h ^ (h >> 15);
}

// 6 * 7 * 6 gives 252 colours, which fit one byte together with the clear index 0.
constexpr int kReds = 6, kGreens = 7, kBlues = 6;

// Spreads 0-255 over the levels and lets the dither choose between the two nearest. 128 over 6
// levels scales to 2.51, so a dither below about 0.49 gives level 2 and a larger one level 3. A
// dither below 1 keeps 255 at the top level.
uint8_t Level(int value, int levels, float dither) {
  const float scaled = value / 255.0f * float(levels - 1) + dither;
  return uint8_t(std::clamp(int(std::floor(scaled)), 0, levels - 1));
}

}  // namespace

uint32_t ArtMix(uint32_t a, uint32_t b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  uint32_t out = 0;
  for (int shift : {0, 8, 16, 24}) {
    const float v = float(Channel(a, shift)) * (1.0f - t) + float(Channel(b, shift)) * t;
    out |= uint32_t(std::lround(v)) << shift;
  }
  return out;
}

uint32_t ArtHash(uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27D4EB2Du;
  return n ^ (n >> 15);
}

uint32_t ArtShade(uint32_t argb, float factor) {
  uint32_t out = argb & 0xFF000000u;
  for (int shift : {0, 8, 16})
    out |= uint32_t(std::clamp(std::lround(float(Channel(argb, shift)) * factor), 0L, 255L)) << shift;
  return out;
}

ArtCanvas::ArtCanvas(int width, int height, uint32_t fill)
    : m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height), fill) {}

uint32_t ArtCanvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  return m_pixels[size_t(y) * size_t(m_width) + size_t(x)];
}

void ArtCanvas::Set(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = argb;
}

void ArtCanvas::Over(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  const uint32_t alpha = Channel(argb, 24);
  if (alpha == 255) return Set(x, y, argb);
  // This return also keeps outA above zero for the division below.
  if (alpha == 0) return;
  const uint32_t under = At(x, y);
  const float a = alpha / 255.0f, b = Channel(under, 24) / 255.0f;
  // The colour is divided by the resulting alpha because pixels are stored unmultiplied. Red
  // 0x80FF0000 over opaque blue 0xFF0000FF gives outA 1, red 128 and blue 127, so 0xFF80007F.
  const float outA = a + b * (1.0f - a);
  uint32_t out = uint32_t(std::lround(outA * 255.0f)) << 24;
  for (int shift : {0, 8, 16}) {
    const float v = (float(Channel(argb, shift)) * a + float(Channel(under, shift)) * b * (1.0f - a)) / outA;
    out |= uint32_t(std::clamp(std::lround(v), 0L, 255L)) << shift;
  }
  Set(x, y, out);
}

void ArtCanvas::FillRect(int left, int top, int right, int bottom, uint32_t argb) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) Over(x, y, argb);
}

// Uses Set, since Over leaves the pixel alone for a colour of alpha 0.
void ArtCanvas::Clear(int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) Set(x, y, 0);
}

void ArtCanvas::VerticalGradient(int left, int top, int right, int bottom, uint32_t from, uint32_t to) {
  // Counting one step less than the rows gives the last row exactly the second colour: five rows
  // use t = 0, 0.25, 0.5, 0.75 and 1. The minimum of 1 avoids dividing by zero for a single row.
  const float span = float(std::max(bottom - top - 1, 1));
  for (int y = top; y < bottom; ++y) {
    const uint32_t c = ArtMix(from, to, float(y - top) / span);
    for (int x = left; x < right; ++x) Over(x, y, c);
  }
}

void ArtCanvas::FillEllipse(float cx, float cy, float rx, float ry, uint32_t argb) {
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      // The pixel's centre is tested. With cx 8 and rx 2, columns 6 to 9 lie at -0.75 to 0.75 and
      // can be inside; column 10 at 1.25 cannot.
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) Over(x, y, argb);
    }
}

void ArtCanvas::FillPolygon(const std::vector<std::pair<float, float>>& points, uint32_t argb) {
  if (points.size() < 3) return;
  float top = points[0].second, bottom = top;
  for (const auto& p : points) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
  for (int y = int(std::floor(top)); y <= int(std::ceil(bottom)); ++y) {
    const float row = y + 0.5f;
    std::vector<float> crossings;
    for (size_t i = 0; i < points.size(); ++i) {
      const auto& a = points[i];
      const auto& b = points[(i + 1) % points.size()];
      // An end exactly on the row counts as above it, so an outline passing through a corner there
      // crosses once, not twice. Level edges are skipped too, which keeps the division below from
      // being by zero.
      if ((a.second <= row) == (b.second <= row)) continue;
      crossings.push_back(a.first + (row - a.second) / (b.second - a.second) * (b.first - a.first));
    }
    std::sort(crossings.begin(), crossings.end());
    // Crossings pair up as entry and exit. 2.3 and 5.6 round to 2 and 6, and the end is exclusive,
    // so pixels 2 to 5 are filled.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
      for (int x = int(std::lround(crossings[i])); x < int(std::lround(crossings[i + 1])); ++x) Over(x, y, argb);
  }
}

void ArtCanvas::Line(float x0, float y0, float x1, float y1, float width, uint32_t argb) {
  const float length = std::hypot(x1 - x0, y1 - y0);
  if (length == 0.0f) return FillEllipse(x0, y0, width / 2, width / 2, argb);
  // The normal, half the width long: from (0, 0) to (10, 0) with width 4 it is (0, 2), so the quad
  // spans y = -2 to 2 and ends flat.
  const float nx = -(y1 - y0) / length * width / 2, ny = (x1 - x0) / length * width / 2;
  FillPolygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, argb);
}

// Draws nested one-pixel rings from the outside in. The strips of a ring leave out corners already
// painted, so a translucent colour is not blended twice there; the top right and bottom left
// corners come out light.
void ArtCanvas::Bevel(int left, int top, int right, int bottom, int width, uint32_t light, uint32_t dark) {
  for (int i = 0; i < width; ++i) {
    FillRect(left + i, top + i, right - i, top + i + 1, light);
    FillRect(left + i, top + i + 1, left + i + 1, bottom - i, light);
    FillRect(left + i + 1, bottom - i - 1, right - i, bottom - i, dark);
    FillRect(right - i - 1, top + i + 1, right - i, bottom - i - 1, dark);
  }
}

void ArtCanvas::Outline(uint32_t argb) {
  // Each row is decided on the pixels as they were: the rows above and at hand
  // are kept as they were before this pass changed them; the row below is not
  // changed yet.
  const size_t w = size_t(m_width);
  std::vector<uint32_t> above(w, 0), row(w, 0);
  for (int y = 0; y < m_height; ++y) {
    uint32_t* pixels = m_pixels.data() + size_t(y) * w;
    above.swap(row);
    row.assign(pixels, pixels + w);
    const uint32_t* below = y + 1 < m_height ? pixels + w : nullptr;
    const auto solid = [](uint32_t p) { return Channel(p, 24) >= 128; };
    for (size_t x = 0; x < w; ++x) {
      // Alpha of 128 and more counts as opaque, so fainter pixels can be overwritten. Diagonal
      // neighbours are not looked at.
      if (solid(row[x])) continue;
      const bool beside = (x + 1 < w && solid(row[x + 1])) || (x > 0 && solid(row[x - 1])) ||
                          (below != nullptr && solid(below[x])) || (y > 0 && solid(above[x]));
      if (beside) pixels[x] = argb;
    }
  }
}

void ArtCanvas::Noise(int left, int top, int right, int bottom, float amount, uint32_t seed) {
  for (int y = std::max(top, 0); y < std::min(bottom, m_height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, m_width); ++x) {
      const uint32_t c = At(x, y);
      if (Channel(c, 24) == 0) continue;
      // Maps the low 16 bits to -1 to 1. At r = 1 and amount 0.2 the factor is 1.2, and a channel
      // of 200 becomes 240.
      const float r = float(Hash(x, y, seed) & 0xFFFF) / 65535.0f * 2.0f - 1.0f;
      Set(x, y, ArtShade(c, 1.0f + r * amount));
    }
}

void ArtCanvas::Lettering(int x, int y, const std::string& text, int scale, uint32_t argb) {
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph* glyph = GlyphOf(text[i]);
    if (glyph == nullptr) continue;
    // The place comes from the index, so skipped characters such as spaces still leave their gap:
    // at scale 2 the third letter starts at x + 24.
    const int left = x + int(i) * 6 * scale;
    for (int row = 0; row < 7; ++row)
      for (int column = 0; column < 5; ++column)
        if (glyph->rows[row] & (0x10 >> column))
          FillRect(left + column * scale, y + row * scale, left + (column + 1) * scale, y + (row + 1) * scale, argb);
  }
}

void ArtCanvas::LetterInBox(char letter, int left, int top, int right, int bottom, uint32_t argb, uint32_t shadow) {
  const Glyph* glyph = GlyphOf(letter);
  const int width = right - left - 3, height = bottom - top - 3;  // a margin of one, and the shadow
  if (glyph == nullptr || width <= 0 || height <= 0) return;
  // The shadow goes first so that the letter covers it. Across a box from 0 to 16 the letter takes
  // columns 1 to 13 and the shadow 2 to 14, leaving 0 and 15 free.
  for (int pass = 0; pass < 2; ++pass) {
    const int offset = pass == 0 ? 2 : 1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (glyph->rows[y * 7 / height] & (0x10 >> (x * 5 / width)))
          Set(left + offset + x, top + offset + y, pass == 0 ? shadow : argb);
  }
}

// Leaves out the gap after the last letter: two letters at scale 2 are (2 * 6 - 1) * 2 = 22 wide.
int ArtCanvas::LetteringWidth(const std::string& text, int scale) {
  return text.empty() ? 0 : (int(text.size()) * 6 - 1) * scale;
}

void ArtCanvas::Paste(const ArtCanvas& other, int x, int y) {
  for (int row = 0; row < other.m_height; ++row)
    for (int column = 0; column < other.m_width; ++column) Over(x + column, y + row, other.At(column, row));
}

std::string ArtCanvas::Tga() const {
  TgaImage image;
  image.imageType = 10;  // run-length packed: the clear and plain areas take little room
  // The size is kept in 16 bits, so neither side may exceed 65535.
  image.width = uint16_t(m_width);
  image.height = uint16_t(m_height);
  image.descriptor = 0x28;  // top row first, 8 alpha bits
  image.pixels = m_pixels;
  return WriteTga(image);
}

BnkdImage ArtCanvas::Bank(const std::string& name) const {
  BnkdImage image{name, uint16_t(m_width), uint16_t(m_height), 0, 21, {}, {}};
  image.pixels.resize(m_pixels.size() * 4);
  // Lowest channel first gives blue, green, red, alpha: 0xFF102030 becomes 30 20 10 FF.
  char* out = image.pixels.data();
  for (uint32_t p : m_pixels)
    for (int shift : {0, 8, 16, 24}) *out++ = char(Channel(p, shift));
  return image;
}

BnkdImage ArtCanvas::PaletteBank(const std::string& name) const {
  static constexpr float kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  BnkdImage image{name, uint16_t(m_width), uint16_t(m_height), 8, 41, ArtPalette(), {}};
  image.pixels.resize(m_pixels.size());
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) {
      const uint32_t p = At(x, y);
      uint8_t index = 0;
      if (Channel(p, 24) >= 128) {
        // The pixel's place picks one of 16 thresholds from about 0.03 to 0.97, the same for all
        // three channels, in a pattern repeating every 4 pixels.
        const float d = (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
        // Red varies slowest and blue fastest, after the clear index: white is 1 + (5 * 7 + 6) * 6
        // + 5 = 252.
        index = uint8_t(1 + (Level(int(Channel(p, 16)), kReds, d) * kGreens + Level(int(Channel(p, 8)), kGreens, d)) *
                                kBlues +
                        Level(int(Channel(p, 0)), kBlues, d));
      }
      image.pixels[size_t(y) * size_t(m_width) + size_t(x)] = char(index);
    }
  return image;
}

// Expects pixels not yet packed, as it does not check compression. If packing fails or saves
// nothing, the image comes back unchanged.
BnkdImage ArtPacked(BnkdImage image) {
  std::string packed(image.pixels.size() + image.pixels.size() / 8 + 64, '\0');
  uint32_t size = 0;
  if (!qvk::NLZCompress(packed.data(), uint32_t(packed.size()), size, image.pixels.data(),
                        uint32_t(image.pixels.size())) ||
      size >= image.pixels.size())
    return image;
  packed.resize(size);
  image.pixels = std::move(packed);
  image.compression = 1;
  return image;
}

const std::vector<uint32_t>& ArtPalette() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<uint32_t> palette = [] {
    std::vector<uint32_t> entries(256, 0);
    for (int r = 0; r < kReds; ++r)
      for (int g = 0; g < kGreens; ++g)
        for (int b = 0; b < kBlues; ++b) {
          // Integer division sets the steps: reds and blues go up by 51, greens run 0, 42, 85,
          // 127, 170, 212, 255.
          const auto level = [](int v, int levels) { return uint32_t(v * 255 / (levels - 1)); };
          entries[size_t(1 + (r * kGreens + g) * kBlues + b)] =
              0xFF000000u | level(r, kReds) << 16 | level(g, kGreens) << 8 | level(b, kBlues);
        }
    return entries;
  }();
  return palette;
}

}  // namespace zorvtest
