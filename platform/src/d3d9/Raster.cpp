#include "Raster.h"

#include "PassMasks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <emmintrin.h>
#include <immintrin.h>

namespace layer::d3d9 {
namespace {

struct Colour {
  uint32_t a, r, g, b;
};

Colour Unpack(uint32_t argb) {
  return Colour{argb >> 24, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255};
}

uint32_t Pack(const Colour& c) {
  return (c.a << 24) | (c.r << 16) | (c.g << 8) | c.b;
}

// Whether the fast paths may use AVX2 where the processor has it.
bool g_avx2 = true;

// 4x4 ordered-dither thresholds (0..15).
constexpr uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

constexpr double kSubpixel = 256.0;
constexpr double kCoordinateLimit = 1099511627776.0;  // 2^40 texel/256 units

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The pixel at or left of (above) a position in 1/256 pixel, and the one at
// or right of (below) it: a shift floors.
int64_t PixelFloor(int64_t subpixels) {
  return subpixels >> 8;
}

int64_t PixelCeil(int64_t subpixels) {
  return -(-subpixels >> 8);
}

// std::nearbyint (ties to even) converted, in the processor's one
// conversion instruction: it rounds in the current mode, as nearbyint does.
// Outside the 64-bit range, or not a number, it gives INT64_MIN.
[[gnu::always_inline]] inline int64_t RoundToInt64(double v) {
  return _mm_cvtsd_si64(_mm_set_sd(v));
}

// A texel coordinate in 1/256 units, bounded so that it always converts.
[[gnu::always_inline]] inline int64_t ToSubtexel(double s) {
  double scaled = s * kSubpixel;
  if (!(scaled > -kCoordinateLimit)) return static_cast<int64_t>(-kCoordinateLimit);
  if (!(scaled < kCoordinateLimit)) return static_cast<int64_t>(kCoordinateLimit);
  return RoundToInt64(scaled);
}

// Address for an index outside the texture.
int AddressOutside(DWORD mode, int64_t i, int size) {
  switch (mode) {
    case D3DTADDRESS_MIRROR: {
      int64_t m = i % (2 * size);
      if (m < 0) m += 2 * size;
      return static_cast<int>(m < size ? m : 2 * size - 1 - m);
    }
    case D3DTADDRESS_CLAMP:
      return static_cast<int>(std::clamp<int64_t>(i, 0, size - 1));
    case D3DTADDRESS_BORDER:
      return -1;
    case D3DTADDRESS_MIRRORONCE:
      return static_cast<int>(std::min<int64_t>(i < 0 ? -i - 1 : i, size - 1));
    default: {
      int64_t m = i % size;
      return static_cast<int>(m < 0 ? m + size : m);
    }
  }
}

// The texel index for an address mode; -1 for the border colour. Inline,
// since most indices lie inside, where every mode keeps them.
[[gnu::always_inline]] inline int Address(DWORD mode, int64_t i, int size) {
  return i >= 0 && i < size ? static_cast<int>(i) : AddressOutside(mode, i, size);
}

uint32_t Fetch(const Texel& t, int64_t i, int64_t j) {
  int x = Address(t.addressU, i, t.width);
  int y = Address(t.addressV, j, t.height);
  if (x < 0 || y < 0) return t.borderColour;
  return t.argb[static_cast<size_t>(y) * t.width + x];
}

uint32_t Lerp2(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t fs, uint32_t ft) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t top = ((c00 >> shift) & 255) * (256 - fs) + ((c10 >> shift) & 255) * fs;
    uint32_t bottom = ((c01 >> shift) & 255) * (256 - fs) + ((c11 >> shift) & 255) * fs;
    uint32_t v = (top * (256 - ft) + bottom * ft + 32768) >> 16;
    out |= v << shift;
  }
  return out;
}

uint32_t Argument(DWORD arg, const Colour& diffuse, const Colour& texel, const Colour& specular,
                  uint32_t factor, bool alphaChannel, uint32_t* rgbOut) {
  Colour c;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_TEXTURE:
      c = texel;
      break;
    case D3DTA_SPECULAR:
      c = specular;
      break;
    case D3DTA_TFACTOR:
      c = Unpack(factor);
      break;
    default:  // diffuse, and current at stage 0
      c = diffuse;
      break;
  }
  if (arg & D3DTA_ALPHAREPLICATE) c.r = c.g = c.b = c.a;
  if (arg & D3DTA_COMPLEMENT) c = Colour{255 - c.a, 255 - c.r, 255 - c.g, 255 - c.b};
  *rgbOut = Pack(c);
  return alphaChannel ? c.a : 0;
}

bool ReadsTexture(const StageOp& op) {
  bool one = (op.arg1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
  bool two = (op.arg2 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
  switch (op.op) {
    case D3DTOP_SELECTARG1:
      return one;
    case D3DTOP_SELECTARG2:
      return two;
    case D3DTOP_MODULATE:
      return one || two;
  }
  return false;
}

// One stage operation on the four channels; the caller takes rgb or alpha.
Colour Combine(const StageOp& op, const Colour& diffuse, const Colour& texel, const Colour& specular,
               uint32_t factor, bool hasTexture) {
  if (op.op == D3DTOP_DISABLE || (!hasTexture && ReadsTexture(op))) return diffuse;
  uint32_t one = 0, two = 0;
  Argument(op.arg1, diffuse, texel, specular, factor, false, &one);
  Argument(op.arg2, diffuse, texel, specular, factor, false, &two);
  if (op.op == D3DTOP_SELECTARG1) return Unpack(one);
  if (op.op == D3DTOP_SELECTARG2) return Unpack(two);
  Colour a = Unpack(one), b = Unpack(two);
  return Colour{Mul8(a.a, b.a), Mul8(a.r, b.r), Mul8(a.g, b.g), Mul8(a.b, b.b)};
}

uint32_t Factor(DWORD factor, uint32_t srcChannel, uint32_t srcAlpha, uint32_t dstChannel,
                uint32_t dstAlpha) {
  switch (factor) {
    case D3DBLEND_ZERO:
      return 0;
    case D3DBLEND_SRCCOLOR:
      return srcChannel;
    case D3DBLEND_INVSRCCOLOR:
      return 255 - srcChannel;
    case D3DBLEND_SRCALPHA:
      return srcAlpha;
    case D3DBLEND_INVSRCALPHA:
      return 255 - srcAlpha;
    case D3DBLEND_DESTALPHA:
      return dstAlpha;
    case D3DBLEND_INVDESTALPHA:
      return 255 - dstAlpha;
    case D3DBLEND_DESTCOLOR:
      return dstChannel;
    case D3DBLEND_INVDESTCOLOR:
      return 255 - dstChannel;
    default:  // ONE
      return 255;
  }
}

uint32_t BlendChannel(const PixelState& s, uint32_t src, uint32_t srcAlpha, uint32_t dst, uint32_t dstAlpha,
                      bool alphaChannel) {
  uint32_t sa = alphaChannel ? src : srcAlpha;
  uint32_t da = alphaChannel ? dst : dstAlpha;
  int32_t x = static_cast<int32_t>(Mul8(src, Factor(s.srcBlend, src, sa, dst, da)));
  int32_t y = static_cast<int32_t>(Mul8(dst, Factor(s.destBlend, src, sa, dst, da)));
  switch (s.blendOp) {
    case D3DBLENDOP_SUBTRACT:
      return static_cast<uint32_t>(std::max(0, x - y));
    case D3DBLENDOP_REVSUBTRACT:
      return static_cast<uint32_t>(std::max(0, y - x));
    case D3DBLENDOP_MIN:
      return std::min(src, dst);
    case D3DBLENDOP_MAX:
      return std::max(src, dst);
    default:
      return static_cast<uint32_t>(std::min(255, x + y));
  }
}

Colour Blend(const PixelState& s, const Colour& src, const Colour& dst) {
  return Colour{
      BlendChannel(s, src.a, src.a, dst.a, dst.a, true), BlendChannel(s, src.r, src.a, dst.r, dst.a, false),
      BlendChannel(s, src.g, src.a, dst.g, dst.a, false), BlendChannel(s, src.b, src.a, dst.b, dst.a, false)};
}

uint32_t DitherChannel(uint32_t value, int bits, uint32_t threshold) {
  int lost = 8 - bits;
  if (lost <= 0 || lost > 4) return value;
  return std::min<uint32_t>(255, value + (threshold >> (4 - lost)));
}

// What a fragment brings to the pixel pipeline.
struct Fragment {
  int x, y;
  double z;
  Colour diffuse;
  Colour specular;
  int64_t s256, t256;
};

// Stage 0 and the specular add: the fragment's colour before the tests.
uint32_t ShadeColour(const PixelState& s, uint32_t texelArgb, const Colour& diffuse, const Colour& specular) {
  const bool hasTexture = s.texture.argb != nullptr;
  const Colour texel = hasTexture ? Unpack(texelArgb) : Colour{255, 255, 255, 255};
  Colour rgb = Combine(s.colour, diffuse, texel, specular, s.textureFactor, hasTexture);
  Colour alpha = Combine(s.alpha, diffuse, texel, specular, s.textureFactor, hasTexture);
  Colour out{alpha.a, rgb.r, rgb.g, rgb.b};
  if (s.specular) {
    out.r = std::min<uint32_t>(255, out.r + specular.r);
    out.g = std::min<uint32_t>(255, out.g + specular.g);
    out.b = std::min<uint32_t>(255, out.b + specular.b);
  }
  return Pack(out);
}

// The alpha test, the depth range and the Z test (with its write).
bool Passes(const PixelState& s, uint32_t alpha, int x, int y, double z) {
  if (s.alphaTest && !Compare(s.alphaFunc, alpha, s.alphaRef)) return false;
  return DepthPasses(s, x, y, z);
}

// Blending, the write mask, dither and the store of one pixel.
void Store(const PixelState& s, int x, int y, uint32_t argb) {
  if ((s.writeMask & 0xF) == 0) return;
  Image& target = *s.target;
  uint8_t* pixel = target.Row(y) + x * ColourBytes(target.format);
  Colour out = Unpack(argb);
  const Colour dst = Unpack(ReadPixel(target.format, pixel));
  if (s.blend) out = Blend(s, out, dst);
  if (!(s.writeMask & D3DCOLORWRITEENABLE_RED)) out.r = dst.r;
  if (!(s.writeMask & D3DCOLORWRITEENABLE_GREEN)) out.g = dst.g;
  if (!(s.writeMask & D3DCOLORWRITEENABLE_BLUE)) out.b = dst.b;
  if (!(s.writeMask & D3DCOLORWRITEENABLE_ALPHA)) out.a = dst.a;
  if (s.dither) {
    const ChannelBits bits = ChannelBitsOf(target.format);
    const uint32_t threshold = kBayer[y & 3][x & 3];
    out.r = DitherChannel(out.r, bits.r, threshold);
    out.g = DitherChannel(out.g, bits.g, threshold);
    out.b = DitherChannel(out.b, bits.b, threshold);
  }
  WritePixel(target.format, pixel, Pack(out));
}

void ShadePixel(const PixelState& s, bool linear, const Fragment& f) {
  const uint32_t texel = s.texture.argb != nullptr ? SampleTexture(s.texture, f.s256, f.t256, linear) : 0;
  const uint32_t argb = ShadeColour(s, texel, f.diffuse, f.specular);
  if (Passes(s, argb >> 24, f.x, f.y, f.z)) Store(s, f.x, f.y, argb);
}

// An attribute over the triangle: value = a + b x + c y at pixel centres.
struct Plane {
  double a, b, c;
  double At(double x, double y) const { return a + b * x + c * y; }
};

struct Setup {
  double x[3], y[3];
  double det;
  Plane Make(double v0, double v1, double v2) const {
    Plane p;
    p.b = ((v1 - v0) * (y[2] - y[0]) - (v2 - v0) * (y[1] - y[0])) / det;
    p.c = ((v2 - v0) * (x[1] - x[0]) - (v1 - v0) * (x[2] - x[0])) / det;
    p.a = v0 - p.b * x[0] - p.c * y[0];
    return p;
  }
};

// Four colour channels, constant or interpolated.
struct ColourPlanes {
  bool constant = true;
  Colour value{};
  Plane channel[4];  // unset while constant, when nothing reads it: zeroing showed in every set-up

  void Build(const Setup& setup, uint32_t c0, uint32_t c1, uint32_t c2) {
    constant = c0 == c1 && c1 == c2;
    value = Unpack(c0);
    if (constant) return;
    for (int i = 0; i < 4; ++i) {
      int shift = 24 - 8 * i;
      channel[i] = setup.Make((c0 >> shift) & 255, (c1 >> shift) & 255, (c2 >> shift) & 255);
    }
  }
  Colour At(double x, double y) const {
    if (constant) return value;
    uint32_t v[4];
    for (int i = 0; i < 4; ++i)
      v[i] = static_cast<uint32_t>(std::clamp(std::nearbyint(channel[i].At(x, y)), 0.0, 255.0));
    return Colour{v[0], v[1], v[2], v[3]};
  }
};

// Each channel times the matching channel of a scale, by Mul8.
uint32_t ScaleChannels(uint32_t argb, uint32_t scale) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= Mul8((argb >> shift) & 255, (scale >> shift) & 255) << shift;
  return out;
}

// A per-channel map from texel to fragment colour, valid while the stage's
// other inputs are constant and no colour argument replicates the texel's
// alpha; built by running the stage itself on grey texels. The device runs
// on one thread, so one cached map serves consecutive draws.
struct ColourLut {
  uint8_t a[256], r[256], g[256], b[256];
  bool identity;   // every channel maps to itself
  bool scales;     // each channel c maps v to Mul8(v, c[255]): a modulation
  uint32_t scale;  // the ARGB of c[255]
  uint32_t Map(uint32_t texel) const {
    return (uint32_t{a[texel >> 24]} << 24) | (uint32_t{r[(texel >> 16) & 255]} << 16) |
           (uint32_t{g[(texel >> 8) & 255]} << 8) | b[texel & 255];
  }
};

struct LutKey {
  StageOp colour, alpha;
  uint32_t factor, diffuse, specular;
  bool specularOn;
  bool operator==(const LutKey& o) const {
    return colour.op == o.colour.op && colour.arg1 == o.colour.arg1 && colour.arg2 == o.colour.arg2 &&
           alpha.op == o.alpha.op && alpha.arg1 == o.alpha.arg1 && alpha.arg2 == o.alpha.arg2 &&
           factor == o.factor && diffuse == o.diffuse && specular == o.specular && specularOn == o.specularOn;
  }
};

// Fills a map for the stage with the given constant inputs.
void BuildLut(const PixelState& s, const Colour& diffuse, const Colour& specular, ColourLut* lut) {
  for (uint32_t v = 0; v < 256; ++v) {
    const uint32_t out = ShadeColour(s, v * 0x01010101u, diffuse, specular);
    lut->a[v] = static_cast<uint8_t>(out >> 24);
    lut->r[v] = static_cast<uint8_t>(out >> 16);
    lut->g[v] = static_cast<uint8_t>(out >> 8);
    lut->b[v] = static_cast<uint8_t>(out);
  }
  lut->identity = true;
  lut->scales = true;
  lut->scale = lut->Map(0xFFFFFFFFu);
  for (uint32_t v = 0; v < 256; ++v) {
    lut->identity = lut->identity && lut->a[v] == v && lut->r[v] == v && lut->g[v] == v && lut->b[v] == v;
    lut->scales = lut->scales && lut->Map(v * 0x01010101u) == ScaleChannels(v * 0x01010101u, lut->scale);
  }
}

// The map for the stage's state; a few recent ones are kept, since draws
// often alternate between a handful of colours.
const ColourLut* LutFor(const PixelState& s, const Colour& diffuse, const Colour& specular) {
  if ((s.colour.arg1 | s.colour.arg2) & D3DTA_ALPHAREPLICATE) return nullptr;
  constexpr int kKept = 8;
  static LutKey s_keys[kKept]{};
  static ColourLut s_luts[kKept]{};
  static int s_used = 0, s_next = 0;
  const LutKey key{s.colour, s.alpha, s.textureFactor, Pack(diffuse), Pack(specular), s.specular};
  for (int i = 0; i < s_used; ++i)
    if (s_keys[i] == key) return &s_luts[i];
  const int slot = s_next;
  s_next = (s_next + 1) % kKept;
  s_used = std::max(s_used, slot + 1);
  BuildLut(s, diffuse, specular, &s_luts[slot]);
  s_keys[slot] = key;
  return &s_luts[slot];
}

// Mul8 of two channels at once: lanes in bits 0-7 and 16-23.
inline uint32_t Mul8Pair(uint32_t lanes, uint32_t m) {
  const uint32_t t = lanes * m + 0x00800080u;
  return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Two lanes of 9-bit sums, each limited to 255.
inline uint32_t SaturatePair(uint32_t sum) {
  const uint32_t over = sum & 0x01000100u;
  return (sum | (over - (over >> 8))) & 0x00FF00FFu;
}

// Ordinary alpha blending (ADD, SRCALPHA, INVSRCALPHA) of one pixel: every
// channel, alpha included, is src * a + dst * (255 - a).
inline uint32_t BlendOver(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24, ia = 255 - a;
  const uint32_t rb = SaturatePair(Mul8Pair(src & 0x00FF00FFu, a) + Mul8Pair(dst & 0x00FF00FFu, ia));
  const uint32_t ag =
      SaturatePair(Mul8Pair((src >> 8) & 0x00FF00FFu, a) + Mul8Pair((dst >> 8) & 0x00FF00FFu, ia));
  return rb | (ag << 8);
}

// BlendOver of four pixels in SSE2, channel for channel the same arithmetic
// (16-bit lanes: t = x m + 128, (t + (t >> 8)) >> 8, sums limited to 255).
inline __m128i Mul8Lanes(__m128i x, __m128i m) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, m), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// ScaleChannels over a run, four pixels at a time; answers how many it did.
int ScaleRun(const uint32_t* in, uint32_t scale, int n, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i m = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(scale)), zero);
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    const __m128i lo = Mul8Lanes(_mm_unpacklo_epi8(x, zero), m);
    const __m128i hi = Mul8Lanes(_mm_unpackhi_epi8(x, zero), m);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
  }
  return k;
}

inline __m128i BlendOverHalf(__m128i src, __m128i dst) {
  __m128i a = _mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_min_epi16(_mm_add_epi16(Mul8Lanes(src, a), Mul8Lanes(dst, ia)), _mm_set1_epi16(255));
}

inline __m128i BlendOver4(__m128i src, __m128i dst) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = BlendOverHalf(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
  const __m128i hi = BlendOverHalf(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
  return _mm_packus_epi16(lo, hi);
}

// Four blended pixels of a 32-bit target; pixels with alpha 0 keep the
// bytes they had, as the one-pixel path leaves them.
template <D3DFORMAT kFormat>
void BlendStore4(uint8_t* pixel, const uint32_t* argb) {
  const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb));
  const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i dst = kFormat == D3DFMT_X8R8G8B8 ? _mm_or_si128(raw, opaque) : raw;
  __m128i out = BlendOver4(src, dst);
  if (kFormat == D3DFMT_X8R8G8B8) out = _mm_or_si128(out, opaque);
  const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(src, opaque), _mm_setzero_si128());
  out = _mm_or_si128(_mm_and_si128(clear, raw), _mm_andnot_si128(clear, out));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), out);
}

// Four unblended pixels of a 32-bit target.
template <D3DFORMAT kFormat>
void CopyStore4(uint8_t* pixel, const uint32_t* argb) {
  __m128i out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb));
  if (kFormat == D3DFMT_X8R8G8B8) out = _mm_or_si128(out, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), out);
}

// Four R5G6B5 pixels as ARGB (alpha 255), expanded as ReadPixel does.
inline __m128i Expand565x4(const uint8_t* pixel) {
  const __m128i v =
      _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel)), _mm_setzero_si128());
  const __m128i r = _mm_and_si128(_mm_srli_epi32(v, 11), _mm_set1_epi32(31));
  const __m128i g = _mm_and_si128(_mm_srli_epi32(v, 5), _mm_set1_epi32(63));
  const __m128i b = _mm_and_si128(v, _mm_set1_epi32(31));
  const __m128i r8 = _mm_or_si128(_mm_slli_epi32(r, 3), _mm_srli_epi32(r, 2));
  const __m128i g8 = _mm_or_si128(_mm_slli_epi32(g, 2), _mm_srli_epi32(g, 4));
  const __m128i b8 = _mm_or_si128(_mm_slli_epi32(b, 3), _mm_srli_epi32(b, 2));
  return _mm_or_si128(_mm_or_si128(_mm_set1_epi32(static_cast<int>(0xFF000000u)), _mm_slli_epi32(r8, 16)),
                      _mm_or_si128(_mm_slli_epi32(g8, 8), b8));
}

// Four ARGB pixels to R5G6B5 after adding the dither thresholds (bytes,
// saturating at 255: the dither rule), stored.
inline void Pack565x4(uint8_t* pixel, __m128i argb, __m128i thresholds) {
  const __m128i x = _mm_adds_epu8(argb, thresholds);
  const __m128i r = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(x, 19), _mm_set1_epi32(31)), 11);
  const __m128i g = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(x, 10), _mm_set1_epi32(63)), 5);
  const __m128i b = _mm_and_si128(_mm_srli_epi32(x, 3), _mm_set1_epi32(31));
  const __m128i bias = _mm_set1_epi32(0x8000);
  const __m128i v = _mm_sub_epi32(_mm_or_si128(_mm_or_si128(r, g), b), bias);
  const __m128i packed = _mm_add_epi16(_mm_packs_epi32(v, v), _mm_set1_epi16(static_cast<short>(0x8000)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(pixel), packed);
}

// The thresholds of four pixels from x on row y (x a multiple of 4 apart
// repeats them): 5-bit channels take t >> 1, the 6-bit one t >> 2.
inline __m128i DitherThresholds(int x, int y, bool dither) {
  if (!dither) return _mm_setzero_si128();
  uint32_t lanes[4];
  for (int i = 0; i < 4; ++i) {
    const uint32_t t = kBayer[y & 3][(x + i) & 3];
    lanes[i] = ((t >> 1) << 16) | ((t >> 2) << 8) | (t >> 1);
  }
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes));
}

// The same four-pixel steps eight at a time in AVX2 (lane-local unpacks and
// packs keep the pixel order), used when the processor has it.
#define LAYER_AVX2 __attribute__((target("avx2")))

LAYER_AVX2 inline __m256i Mul8Lanes8(__m256i x, __m256i m) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, m), _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

LAYER_AVX2 inline __m256i BlendOverHalf8(__m256i src, __m256i dst) {
  __m256i a = _mm256_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return _mm256_min_epi16(_mm256_add_epi16(Mul8Lanes8(src, a), Mul8Lanes8(dst, ia)), _mm256_set1_epi16(255));
}

LAYER_AVX2 inline __m256i BlendOver8(__m256i src, __m256i dst) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = BlendOverHalf8(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero));
  const __m256i hi = BlendOverHalf8(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero));
  return _mm256_packus_epi16(lo, hi);
}

// Eight blended pixels of a 32-bit target, the lanes of mask only (the
// others neither read nor written).
template <D3DFORMAT kFormat>
LAYER_AVX2 inline void BlendStore8(uint8_t* pixel, __m256i src, __m256i raw, __m256i mask) {
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i dst = kFormat == D3DFMT_X8R8G8B8 ? _mm256_or_si256(raw, opaque) : raw;
  __m256i out = BlendOver8(src, dst);
  if (kFormat == D3DFMT_X8R8G8B8) out = _mm256_or_si256(out, opaque);
  const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(src, opaque), _mm256_setzero_si256());
  out = _mm256_blendv_epi8(out, raw, clear);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(pixel), mask, out);
}

// The source of a blended run: a row of pixels as they are.
struct RowPixels {
  const uint32_t* argb;
  LAYER_AVX2 __m256i Load8(int k) const {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + k));
  }
  LAYER_AVX2 __m256i Load8(int k, __m256i mask) const {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(argb + k), mask);
  }
};

// Blended runs on a 32-bit target, eight at a time and the rest in one
// masked step (no branch per pixel).
template <D3DFORMAT kFormat, class Source>
LAYER_AVX2 void BlendRun32Avx2(uint8_t* pixel, const Source& source, int n) {
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i all = _mm256_set1_epi32(-1);
  int k = 0;
  for (; k + 8 <= n; k += 8, pixel += 32) {
    const __m256i src = source.Load8(k);
    // Alpha 0 everywhere leaves the pixels; alpha 255 everywhere gives the source.
    const int opaqueLanes =
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(src, opaque), opaque)));
    const int clearLanes = _mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(src, opaque), _mm256_setzero_si256())));
    if (clearLanes == 0xFF) continue;
    if (opaqueLanes == 0xFF) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), src);
      continue;
    }
    BlendStore8<kFormat>(pixel, src, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel)), all);
  }
  if (k < n) {
    const __m256i mask =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(n - k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i src = source.Load8(k, mask);
    BlendStore8<kFormat>(pixel, src, _mm256_maskload_epi32(reinterpret_cast<const int*>(pixel), mask), mask);
  }
}

// One channel (at bit `shift`) of sixteen ARGB pixels in 16-bit lanes; the
// pack puts the groups of four pixels in the order 0, 2, 1, 3.
LAYER_AVX2 inline __m256i Channel16(__m256i first, __m256i second, int shift) {
  const __m256i byte = _mm256_set1_epi32(255);
  return _mm256_packus_epi32(_mm256_and_si256(_mm256_srli_epi32(first, shift), byte),
                             _mm256_and_si256(_mm256_srli_epi32(second, shift), byte));
}

// One channel of sixteen pixels as it will be packed: blended over the
// target's channel with the arithmetic of BlendOver when kBlend, then the
// saturating threshold add when kDither.
template <bool kBlend, bool kDither>
LAYER_AVX2 inline __m256i StoredChannel16(__m256i src, __m256i dst, __m256i a, __m256i ia,
                                          __m256i threshold) {
  const __m256i max = _mm256_set1_epi16(255);
  __m256i out = src;
  if (kBlend) out = _mm256_min_epi16(_mm256_add_epi16(Mul8Lanes8(src, a), Mul8Lanes8(dst, ia)), max);
  if (kDither) out = _mm256_min_epi16(_mm256_add_epi16(out, threshold), max);
  return out;
}

// A 5- or 6-bit channel in 16-bit lanes widened to 8 bits, as ReadPixel does.
LAYER_AVX2 inline __m256i Widen16(__m256i c, int up, int down) {
  return _mm256_or_si256(_mm256_slli_epi16(c, up), _mm256_srli_epi16(c, down));
}

// Sixteen pixels of an R5G6B5 target with each channel in its own register
// (no lanes spent on alpha), a their alphas. The row is read and written in
// the pack's group order, and the dither thresholds repeat every four
// pixels, so that order needs no care.
template <bool kBlend, bool kDither>
LAYER_AVX2 inline void Planar565x16(uint8_t* pixel, __m256i first, __m256i second, __m256i a, __m256i t5,
                                    __m256i t6) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i raw = zero, r8 = zero, g8 = zero, b8 = zero;
  if (kBlend) {
    raw = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel)), 0xD8);
    r8 = Widen16(_mm256_srli_epi16(raw, 11), 3, 2);
    g8 = Widen16(_mm256_and_si256(_mm256_srli_epi16(raw, 5), _mm256_set1_epi16(63)), 2, 4);
    b8 = Widen16(_mm256_and_si256(raw, _mm256_set1_epi16(31)), 3, 2);
  }
  const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  const __m256i r = StoredChannel16<kBlend, kDither>(Channel16(first, second, 16), r8, a, ia, t5);
  const __m256i g = StoredChannel16<kBlend, kDither>(Channel16(first, second, 8), g8, a, ia, t6);
  const __m256i b = StoredChannel16<kBlend, kDither>(Channel16(first, second, 0), b8, a, ia, t5);
  __m256i out =
      _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(r, _mm256_set1_epi16(0xF8)), 8),
                                      _mm256_slli_epi16(_mm256_and_si256(g, _mm256_set1_epi16(0xFC)), 3)),
                      _mm256_srli_epi16(b, 3));
  // Blended without dither, alpha 0 leaves the pixel as it was.
  if (kBlend && !kDither) out = _mm256_blendv_epi8(out, raw, _mm256_cmpeq_epi16(a, zero));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), _mm256_permute4x64_epi64(out, 0xD8));
}

// Runs of sixteen on an R5G6B5 target; answers how many pixels it did.
// Blending gives the source at alpha 255, so opaque groups skip it, and
// without dither, groups of alpha 0 are left as they are.
template <bool kBlend, bool kDither>
LAYER_AVX2 int Run565Planar(uint8_t* pixel, const uint32_t* argb, int n, __m128i thresholds4) {
  const __m256i thresholds = _mm256_broadcastsi128_si256(thresholds4);
  const __m256i t5 = Channel16(thresholds, thresholds, 0), t6 = Channel16(thresholds, thresholds, 8);
  int k = 0;
  for (; k + 16 <= n; k += 16, pixel += 32) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + k));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + k + 8));
    const __m256i a = Channel16(first, second, 24);
    if (kBlend) {
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(a, _mm256_set1_epi16(255))) == -1) {
        Planar565x16<false, kDither>(pixel, first, second, a, t5, t6);
        continue;
      }
      if (!kDither && _mm256_movemask_epi8(_mm256_cmpeq_epi16(a, _mm256_setzero_si256())) == -1) continue;
    }
    Planar565x16<kBlend, kDither>(pixel, first, second, a, t5, t6);
  }
  return k;
}

// Runs of eight on an R5G6B5 target (blended or not, dithered or not).
template <bool kBlend>
LAYER_AVX2 int Run565Avx2(uint8_t* pixel, const uint32_t* argb, int n, __m128i thresholds4, bool dither) {
  const __m256i thresholds = _mm256_broadcastsi128_si256(thresholds4);
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int k = dither ? Run565Planar<kBlend, true>(pixel, argb, n, thresholds4)
                 : Run565Planar<kBlend, false>(pixel, argb, n, thresholds4);
  pixel += 2 * k;
  for (; k + 8 <= n; k += 8, pixel += 16) {
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + k));
    __m256i out = src;
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
    if (kBlend) {
      const __m256i v = _mm256_cvtepu16_epi32(raw);
      const __m256i r = _mm256_and_si256(_mm256_srli_epi32(v, 11), _mm256_set1_epi32(31));
      const __m256i g = _mm256_and_si256(_mm256_srli_epi32(v, 5), _mm256_set1_epi32(63));
      const __m256i b = _mm256_and_si256(v, _mm256_set1_epi32(31));
      const __m256i dst = _mm256_or_si256(
          _mm256_or_si256(opaque, _mm256_slli_epi32(
                                      _mm256_or_si256(_mm256_slli_epi32(r, 3), _mm256_srli_epi32(r, 2)), 16)),
          _mm256_or_si256(
              _mm256_slli_epi32(_mm256_or_si256(_mm256_slli_epi32(g, 2), _mm256_srli_epi32(g, 4)), 8),
              _mm256_or_si256(_mm256_slli_epi32(b, 3), _mm256_srli_epi32(b, 2))));
      out = BlendOver8(src, dst);
    }
    const __m256i x = _mm256_adds_epu8(out, thresholds);
    const __m256i r5 =
        _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(x, 19), _mm256_set1_epi32(31)), 11);
    const __m256i g6 =
        _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(x, 10), _mm256_set1_epi32(63)), 5);
    const __m256i b5 = _mm256_and_si256(_mm256_srli_epi32(x, 3), _mm256_set1_epi32(31));
    const __m256i packed32 = _mm256_or_si256(_mm256_or_si256(r5, g6), b5);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(packed32, packed32), 0x08);
    __m128i written = _mm256_castsi256_si128(packed);
    if (kBlend && !dither) {
      const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(src, opaque), _mm256_setzero_si256());
      const __m128i clear16 =
          _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packs_epi32(clear, clear), 0x08));
      written = _mm_or_si128(_mm_and_si128(clear16, raw), _mm_andnot_si128(clear16, written));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), written);
  }
  return k;
}

// Static initialisation may run before the processor checks are set up.
bool ProcessorHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}
const bool kHasAvx2 = ProcessorHasAvx2();

inline uint32_t Load565(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
  return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

inline void Store565(uint8_t* p, uint32_t argb) {
  const uint16_t v =
      static_cast<uint16_t>((((argb >> 19) & 31) << 11) | (((argb >> 10) & 63) << 5) | ((argb >> 3) & 31));
  std::memcpy(p, &v, 2);
}

// Stores for whole spans with every channel written: no blending or
// ordinary alpha blending, on 32-bit and R5G6B5 targets.
// R5G6B5 packing after the ordered dither, by table: for each of the 16
// thresholds and each 8-bit value, the 5-bit and 6-bit results.
struct DitherTables {
  uint8_t five[16][256];
  uint8_t six[16][256];
  DitherTables() {
    for (uint32_t t = 0; t < 16; ++t) {
      for (uint32_t v = 0; v < 256; ++v) {
        five[t][v] = static_cast<uint8_t>(DitherChannel(v, 5, t) >> 3);
        six[t][v] = static_cast<uint8_t>(DitherChannel(v, 6, t) >> 2);
      }
    }
  }
};
const DitherTables kDither;

template <bool kBlend, D3DFORMAT kFormat>
void StoreRun(const PixelState& s, int y, int x0, int n, const uint32_t* argb) {
  constexpr int kBytes = kFormat == D3DFMT_R5G6B5 ? 2 : 4;
  uint8_t* pixel = s.target->Row(y) + x0 * kBytes;
  const bool dither = kFormat == D3DFMT_R5G6B5 && s.dither;
  int k = 0;
  if constexpr (kFormat != D3DFMT_R5G6B5) {
    if (kBlend && kHasAvx2 && g_avx2) return BlendRun32Avx2<kFormat>(pixel, RowPixels{argb}, n);
    for (; k + 4 <= n; k += 4, pixel += 16) {
      if (kBlend) {
        BlendStore4<kFormat>(pixel, argb + k);
      } else {
        CopyStore4<kFormat>(pixel, argb + k);
      }
    }
  }
  if constexpr (kFormat == D3DFMT_R5G6B5) {
    const __m128i thresholds = DitherThresholds(x0, y, dither);
    if (kHasAvx2 && g_avx2) {
      k = Run565Avx2<kBlend>(pixel, argb, n, thresholds, dither);
      pixel += k * kBytes;
    }
    for (; k + 4 <= n; k += 4, pixel += 8) {
      __m128i out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb + k));
      if (kBlend) {
        const __m128i raw = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel));
        out = BlendOver4(out, Expand565x4(pixel));
        // Without dither, alpha 0 leaves the pixel as it was.
        if (!dither) {
          const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
          const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb + k));
          const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(src, opaque), _mm_setzero_si128());
          Pack565x4(pixel, out, thresholds);
          const __m128i clear16 = _mm_packs_epi32(clear, clear);
          const __m128i written = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel));
          _mm_storel_epi64(reinterpret_cast<__m128i*>(pixel),
                           _mm_or_si128(_mm_and_si128(clear16, raw), _mm_andnot_si128(clear16, written)));
          continue;
        }
      }
      Pack565x4(pixel, out, thresholds);
    }
  }
  for (; k < n; ++k, pixel += kBytes) {
    uint32_t out = argb[k];
    if (kBlend) {
      const uint32_t a = out >> 24;
      if (a == 0 && !dither) continue;  // the destination stays as it is (dither would still move it)
      if (a != 255) {
        uint32_t dst;
        if constexpr (kFormat == D3DFMT_R5G6B5) {
          dst = Load565(pixel);
        } else {
          std::memcpy(&dst, pixel, 4);
          if (kFormat == D3DFMT_X8R8G8B8) dst |= 0xFF000000u;
        }
        out = BlendOver(out, dst);
      }
    }
    if constexpr (kFormat == D3DFMT_R5G6B5) {
      if (dither) {
        const uint32_t t = kBayer[y & 3][(x0 + k) & 3];
        const uint16_t v =
            static_cast<uint16_t>((kDither.five[t][(out >> 16) & 255] << 11) |
                                  (kDither.six[t][(out >> 8) & 255] << 5) | kDither.five[t][out & 255]);
        std::memcpy(pixel, &v, 2);
      } else {
        Store565(pixel, out);
      }
    } else {
      if (kFormat == D3DFMT_X8R8G8B8) out |= 0xFF000000u;
      std::memcpy(pixel, &out, 4);
    }
  }
}

// out[k] = in[n - 1 - k], four at a time.
void ReverseCopy(const uint32_t* in, int n, uint32_t* out) {
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + n - 4 - k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_shuffle_epi32(four, _MM_SHUFFLE(0, 1, 2, 3)));
  }
  for (; k < n; ++k) out[k] = in[n - 1 - k];
}

// n pixels of a 32-bit target set to one value.
void FillRow(uint8_t* pixel, int n, uint32_t value) {
  const __m128i four = _mm_set1_epi32(static_cast<int>(value));
  int k = 0;
  for (; k + 4 <= n; k += 4, pixel += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), four);
  for (; k < n; ++k, pixel += 4) std::memcpy(pixel, &value, 4);
}

// FillRow in 32-byte stores.
LAYER_AVX2 void FillRowAvx2(uint8_t* pixel, int n, uint32_t value) {
  const __m256i eight = _mm256_set1_epi32(static_cast<int>(value));
  int k = 0;
  for (; k + 8 <= n; k += 8, pixel += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), eight);
  FillRow(pixel, n - k, value);
}

// The row fill of this processor.
auto FillRowFunction() {
  return kHasAvx2 && g_avx2 ? FillRowAvx2 : FillRow;
}

using StoreFunction = void (*)(const PixelState&, int, int, int, const uint32_t*);

StoreFunction FastStore(const PixelState& s) {
  if ((s.writeMask & 0xF) != 0xF) return nullptr;
  const bool over = s.blend && s.blendOp == D3DBLENDOP_ADD && s.srcBlend == D3DBLEND_SRCALPHA &&
                    s.destBlend == D3DBLEND_INVSRCALPHA;
  const bool copy =
      !s.blend || (s.blendOp == D3DBLENDOP_ADD && s.srcBlend == D3DBLEND_ONE && s.destBlend == D3DBLEND_ZERO);
  if (!over && !copy) return nullptr;
  switch (s.target->format) {
    case D3DFMT_A8R8G8B8:
      return over ? StoreRun<true, D3DFMT_A8R8G8B8> : StoreRun<false, D3DFMT_A8R8G8B8>;
    case D3DFMT_X8R8G8B8:
      return over ? StoreRun<true, D3DFMT_X8R8G8B8> : StoreRun<false, D3DFMT_X8R8G8B8>;
    case D3DFMT_R5G6B5:
      return over ? StoreRun<true, D3DFMT_R5G6B5> : StoreRun<false, D3DFMT_R5G6B5>;
    default:
      return nullptr;
  }
}

// Whether a plane value times 256 is a whole number small enough that adding
// pixel coordinates stays exact.
bool OnSubtexelGrid(double value, int64_t* scaled) {
  const double v = value * kSubpixel;
  if (!(std::fabs(v) < 268435456.0) || std::floor(v) != v) return false;
  *scaled = static_cast<int64_t>(v);
  return true;
}

// What sampling takes along one texture axis at one coordinate: the two
// texel indices after addressing (-1: the border colour) and the second's
// weight in 1/256 (0 for point sampling, which reads only the first).
struct AxisTaps {
  int first, second;
  uint32_t weight;
};

[[gnu::always_inline]] inline AxisTaps TapsAt(DWORD mode, int64_t s256, int size, bool linear) {
  if (!linear) {
    const int i = Address(mode, s256 >> 8, size);
    return AxisTaps{i, i, 0};
  }
  const int64_t s = s256 - 128;
  return AxisTaps{Address(mode, s >> 8, size), Address(mode, (s >> 8) + 1, size),
                  static_cast<uint32_t>(s & 255)};
}

// The taps of each pixel column of the triangle being drawn, a field an
// array so that vector steps load them directly; the device runs on one
// thread and draws one triangle or rectangle at a time, so one set serves.
struct ColumnTaps {
  std::vector<int32_t> first, second;
  std::vector<uint32_t> weight;
  bool inside = true;  // no column takes the border colour
  // Inside, weight 0 everywhere and first[i] = first[0] + i: each row's
  // texels lie side by side in the texture.
  bool consecutive = false;
};

ColumnTaps& ColumnTapsBuffer() {
  static ColumnTaps s_taps;
  return s_taps;
}

// The taps of the columns left + from, left + from + 1, ... for s = a + b x.
[[gnu::always_inline]] inline void FillColumnTaps(double a, double b, DWORD mode, int size, bool linear,
                                                  int64_t left, size_t from, ColumnTaps* taps) {
  for (size_t i = from; i < taps->first.size(); ++i) {
    const double x = static_cast<double>(left + static_cast<int64_t>(i));
    const AxisTaps c = TapsAt(mode, ToSubtexel(a + b * x), size, linear);
    taps->first[i] = c.first;
    taps->second[i] = c.second;
    taps->weight[i] = c.weight;
    taps->inside = taps->inside && c.first >= 0 && c.second >= 0;
  }
}

void FillColumnTapsBaseline(double a, double b, DWORD mode, int size, bool linear, int64_t left,
                            ColumnTaps* taps) {
  FillColumnTaps(a, b, mode, size, linear, left, 0, taps);
}

// FillColumnTaps four columns at a time, with the same arithmetic in double
// lanes (bounded, rounded in the current mode, floored by an exact division
// by 256), while every tap of the four lies inside the texture; from the
// first four that do not, the scalar steps.
LAYER_AVX2 void FillColumnTapsAvx2(double a, double b, DWORD mode, int size, bool linear, int64_t left,
                                   ColumnTaps* taps) {
  const size_t count = taps->first.size();
  const __m256d offsets = _mm256_setr_pd(0, 1, 2, 3);
  const __m256d bias = _mm256_set1_pd(linear ? 128.0 : 0.0);
  const __m256d lowest = _mm256_set1_pd(0), highest = _mm256_set1_pd(size - (linear ? 2 : 1));
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m256d x =
        _mm256_add_pd(_mm256_set1_pd(static_cast<double>(left + static_cast<int64_t>(i))), offsets);
    const __m256d s = _mm256_add_pd(_mm256_set1_pd(a), _mm256_mul_pd(_mm256_set1_pd(b), x));
    // max answers its second operand for a value that is not a number, as ToSubtexel bounds it.
    __m256d scaled =
        _mm256_max_pd(_mm256_mul_pd(s, _mm256_set1_pd(kSubpixel)), _mm256_set1_pd(-kCoordinateLimit));
    scaled = _mm256_min_pd(scaled, _mm256_set1_pd(kCoordinateLimit));
    const __m256d shifted = _mm256_sub_pd(_mm256_round_pd(scaled, _MM_FROUND_CUR_DIRECTION), bias);
    const __m256d index = _mm256_floor_pd(_mm256_mul_pd(shifted, _mm256_set1_pd(1.0 / kSubpixel)));
    const __m256d outside =
        _mm256_or_pd(_mm256_cmp_pd(index, lowest, _CMP_LT_OQ), _mm256_cmp_pd(index, highest, _CMP_GT_OQ));
    if (_mm256_movemask_pd(outside) != 0) break;
    const __m128i first = _mm256_cvtpd_epi32(index);
    const __m256d weight = _mm256_sub_pd(shifted, _mm256_mul_pd(index, _mm256_set1_pd(kSubpixel)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(taps->first.data() + i), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(taps->second.data() + i),
                     linear ? _mm_add_epi32(first, _mm_set1_epi32(1)) : first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(taps->weight.data() + i),
                     linear ? _mm256_cvtpd_epi32(weight) : _mm_setzero_si128());
  }
  FillColumnTaps(a, b, mode, size, linear, left, i, taps);
}

// Per channel: (c0 (256 - w) + c1 w + 128) >> 8, the filter along one axis
// when the other axis has weight 0.
uint32_t Lerp1(uint32_t c0, uint32_t c1, uint32_t w) {
  const uint32_t w0 = 256 - w;
  const uint32_t rb = ((c0 & 0x00FF00FFu) * w0 + (c1 & 0x00FF00FFu) * w + 0x00800080u) >> 8;
  const uint32_t ag = ((c0 >> 8) & 0x00FF00FFu) * w0 + ((c1 >> 8) & 0x00FF00FFu) * w + 0x00800080u;
  return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

// One texel from a column's and a row's taps (the rows already read: null
// for the border colour), filtered as SampleTexture does, leaving out the
// reads a zero weight ignores.
uint32_t AxisTexel(const uint32_t* top, const uint32_t* bottom, uint32_t border, int first, int second,
                   uint32_t columnWeight, uint32_t rowWeight) {
  auto at = [border](const uint32_t* line, int i) { return line == nullptr || i < 0 ? border : line[i]; };
  if (rowWeight == 0) {
    const uint32_t left = at(top, first);
    return columnWeight == 0 ? left : Lerp1(left, at(top, second), columnWeight);
  }
  if (columnWeight == 0) return Lerp1(at(top, first), at(bottom, first), rowWeight);
  return Lerp2(at(top, first), at(top, second), at(bottom, first), at(bottom, second), columnWeight,
               rowWeight);
}

// Lerp1 of 16-bit channel lanes with 16-bit weights: c0 (256 - w) + c1 w +
// 128 stays below 65536.
LAYER_AVX2 inline __m256i Lerp1Lanes(__m256i c0, __m256i c1, __m256i w) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(c0, _mm256_sub_epi16(_mm256_set1_epi16(256), w)),
                                     _mm256_mullo_epi16(c1, w));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), 8);
}

// Lerp1 of eight pixel pairs with a weight a pixel (32-bit lanes).
LAYER_AVX2 inline __m256i Lerp1x8(__m256i c0, __m256i c1, __m256i w) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i both = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
  const __m256i lo = Lerp1Lanes(_mm256_unpacklo_epi8(c0, zero), _mm256_unpacklo_epi8(c1, zero),
                                _mm256_unpacklo_epi32(both, both));
  const __m256i hi = Lerp1Lanes(_mm256_unpackhi_epi8(c0, zero), _mm256_unpackhi_epi8(c1, zero),
                                _mm256_unpackhi_epi32(both, both));
  return _mm256_packus_epi16(lo, hi);
}

// Lerp2 of the channels of four texel quads in 16-bit lanes, w and iw the
// column weights fs and 256 - fs of each lane, ft and ift the rows' ones.
// Lerp2 gives (S + 32768) >> 16 of S = top (256 - ft) + bottom ft, top and
// bottom the column sums, each at most 255 * 256. Split into bytes, top =
// 256 th + tl (bottom likewise), S = 256 H + L with H = th ift + bh ft and
// L = tl ift + bl ft, both within 16 bits; (S + 32768) >> 16 is then
// (H + (L >> 8) + 128) >> 8, whose sum stays below 65536 as S / 256 does.
LAYER_AVX2 inline __m256i Lerp2Lanes(__m256i c00, __m256i c10, __m256i c01, __m256i c11, __m256i iw,
                                     __m256i w, __m256i ift, __m256i ft) {
  const __m256i top = _mm256_add_epi16(_mm256_mullo_epi16(c00, iw), _mm256_mullo_epi16(c10, w));
  const __m256i bottom = _mm256_add_epi16(_mm256_mullo_epi16(c01, iw), _mm256_mullo_epi16(c11, w));
  const __m256i byte = _mm256_set1_epi16(255);
  const __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(top, 8), ift),
                                        _mm256_mullo_epi16(_mm256_srli_epi16(bottom, 8), ft));
  const __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(top, byte), ift),
                                       _mm256_mullo_epi16(_mm256_and_si256(bottom, byte), ft));
  const __m256i sum =
      _mm256_add_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(low, 8)), _mm256_set1_epi16(128));
  return _mm256_srli_epi16(sum, 8);
}

// Lerp2 of eight texel quads with a column weight a pixel and one row
// weight, rounded as Lerp2 rounds.
LAYER_AVX2 inline __m256i Lerp2x8(__m256i c00, __m256i c10, __m256i c01, __m256i c11, __m256i fs,
                                  __m256i ft) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(256);
  const __m256i both = _mm256_or_si256(fs, _mm256_slli_epi32(fs, 16));
  const __m256i wLo = _mm256_unpacklo_epi32(both, both), wHi = _mm256_unpackhi_epi32(both, both);
  const __m256i ft16 = _mm256_or_si256(ft, _mm256_slli_epi32(ft, 16)), ift16 = _mm256_sub_epi16(full, ft16);
  const __m256i lo = Lerp2Lanes(_mm256_unpacklo_epi8(c00, zero), _mm256_unpacklo_epi8(c10, zero),
                                _mm256_unpacklo_epi8(c01, zero), _mm256_unpacklo_epi8(c11, zero),
                                _mm256_sub_epi16(full, wLo), wLo, ift16, ft16);
  const __m256i hi = Lerp2Lanes(_mm256_unpackhi_epi8(c00, zero), _mm256_unpackhi_epi8(c10, zero),
                                _mm256_unpackhi_epi8(c01, zero), _mm256_unpackhi_epi8(c11, zero),
                                _mm256_sub_epi16(full, wHi), wHi, ift16, ft16);
  return _mm256_packus_epi16(lo, hi);
}

// The texels of a texture row at eight indices: permutes of the sixteen
// from base when every index lies among them inside the row, else a gather.
LAYER_AVX2 inline __m256i RowTexels8(const uint32_t* row, int rowLength, int base, __m256i index) {
  if (base >= 0 && base + 16 <= rowLength) {
    const __m256i at = _mm256_sub_epi32(index, _mm256_set1_epi32(base));
    const __m256i outside = _mm256_srli_epi32(at, 4);  // at < 0 or at > 15
    if (_mm256_testz_si256(outside, outside)) {
      const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base));
      const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base + 8));
      return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, at), _mm256_permutevar8x32_epi32(high, at),
                                _mm256_cmpgt_epi32(at, _mm256_set1_epi32(7)));
    }
  }
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), index, 4);
}

// AxisTexel for eight columns whose taps all lie inside the texture. A
// stretch reads few texels for eight pixels, so they come by permutes. With
// both weights, a column of weight 0 gives Lerp1 along the rows as Lerp2
// does: (256 X + 32768) >> 16 is (X + 128) >> 8.
LAYER_AVX2 inline __m256i AxisTexels8(const uint32_t* top, const uint32_t* bottom, int rowLength,
                                      uint32_t rowWeight, const int32_t* first, const int32_t* second,
                                      const uint32_t* weight) {
  const __m256i i0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first));
  const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight));
  // Columns run either way: the lower end of the eight starts the window.
  const int base = std::min(first[0], first[7]);
  const __m256i left = RowTexels8(top, rowLength, base, i0);
  if (_mm256_testz_si256(w, w)) {
    return rowWeight == 0 ? left
                          : Lerp1x8(left, RowTexels8(bottom, rowLength, base, i0),
                                    _mm256_set1_epi32(static_cast<int>(rowWeight)));
  }
  const __m256i i1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second));
  const __m256i right = RowTexels8(top, rowLength, base, i1);
  if (rowWeight == 0) return Lerp1x8(left, right, w);
  return Lerp2x8(left, right, RowTexels8(bottom, rowLength, base, i0),
                 RowTexels8(bottom, rowLength, base, i1), w, _mm256_set1_epi32(static_cast<int>(rowWeight)));
}

LAYER_AVX2 int AxisRunAvx2(const uint32_t* top, const uint32_t* bottom, int rowLength, uint32_t rowWeight,
                           const int32_t* first, const int32_t* second, const uint32_t* weight, int n,
                           uint32_t* out) {
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                        AxisTexels8(top, bottom, rowLength, rowWeight, first + k, second + k, weight + k));
  }
  return k;
}

// Lerp1 of two rows with one weight, eight at a time; answers how many it did.
LAYER_AVX2 int LerpRowsAvx2(const uint32_t* top, const uint32_t* bottom, uint32_t w, int n, uint32_t* out) {
  const __m256i weight = _mm256_set1_epi32(static_cast<int>(w));
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + k));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + k));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), Lerp1x8(a, b, weight));
  }
  return k;
}

// The source of a blended run: two texture rows filtered with one weight,
// as LerpRowsAvx2 does, without a pass through a buffer.
struct LerpedPixels {
  const uint32_t* top;
  const uint32_t* bottom;
  uint32_t weight;
  LAYER_AVX2 __m256i Load8(int k) const {
    return Lerp1x8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + k)),
                   _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + k)),
                   _mm256_set1_epi32(static_cast<int>(weight)));
  }
  LAYER_AVX2 __m256i Load8(int k, __m256i mask) const {
    return Lerp1x8(_mm256_maskload_epi32(reinterpret_cast<const int*>(top + k), mask),
                   _mm256_maskload_epi32(reinterpret_cast<const int*>(bottom + k), mask),
                   _mm256_set1_epi32(static_cast<int>(weight)));
  }
};

// The source of a blended run: the texels of column taps inside the texture
// on one row's taps, as AxisRunAvx2 and AxisTexel filter them.
struct AxisPixels {
  const uint32_t* top;
  const uint32_t* bottom;
  int rowLength;
  uint32_t rowWeight;
  const int32_t* first;
  const int32_t* second;
  const uint32_t* weight;
  LAYER_AVX2 __m256i Load8(int k) const {
    return AxisTexels8(top, bottom, rowLength, rowWeight, first + k, second + k, weight + k);
  }
  // The masks of a run are its first lanes.
  LAYER_AVX2 __m256i Load8(int k, __m256i mask) const {
    const int count =
        __builtin_popcount(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(mask))));
    uint32_t texels[8] = {};
    for (int j = 0; j < count; ++j)
      texels[j] = AxisTexel(top, bottom, 0, first[k + j], second[k + j], weight[k + j], rowWeight);
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels));
  }
};

// The source of a blended run: a row with its channels scaled, as ScaleRun
// scales them.
struct ScaledPixels {
  const uint32_t* argb;
  uint32_t scale;
  LAYER_AVX2 __m256i Scaled(__m256i x) const {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i m = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(scale)), zero);
    return _mm256_packus_epi16(Mul8Lanes8(_mm256_unpacklo_epi8(x, zero), m),
                               Mul8Lanes8(_mm256_unpackhi_epi8(x, zero), m));
  }
  LAYER_AVX2 __m256i Load8(int k) const {
    return Scaled(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + k)));
  }
  LAYER_AVX2 __m256i Load8(int k, __m256i mask) const {
    return Scaled(_mm256_maskload_epi32(reinterpret_cast<const int*>(argb + k), mask));
  }
};

// ScaleRun eight pixels at a time; answers how many it did.
LAYER_AVX2 int ScaleRunAvx2(const uint32_t* in, uint32_t scale, int n, uint32_t* out) {
  const ScaledPixels source{in, scale};
  int k = 0;
  for (; k + 8 <= n; k += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), source.Load8(k));
  return k;
}

// The blended run of a 32-bit target format for a source.
template <class Source>
auto BlendRunFunction(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 ? BlendRun32Avx2<D3DFMT_A8R8G8B8, Source>
                                   : BlendRun32Avx2<D3DFMT_X8R8G8B8, Source>;
}

constexpr int kChunk = 64;  // a chunk's alpha-test passes fit one 64-bit mask

// The pixels of `failing` (bit k: pixel k of n, of 2 or 4 bytes) take their
// saved bytes back, a vector of them at a time.
void PutBack(uint8_t* pixels, const uint8_t* saved, int bytes, int n, uint64_t failing) {
  const int step = 16 / bytes;
  const unsigned all = (1u << step) - 1;
  const __m128i lanes = bytes == 2 ? _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128) : _mm_setr_epi32(1, 2, 4, 8);
  int k = 0;
  for (; k + step <= n; k += step) {
    const unsigned bits = static_cast<unsigned>(failing >> k) & all;
    if (bits == 0) continue;
    auto* at = reinterpret_cast<__m128i*>(pixels + k * bytes);
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(saved + k * bytes));
    if (bits == all) {
      _mm_storeu_si128(at, old);
      continue;
    }
    const __m128i spread =
        bytes == 2 ? _mm_set1_epi16(static_cast<short>(bits)) : _mm_set1_epi32(static_cast<int>(bits));
    const __m128i selected = _mm_and_si128(spread, lanes);
    const __m128i take = bytes == 2 ? _mm_cmpeq_epi16(selected, lanes) : _mm_cmpeq_epi32(selected, lanes);
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(take, old), _mm_andnot_si128(take, _mm_loadu_si128(at))));
  }
  for (; k < n; ++k)
    if ((failing >> k) & 1) std::memcpy(pixels + k * bytes, saved + k * bytes, static_cast<size_t>(bytes));
}

bool g_fastSpans = true;

struct TriangleShader {
  const PixelState* state;
  bool linear;
  bool perspective;
  Plane z{}, s{}, t{}, q{};
  ColourPlanes diffuse, specular;
  // Fast paths, decided once per triangle; each gives the pixels the
  // per-pixel path would.
  // Texels 1:1 on the subtexel grid, either way round along each axis:
  // s256 = copyS + 256 copyStepS x, t256 = copyT + 256 copyStepT y.
  bool copy = false;
  int64_t copyS = 0, copyT = 0;
  int copyStepS = 1, copyStepT = 1;
  // s follows x only and t follows y only: the taps of each column of the
  // box from columnsLeft on, worked out once, and a row's taps once a row.
  const ColumnTaps* columns = nullptr;
  int columnsLeft = 0;
  const ColourLut* lut = nullptr;
  bool constantColour = false;  // untextured with constant colours: a chunk of that colour
  uint32_t colourRun[kChunk];
  bool fill = false;       // constant colour that every pixel of a 32-bit target takes as it is
  bool depthFree = false;  // no Z test, depth always inside [0, 1]
  bool testsFree = false;  // depth free and no alpha test
  // The tests run a chunk at a time ahead of the stores (pixels are
  // independent): the alphas that pass, null without an alpha test, and the
  // depth range and Z test unless depth free.
  bool chunkTests = false;
  const AlphaRange* alphaPasses = nullptr;
  DepthTest depth;
  StoreFunction store = nullptr;

  // The fast paths for the pixel columns left to right (inclusive).
  void Prepare(int64_t left, int64_t right) {
    if (!g_fastSpans) return;
    const PixelState& st = *state;
    const bool textured = st.texture.argb != nullptr;
    if (textured && !perspective && std::fabs(s.b) == 1.0 && s.c == 0.0 && t.b == 0.0 &&
        std::fabs(t.c) == 1.0 && OnSubtexelGrid(s.a, &copyS) && OnSubtexelGrid(t.a, &copyT)) {
      copy = !linear || (((copyS - 128) & 255) == 0 && ((copyT - 128) & 255) == 0);
      copyStepS = s.b > 0 ? 1 : -1;
      copyStepT = t.c > 0 ? 1 : -1;
    }
    if (textured && !copy && !perspective && s.c == 0.0 && t.b == 0.0) PrepareColumns(left, right);
    if (diffuse.constant && specular.constant) {
      if (textured) {
        lut = LutFor(st, diffuse.value, specular.value);
      } else {
        constantColour = true;
        std::fill_n(colourRun, kChunk, ShadeColour(st, 0, diffuse.value, specular.value));
      }
    }
    const bool zConstant = z.b == 0.0 && z.c == 0.0;
    const double zValue = static_cast<float>(z.a);
    depthFree = !(st.depth != nullptr && st.zTest) && zConstant && zValue >= 0.0 && zValue <= 1.0;
    testsFree = depthFree && !st.alphaTest;
    chunkTests = true;
    if (st.alphaTest) alphaPasses = AlphaPasses(st.alphaFunc, st.alphaRef);
    if (!depthFree) depth.Prepare(st, z.a, z.b, z.c, kHasAvx2 && g_avx2);
    store = FastStore(st);
    // Both fast stores leave an opaque colour as it is (ordinary blending
    // gives the source at alpha 255), so the rows are plain fills.
    const D3DFORMAT format = st.target->format;
    fill = constantColour && testsFree && store != nullptr && (colourRun[0] >> 24) == 255 &&
           (format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8);
  }

  // With c = 0, s.At(x, y) differs from a + b x at most in the sign of a
  // zero, which the subtexel conversion drops: each column has one s.
  void PrepareColumns(int64_t left, int64_t right) {
    const Texel& tex = state->texture;
    ColumnTaps& taps = ColumnTapsBuffer();
    const size_t count = static_cast<size_t>(right - left + 1);
    taps.first.resize(count);
    taps.second.resize(count);
    taps.weight.resize(count);
    taps.inside = true;
    (kHasAvx2 && g_avx2 ? FillColumnTapsAvx2 : FillColumnTapsBaseline)(s.a, s.b, tex.addressU, tex.width,
                                                                       linear, left, &taps);
    taps.consecutive = taps.inside;
    for (size_t i = 0; i < count && taps.consecutive; ++i)
      taps.consecutive = taps.weight[i] == 0 && taps.first[i] == taps.first[0] + static_cast<int32_t>(i);
    columns = &taps;
    columnsLeft = static_cast<int>(left);
  }

  // The span's texels from the column taps and the row's taps: in place
  // when the row reads side-by-side texels unfiltered.
  // The taps of row y; with t.b = 0 every column of the row has them.
  AxisTaps RowTaps(int y, int x0) const {
    const Texel& tex = state->texture;
    return TapsAt(tex.addressV, ToSubtexel(t.At(static_cast<double>(x0), y)), tex.height, linear);
  }

  const uint32_t* AxisTexels(int y, int x0, int n, uint32_t* buffer) const {
    const Texel& tex = state->texture;
    const AxisTaps row = RowTaps(y, x0);
    const uint32_t* top = row.first < 0 ? nullptr : tex.argb + static_cast<size_t>(row.first) * tex.width;
    const uint32_t* bottom =
        row.second < 0 ? nullptr : tex.argb + static_cast<size_t>(row.second) * tex.width;
    const size_t c = static_cast<size_t>(x0 - columnsLeft);
    const int32_t* first = columns->first.data() + c;
    const int32_t* second = columns->second.data() + c;
    const uint32_t* weight = columns->weight.data() + c;
    const bool avx2 = kHasAvx2 && g_avx2;
    int k = 0;
    if (columns->consecutive && top != nullptr && bottom != nullptr) {
      if (row.weight == 0) return top + first[0];
      if (avx2) k = LerpRowsAvx2(top + first[0], bottom + first[0], row.weight, n, buffer);
      for (; k < n; ++k) buffer[k] = Lerp1(top[first[k]], bottom[first[k]], row.weight);
      return buffer;
    }
    if (avx2 && columns->inside && top != nullptr && bottom != nullptr)
      k = AxisRunAvx2(top, bottom, tex.width, row.weight, first, second, weight, n, buffer);
    for (; k < n; ++k)
      buffer[k] = AxisTexel(top, bottom, tex.borderColour, first[k], second[k], weight[k], row.weight);
    return buffer;
  }

  // The span's texels: straight from the texture row when a 1:1 run lies
  // inside it, else sampled into the buffer.
  const uint32_t* Texels(int y, int x0, int n, uint32_t* buffer) const {
    const Texel& tex = state->texture;
    if (columns != nullptr) return AxisTexels(y, x0, n, buffer);
    if (copy) {
      const int64_t bias = linear ? 128 : 0;
      const int64_t i0 = ((copyS - bias) >> 8) + copyStepS * x0, j = ((copyT - bias) >> 8) + copyStepT * y;
      // The run's texels lie inside one texture row: read it in place, or backwards.
      const int64_t low = copyStepS > 0 ? i0 : i0 - (n - 1), high = copyStepS > 0 ? i0 + n - 1 : i0;
      if (low >= 0 && high < tex.width && j >= 0 && j < tex.height) {
        const uint32_t* row = tex.argb + static_cast<size_t>(j) * tex.width;
        if (copyStepS > 0) return row + i0;
        ReverseCopy(row + low, n, buffer);
        return buffer;
      }
      for (int k = 0; k < n; ++k) buffer[k] = Fetch(tex, i0 + copyStepS * k, j);
      return buffer;
    }
    for (int k = 0; k < n; ++k) {
      const int x = x0 + k;
      double ss = s.At(x, y), tt = t.At(x, y);
      if (perspective) {
        const double w = q.At(x, y);
        ss /= w;
        tt /= w;
      }
      buffer[k] = SampleTexture(tex, ToSubtexel(ss), ToSubtexel(tt), linear);
    }
    return buffer;
  }

  const uint32_t* Colours(int y, int x0, int n, const uint32_t* texel, uint32_t* out) const {
    if (lut != nullptr) {
      if (lut->identity) return texel;
      int k = 0;
      if (lut->scales) {
        k = kHasAvx2 && g_avx2 ? ScaleRunAvx2(texel, lut->scale, n, out) : 0;
        k += ScaleRun(texel + k, lut->scale, n - k, out + k);
      }
      for (; k < n; ++k) out[k] = lut->Map(texel[k]);
    } else if (constantColour) {
      return colourRun;
    } else {
      for (int k = 0; k < n; ++k) {
        out[k] = ShadeColour(*state, texel[k], diffuse.At(x0 + k, y), specular.At(x0 + k, y));
      }
    }
    return out;
  }

  void Span(int y, int x0, int x1) const {
    if (fill) {
      FillRowFunction()(state->target->Row(y) + 4 * static_cast<size_t>(x0), x1 - x0, colourRun[0]);
      return;
    }
    uint32_t texelBuffer[kChunk];
    uint32_t colourBuffer[kChunk];
    for (int start = x0; start < x1; start += kChunk) {
      const int n = std::min(kChunk, x1 - start);
      const uint32_t* texel = state->texture.argb != nullptr ? Texels(y, start, n, texelBuffer) : texelBuffer;
      const uint32_t* colour = Colours(y, start, n, texel, colourBuffer);
      if (testsFree && store != nullptr) {
        store(*state, y, start, n, colour);
        continue;
      }
      // Pixels are independent, so the tests may run ahead of the stores;
      // the passing runs then take the fast store.
      const uint64_t pass = Passing(y, start, n, colour);
      if (store != nullptr) {
        StorePassing(y, start, pass, colour);
        continue;
      }
      for (uint64_t rest = pass; rest != 0; rest &= rest - 1) {
        const int k = __builtin_ctzll(rest);
        Store(*state, start + k, y, colour[k]);
      }
    }
  }

  // Bit k set when pixel start + k of row y passes the alpha, range and Z
  // tests (their depth written).
  uint64_t Passing(int y, int start, int n, const uint32_t* colour) const {
    if (!chunkTests) {
      uint64_t pass = 0;
      for (int k = 0; k < n; ++k) {
        const int x = start + k;
        pass |= static_cast<uint64_t>(Passes(*state, colour[k] >> 24, x, y, static_cast<float>(z.At(x, y))))
                << k;
      }
      return pass;
    }
    uint64_t pass = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    if (alphaPasses != nullptr) pass = PassMask(*alphaPasses, colour, n);
    return depthFree ? pass : depth.Run(y, start, n, pass);
  }

  // The rows of a rectangle where no row needs shading: a plain fill, or
  // texels read one to one, forwards, from inside the texture and stored as
  // they are (or, blended in AVX2, scaled on the way), each row with one
  // store. False when neither holds.
  bool Rows(int top, int bottom, int left, int right) const {
    const int n = right - left;
    Image& target = *state->target;
    if (fill) {
      const auto fillRow = FillRowFunction();
      for (int y = top; y < bottom; ++y)
        fillRow(target.Row(y) + 4 * static_cast<size_t>(left), n, colourRun[0]);
      return true;
    }
    if (AxisRows(top, bottom, left, right)) return true;
    if (!copy || copyStepS < 0 || lut == nullptr || !testsFree || store == nullptr) return false;
    const bool scaled = !lut->identity;
    if (scaled && !(lut->scales && BlendsOverInAvx2())) return false;
    const Texel& tex = state->texture;
    const int64_t bias = linear ? 128 : 0;
    const int64_t i0 = ((copyS - bias) >> 8) + left;
    const int64_t j0 = ((copyT - bias) >> 8) + copyStepT * static_cast<int64_t>(top);
    const int64_t j1 = j0 + copyStepT * static_cast<int64_t>(bottom - 1 - top);
    if (i0 < 0 || i0 + n > tex.width || std::min(j0, j1) < 0 || std::max(j0, j1) >= tex.height) return false;
    const uint32_t* row = tex.argb + static_cast<size_t>(j0) * tex.width + i0;
    const ptrdiff_t step = static_cast<ptrdiff_t>(copyStepT) * tex.width;
    if (scaled) {
      const auto blendRun = BlendRunFunction<ScaledPixels>(target.format);
      for (int y = top; y < bottom; ++y, row += step)
        blendRun(target.Row(y) + 4 * static_cast<size_t>(left), ScaledPixels{row, lut->scale}, n);
    } else if (BlendsOverInAvx2()) {
      const auto blendRun = BlendRunFunction<RowPixels>(target.format);
      for (int y = top; y < bottom; ++y, row += step)
        blendRun(target.Row(y) + 4 * static_cast<size_t>(left), RowPixels{row}, n);
    } else {
      for (int y = top; y < bottom; ++y, row += step) store(*state, y, left, n, row);
    }
    return true;
  }

  // Blending on a 32-bit target with AVX2 is all one run step, so rows call it directly.
  bool BlendsOverInAvx2() const {
    const bool over = store == StoreRun<true, D3DFMT_A8R8G8B8> || store == StoreRun<true, D3DFMT_X8R8G8B8>;
    return over && kHasAvx2 && g_avx2;
  }

  // The rows of a rectangle sampled from column taps inside the texture,
  // blended as they are: each row's texels go straight into the blend, and
  // side-by-side ones are filtered between their two texture rows on the
  // way. A row reaching the border colour takes Span. False when the
  // rectangle is not such.
  bool AxisRows(int top, int bottom, int left, int right) const {
    if (columns == nullptr || !columns->inside || lut == nullptr || !lut->identity || !testsFree ||
        !BlendsOverInAvx2())
      return false;
    const Texel& tex = state->texture;
    Image& target = *state->target;
    const int n = right - left, first = columns->first[0];
    const auto blendRow = BlendRunFunction<RowPixels>(target.format);
    const auto blendLerped = BlendRunFunction<LerpedPixels>(target.format);
    const auto blendAxis = BlendRunFunction<AxisPixels>(target.format);
    for (int y = top; y < bottom; ++y) {
      const AxisTaps row = RowTaps(y, left);
      if (row.first < 0 || row.second < 0) {
        Span(y, left, right);
        continue;
      }
      const uint32_t* upper = tex.argb + static_cast<size_t>(row.first) * tex.width;
      const uint32_t* lower = tex.argb + static_cast<size_t>(row.second) * tex.width;
      uint8_t* pixel = target.Row(y) + 4 * static_cast<size_t>(left);
      if (!columns->consecutive) {
        blendAxis(pixel,
                  AxisPixels{upper, lower, tex.width, row.weight, columns->first.data(),
                             columns->second.data(), columns->weight.data()},
                  n);
      } else if (row.weight == 0) {
        blendRow(pixel, RowPixels{upper + first}, n);
      } else {
        blendLerped(pixel, LerpedPixels{upper + first, lower + first, row.weight}, n);
      }
    }
    return true;
  }

  // The pixels of pass (bit k: pixel start + k): a single run in one store;
  // several in one store from the first to the last, after which the ones
  // between that failed take their bytes back (pixels are independent).
  void StorePassing(int y, int start, uint64_t pass, const uint32_t* colour) const {
    if (pass == 0) return;
    const int first = __builtin_ctzll(pass), n = 64 - __builtin_clzll(pass) - first;
    const uint64_t failing = ~(pass >> first) & (n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1);
    if (failing == 0) {
      store(*state, y, start + first, n, colour + first);
      return;
    }
    Image& target = *state->target;
    const int bytes = ColourBytes(target.format);
    uint8_t* pixels = target.Row(y) + static_cast<size_t>(start + first) * bytes;
    uint8_t saved[kChunk * 4];
    std::memcpy(saved, pixels, static_cast<size_t>(n) * bytes);
    store(*state, y, start + first, n, colour + first);
    PutBack(pixels, saved, bytes, n, failing);
  }
};

// Minification when one pixel covers more than one texel.
bool UsesLinear(const Texel& texture, const ScreenVertex* v[3], double screenArea) {
  double tw = texture.width, th = texture.height;
  double uvArea =
      ((v[1]->u - v[0]->u) * (v[2]->v - v[0]->v) - (v[2]->u - v[0]->u) * (v[1]->v - v[0]->v)) * tw * th;
  bool minify = std::fabs(uvArea) > std::fabs(screenArea);
  return (minify ? texture.minFilter : texture.magFilter) == D3DTEXF_LINEAR;
}

struct Edge {
  int64_t stepX, stepY, value;  // value at the first pixel of the box
  int64_t bias;
};

Edge MakeEdge(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py) {
  int64_t dx = bx - ax, dy = by - ay;
  bool topLeft = dy < 0 || (dy == 0 && dx > 0);
  Edge e;
  e.stepX = -dy * 256;
  e.stepY = dx * 256;
  e.value = dx * (py * 256 - ay) - dy * (px * 256 - ax);
  e.bias = topLeft ? 0 : -1;
  return e;
}

int64_t Snap(float v) {
  return RoundToInt64(static_cast<double>(v) * kSubpixel);
}

// A triangle ready for its rows: snapped corners in clockwise order, the
// pixel box inside the viewport, and the shader's planes (its fast paths are
// chosen by Prepare, once the triangle is known to draw alone or as one
// rectangle).
struct PreparedTriangle {
  int64_t x[3], y[3];
  int64_t left, right, top, bottom;
  TriangleShader shader;
};

// False when the triangle is culled, degenerate or covers no pixel box.
bool SetUpTriangle(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b,
                   const ScreenVertex& c, PreparedTriangle* out) {
  const ScreenVertex* v[3] = {&a, &b, &c};
  int64_t* x = out->x;
  int64_t* y = out->y;
  for (int i = 0; i < 3; ++i) {
    x[i] = Snap(v[i]->x);
    y[i] = Snap(v[i]->y);
  }
  int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  if (area == 0) return false;
  // Positive area: clockwise on the screen (y grows downwards).
  if ((state.cull == D3DCULL_CCW && area < 0) || (state.cull == D3DCULL_CW && area > 0)) return false;
  const ScreenVertex* first = v[0];
  if (area < 0) {
    std::swap(v[1], v[2]);
    std::swap(x[1], x[2]);
    std::swap(y[1], y[2]);
  }
  out->left = std::max<int64_t>(PixelCeil(std::min({x[0], x[1], x[2]})), state.clipLeft);
  out->right = std::min<int64_t>(PixelFloor(std::max({x[0], x[1], x[2]})), state.clipRight - 1);
  out->top = std::max<int64_t>(PixelCeil(std::min({y[0], y[1], y[2]})), state.clipTop);
  out->bottom = std::min<int64_t>(PixelFloor(std::max({y[0], y[1], y[2]})), state.clipBottom - 1);
  if (out->left > out->right || out->top > out->bottom) return false;

  Setup setup;
  for (int i = 0; i < 3; ++i) {
    setup.x[i] = static_cast<double>(x[i]) / kSubpixel;
    setup.y[i] = static_cast<double>(y[i]) / kSubpixel;
  }
  setup.det = static_cast<double>(std::llabs(area)) / (kSubpixel * kSubpixel);

  TriangleShader& shader = out->shader;
  shader.state = &state;
  shader.z = setup.Make(v[0]->z, v[1]->z, v[2]->z);
  if (state.flatShade) {
    shader.diffuse.Build(setup, first->diffuse, first->diffuse, first->diffuse);
    shader.specular.Build(setup, first->specular, first->specular, first->specular);
  } else {
    shader.diffuse.Build(setup, v[0]->diffuse, v[1]->diffuse, v[2]->diffuse);
    shader.specular.Build(setup, v[0]->specular, v[1]->specular, v[2]->specular);
  }
  shader.linear = false;
  shader.perspective = false;
  if (state.texture.argb != nullptr) {
    const double tw = state.texture.width, th = state.texture.height;
    shader.linear = UsesLinear(state.texture, v, setup.det);
    shader.perspective = !(v[0]->rhw == v[1]->rhw && v[1]->rhw == v[2]->rhw);
    if (shader.perspective) {
      shader.s = setup.Make(v[0]->u * tw * v[0]->rhw, v[1]->u * tw * v[1]->rhw, v[2]->u * tw * v[2]->rhw);
      shader.t = setup.Make(v[0]->v * th * v[0]->rhw, v[1]->v * th * v[1]->rhw, v[2]->v * th * v[2]->rhw);
      shader.q = setup.Make(v[0]->rhw, v[1]->rhw, v[2]->rhw);
    } else {
      shader.s = setup.Make(v[0]->u * tw, v[1]->u * tw, v[2]->u * tw);
      shader.t = setup.Make(v[0]->v * th, v[1]->v * th, v[2]->v * th);
    }
  }
  return true;
}

void DrawRows(const PreparedTriangle& triangle) {
  const int64_t* x = triangle.x;
  const int64_t* y = triangle.y;
  const int64_t left = triangle.left, right = triangle.right, top = triangle.top;
  Edge e[3] = {MakeEdge(x[0], y[0], x[1], y[1], left, top), MakeEdge(x[1], y[1], x[2], y[2], left, top),
               MakeEdge(x[2], y[2], x[0], y[0], left, top)};
  // Each edge bounds a row's run: value + stepX (px - left) + bias >= 0 with
  // value growing by stepY a row. floor(value / |stepX|) is kept as a
  // quotient and remainder stepped row by row, so no division runs per row.
  struct RowBound {
    int64_t q, r, dq, dr, d;
    int sign;  // +1: the edge bounds the run's start, -1: its end, 0: horizontal
    int64_t value;
  } bounds[3];
  for (int i = 0; i < 3; ++i) {
    RowBound& b = bounds[i];
    b.value = e[i].value + e[i].bias;
    b.sign = e[i].stepX > 0 ? 1 : e[i].stepX < 0 ? -1 : 0;
    if (b.sign == 0) continue;
    b.d = e[i].stepX > 0 ? e[i].stepX : -e[i].stepX;
    b.q = FloorDiv(b.value, b.d);
    b.r = b.value - b.q * b.d;
    b.dq = FloorDiv(e[i].stepY, b.d);
    b.dr = e[i].stepY - b.dq * b.d;
  }
  for (int64_t py = top; py <= triangle.bottom; ++py) {
    int64_t first = left, last = right;
    for (int i = 0; i < 3; ++i) {
      RowBound& b = bounds[i];
      if (b.sign > 0) {
        first = std::max(first, left - b.q);
      } else if (b.sign < 0) {
        last = std::min(last, left + b.q);
      } else if (b.value < 0) {
        last = first - 1;
      }
      // On to the next row.
      if (b.sign == 0) {
        b.value += e[i].stepY;
        continue;
      }
      b.q += b.dq;
      b.r += b.dr;
      if (b.r >= b.d) {
        b.r -= b.d;
        ++b.q;
      }
    }
    if (first <= last)
      triangle.shader.Span(static_cast<int>(py), static_cast<int>(first), static_cast<int>(last) + 1);
  }
}

bool SamePlane(const Plane& a, const Plane& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c;
}

bool SameColours(const ColourPlanes& a, const ColourPlanes& b) {
  if (a.constant || b.constant) return a.constant == b.constant && Pack(a.value) == Pack(b.value);
  return std::equal(a.channel, a.channel + 4, b.channel, SamePlane);
}

// Whether two triangles give every pixel the same fragment.
bool SameShading(const TriangleShader& a, const TriangleShader& b) {
  return a.linear == b.linear && a.perspective == b.perspective && SamePlane(a.z, b.z) &&
         SamePlane(a.s, b.s) && SamePlane(a.t, b.t) && SamePlane(a.q, b.q) &&
         SameColours(a.diffuse, b.diffuse) && SameColours(a.specular, b.specular);
}

// The corners of an axis-aligned box (bit 0: right, bit 1: bottom) that a
// triangle's snapped corners take; 0 when one lies off them. Three distinct
// corners, since the triangle has an area.
unsigned BoxCorners(const PreparedTriangle& t, const int64_t box[4]) {
  unsigned corners = 0;
  for (int i = 0; i < 3; ++i) {
    const bool right = t.x[i] == box[1], bottom = t.y[i] == box[3];
    if ((!right && t.x[i] != box[0]) || (!bottom && t.y[i] != box[2])) return 0;
    corners |= 1u << ((right ? 1 : 0) | (bottom ? 2 : 0));
  }
  return corners;
}

// Whether two triangles tile the box of their corners, {x0, x1, y0, y1}:
// each takes three of its corners and they miss opposite ones, so they meet
// on a diagonal and the fill rule gives each pixel to one of them.
bool TileBox(const PreparedTriangle& a, const PreparedTriangle& b, int64_t box[4]) {
  box[0] = std::min({a.x[0], a.x[1], a.x[2], b.x[0], b.x[1], b.x[2]});
  box[1] = std::max({a.x[0], a.x[1], a.x[2], b.x[0], b.x[1], b.x[2]});
  box[2] = std::min({a.y[0], a.y[1], a.y[2], b.y[0], b.y[1], b.y[2]});
  box[3] = std::max({a.y[0], a.y[1], a.y[2], b.y[0], b.y[1], b.y[2]});
  const unsigned one = BoxCorners(a, box), two = BoxCorners(b, box);
  const unsigned missing = (one ^ 15u) | (two ^ 15u);
  return one != 0 && two != 0 && (missing == 9u || missing == 6u);
}

// Two triangles that tile an axis-aligned rectangle with the same shading
// draw as whole rows of it; false when they do not.
bool DrawRectangle(const PixelState& state, const ScreenVertex* first, const ScreenVertex* second) {
  PreparedTriangle a, b;
  int64_t box[4];
  if (!SetUpTriangle(state, first[0], first[1], first[2], &a) ||
      !SetUpTriangle(state, second[0], second[1], second[2], &b) || !TileBox(a, b, box) ||
      !SameShading(a.shader, b.shader))
    return false;
  // Left and top sides are in, right and bottom out.
  const int64_t left = std::max<int64_t>(PixelCeil(box[0]), state.clipLeft);
  const int64_t right = std::min<int64_t>(PixelCeil(box[1]), state.clipRight);
  const int64_t top = std::max<int64_t>(PixelCeil(box[2]), state.clipTop);
  const int64_t bottom = std::min<int64_t>(PixelCeil(box[3]), state.clipBottom);
  if (left >= right) return true;
  a.shader.Prepare(left, right - 1);
  if (top >= bottom || a.shader.Rows(static_cast<int>(top), static_cast<int>(bottom), static_cast<int>(left),
                                     static_cast<int>(right)))
    return true;
  for (int64_t py = top; py < bottom; ++py)
    a.shader.Span(static_cast<int>(py), static_cast<int>(left), static_cast<int>(right));
  return true;
}

}  // namespace

void EnableFastSpans(bool enable) {
  g_fastSpans = enable;
}

void EnableAvx2(bool enable) {
  g_avx2 = enable;
}

bool Compare(DWORD func, uint32_t value, uint32_t reference) {
  switch (func) {
    case D3DCMP_NEVER:
      return false;
    case D3DCMP_LESS:
      return value < reference;
    case D3DCMP_EQUAL:
      return value == reference;
    case D3DCMP_LESSEQUAL:
      return value <= reference;
    case D3DCMP_GREATER:
      return value > reference;
    case D3DCMP_NOTEQUAL:
      return value != reference;
    case D3DCMP_GREATEREQUAL:
      return value >= reference;
    default:
      return true;
  }
}

uint32_t SampleTexture(const Texel& texture, int64_t s256, int64_t t256, bool linear) {
  if (!linear) return Fetch(texture, s256 >> 8, t256 >> 8);
  int64_t s = s256 - 128, t = t256 - 128;
  int64_t i = s >> 8, j = t >> 8;
  uint32_t fs = static_cast<uint32_t>(s & 255), ft = static_cast<uint32_t>(t & 255);
  return Lerp2(Fetch(texture, i, j), Fetch(texture, i + 1, j), Fetch(texture, i, j + 1),
               Fetch(texture, i + 1, j + 1), fs, ft);
}

void DrawTriangle(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b,
                  const ScreenVertex& c) {
  PreparedTriangle triangle;
  if (!SetUpTriangle(state, a, b, c, &triangle)) return;
  triangle.shader.Prepare(triangle.left, triangle.right);
  DrawRows(triangle);
}

void DrawTrianglePair(const PixelState& state, const ScreenVertex* first, const ScreenVertex* second) {
  if (!g_fastSpans || !DrawRectangle(state, first, second)) {
    DrawTriangle(state, first[0], first[1], first[2]);
    DrawTriangle(state, second[0], second[1], second[2]);
  }
}

void DrawLine(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b) {
  const double ax = Snap(a.x) / kSubpixel, ay = Snap(a.y) / kSubpixel;
  const double bx = Snap(b.x) / kSubpixel, by = Snap(b.y) / kSubpixel;
  const double dx = bx - ax, dy = by - ay;
  if (dx == 0 && dy == 0) return;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const double from = xMajor ? ax : ay, to = xMajor ? bx : by;
  // A pixel is lit when the line leaves its diamond: the major coordinate
  // passes the pixel's far corner inside the segment. The last pixel is the
  // one whose diamond holds the end point.
  int64_t first, last;
  if (to > from) {
    first = static_cast<int64_t>(std::floor(from - 0.5)) + 1;
    last = static_cast<int64_t>(std::floor(state.lastPixel ? to + 0.5 : to - 0.5));
  } else {
    first = static_cast<int64_t>(std::ceil(state.lastPixel ? to - 0.5 : to + 0.5));
    last = static_cast<int64_t>(std::ceil(from + 0.5)) - 1;
  }
  const double tw = state.texture.width, th = state.texture.height;
  for (int64_t major = first; major <= last; ++major) {
    double t = std::clamp((static_cast<double>(major) - from) / (to - from), 0.0, 1.0);
    double minor = (xMajor ? ay + t * dy : ax + t * dx);
    int64_t other = static_cast<int64_t>(std::floor(minor + 0.5));
    int64_t px = xMajor ? major : other, py = xMajor ? other : major;
    if (px < state.clipLeft || px >= state.clipRight || py < state.clipTop || py >= state.clipBottom)
      continue;
    Fragment f;
    f.x = static_cast<int>(px);
    f.y = static_cast<int>(py);
    f.z = static_cast<float>(a.z + t * (b.z - a.z));
    auto lerp = [t](uint32_t c0, uint32_t c1) {
      Colour p = Unpack(c0), q = Unpack(c1);
      auto mix = [t](uint32_t m, uint32_t n) {
        return static_cast<uint32_t>(std::nearbyint(m + t * (static_cast<double>(n) - m)));
      };
      return Colour{mix(p.a, q.a), mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b)};
    };
    f.diffuse = state.flatShade ? Unpack(a.diffuse) : lerp(a.diffuse, b.diffuse);
    f.specular = state.flatShade ? Unpack(a.specular) : lerp(a.specular, b.specular);
    f.s256 = ToSubtexel((a.u + t * (b.u - a.u)) * tw);
    f.t256 = ToSubtexel((a.v + t * (b.v - a.v)) * th);
    ShadePixel(state, state.texture.magFilter == D3DTEXF_LINEAR, f);
  }
}

}  // namespace layer::d3d9
