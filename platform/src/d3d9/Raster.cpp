#include "Raster.h"

#include "CoverMap.h"
#include "PassMasks.h"
#include "RasterStores.h"
#include "RasterTexels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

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

// What a fragment brings to the pixel pipeline.
struct Fragment {
  int x, y;
  double z;
  Colour diffuse;
  Colour specular;
  int64_t s256, t256;
};

inline void AddSpecular(const Colour& specular, Colour* out) {
  out->r = std::min<uint32_t>(255, out->r + specular.r);
  out->g = std::min<uint32_t>(255, out->g + specular.g);
  out->b = std::min<uint32_t>(255, out->b + specular.b);
}

// Stage 0 and the specular add: the fragment's colour before the tests.
uint32_t ShadeColour(const PixelState& s, uint32_t texelArgb, const Colour& diffuse, const Colour& specular) {
  const bool hasTexture = s.texture.argb != nullptr;
  const Colour texel = hasTexture ? Unpack(texelArgb) : Colour{255, 255, 255, 255};
  Colour rgb = Combine(s.colour, diffuse, texel, specular, s.textureFactor, hasTexture);
  Colour alpha = Combine(s.alpha, diffuse, texel, specular, s.textureFactor, hasTexture);
  Colour out{alpha.a, rgb.r, rgb.g, rgb.b};
  if (s.specular) AddSpecular(specular, &out);
  return Pack(out);
}

// Whether a stage operation is the texture times the diffuse colour, with
// plain arguments (at stage 0 the current colour is the diffuse one).
bool ModulatesTextureByDiffuse(const StageOp& op) {
  const auto diffuse = [](DWORD arg) { return arg == D3DTA_DIFFUSE || arg == D3DTA_CURRENT; };
  return op.op == D3DTOP_MODULATE &&
         ((op.arg1 == D3DTA_TEXTURE && diffuse(op.arg2)) || (diffuse(op.arg1) && op.arg2 == D3DTA_TEXTURE));
}

// ShadeColour's result when both channel sets modulate the texture by the
// diffuse colour.
uint32_t ModulatedColour(const PixelState& s, uint32_t texelArgb, const Colour& diffuse,
                         const Colour& specular) {
  const Colour t = Unpack(texelArgb);
  Colour out{Mul8(t.a, diffuse.a), Mul8(t.r, diffuse.r), Mul8(t.g, diffuse.g), Mul8(t.b, diffuse.b)};
  if (s.specular) AddSpecular(specular, &out);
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
    for (int i = 0; i < 4; ++i) v[i] = static_cast<uint32_t>(RoundChannel(channel[i].At(x, y)));
    return Colour{v[0], v[1], v[2], v[3]};
  }

 private:
  // nearbyint cut to [0, 255], without a library call: cutting first gives
  // the same (the bounds are whole), and adding and taking away 2^52 rounds
  // to the nearest whole number, ties to even, as the default mode does.
  static double RoundChannel(double value) {
    constexpr double kTwoTo52 = 4503599627370496.0;
    return (std::clamp(value, 0.0, 255.0) + kTwoTo52) - kTwoTo52;
  }
};

// A per-channel map from texel to fragment colour, valid while the stage's
// other inputs are constant and no colour argument replicates the texel's
// alpha; built by running the stage itself on grey texels.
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

// One stage argument on one channel for a grey texel v, as (v & texel) |
// constant, then complemented by xor (255 - c is c ^ 255 on a byte).
struct ChannelArgument {
  uint32_t texel, constant, complement;
};

// channel: 24 alpha, 16 red, 8 green, 0 blue.
ChannelArgument ArgumentOf(DWORD arg, uint32_t diffuse, uint32_t specular, uint32_t factor, int shift) {
  const uint32_t complement = arg & D3DTA_COMPLEMENT ? 255 : 0;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_TEXTURE:
      return {255, 0, complement};
    case D3DTA_SPECULAR:
      return {0, (specular >> shift) & 255, complement};
    case D3DTA_TFACTOR:
      return {0, (factor >> shift) & 255, complement};
    default:  // diffuse, and current at stage 0
      return {0, (diffuse >> shift) & 255, complement};
  }
}

// Whether a channel's map is v itself, and whether it is Mul8(v, map[255]).
struct ChannelKind {
  bool identity, scales;
};

// The map of one channel: the stage on each grey texel, as ShadeColour works
// it out for a textured draw whose colour arguments replicate no alpha (on
// the alpha channel a replicated alpha is the alpha itself). Every operation
// is a modulation: selecting one argument modulates it by 255, which keeps
// it; a disabled stage selects the diffuse colour.
ChannelKind BuildLutChannel(const PixelState& s, const StageOp& op, uint32_t diffuse, uint32_t specular,
                            int shift, uint8_t* out) {
  constexpr ChannelArgument kWhite{0, 255, 0};
  ChannelArgument one = ArgumentOf(op.arg1, diffuse, specular, s.textureFactor, shift);
  ChannelArgument two = ArgumentOf(op.arg2, diffuse, specular, s.textureFactor, shift);
  if (op.op == D3DTOP_SELECTARG1) two = kWhite;
  if (op.op == D3DTOP_SELECTARG2) one = kWhite;
  if (op.op == D3DTOP_DISABLE) one = ChannelArgument{0, (diffuse >> shift) & 255, 0}, two = kWhite;
  const uint32_t add = s.specular && shift != 24 ? (specular >> shift) & 255 : 0;
  for (uint32_t v = 0; v < 256; ++v) {
    const uint32_t a = ((v & one.texel) | one.constant) ^ one.complement;
    const uint32_t b = ((v & two.texel) | two.constant) ^ two.complement;
    out[v] = static_cast<uint8_t>(std::min<uint32_t>(255, Mul8(a, b) + add));
  }
  // The differences gathered by or (rather than early outs) run in vector steps.
  const uint32_t top = out[255];
  uint32_t notIdentity = 0, notScale = 0;
  for (uint32_t v = 0; v < 256; ++v) {
    notIdentity |= out[v] ^ v;
    notScale |= out[v] ^ Mul8(v, top);
  }
  return {notIdentity == 0, notScale == 0};
}

// Fills a map for the stage with the given constant inputs.
void BuildLut(const PixelState& s, const Colour& diffuse, const Colour& specular, ColourLut* lut) {
  const uint32_t d = Pack(diffuse), sp = Pack(specular);
  const ChannelKind kinds[4] = {BuildLutChannel(s, s.alpha, d, sp, 24, lut->a),
                                BuildLutChannel(s, s.colour, d, sp, 16, lut->r),
                                BuildLutChannel(s, s.colour, d, sp, 8, lut->g),
                                BuildLutChannel(s, s.colour, d, sp, 0, lut->b)};
  lut->identity = std::all_of(kinds, kinds + 4, [](const ChannelKind& k) { return k.identity; });
  lut->scales = std::all_of(kinds, kinds + 4, [](const ChannelKind& k) { return k.scales; });
  lut->scale = lut->Map(0xFFFFFFFFu);
}

// Where a map's key lives in the kept maps: a hash of its colours and stage.
size_t LutSlot(const LutKey& k, int bits) {
  uint64_t h = (uint64_t{k.diffuse} << 32 | k.factor) ^ (uint64_t{k.specular} << 17);
  h ^= (k.colour.op | k.colour.arg1 << 5 | k.colour.arg2 << 11) * 0x9E3779B1ull;
  h ^= (k.alpha.op | k.alpha.arg1 << 5 | k.alpha.arg2 << 11 | uint64_t{k.specularOn} << 17) << 29;
  return static_cast<size_t>((h * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// The map for the stage's state. A frame draws with a few dozen colours
// (text, balloons, shadows) and effects fading through hundreds more, drawn
// interleaved, so the recent maps are kept, found by their key's hash; a map
// that meets another's slot is built again. Each raster thread keeps its own.
const ColourLut* LutFor(const PixelState& s, const Colour& diffuse, const Colour& specular) {
  if ((s.colour.arg1 | s.colour.arg2) & D3DTA_ALPHAREPLICATE) return nullptr;
  constexpr int kBits = 9;
  struct Kept {
    LutKey keys[1 << kBits]{};
    bool built[1 << kBits]{};
    ColourLut luts[1 << kBits]{};
  };
  thread_local const std::unique_ptr<Kept> t_kept = std::make_unique<Kept>();
  Kept& kept = *t_kept;
  const LutKey key{s.colour, s.alpha, s.textureFactor, Pack(diffuse), Pack(specular), s.specular};
  const size_t slot = LutSlot(key, kBits);
  if (kept.built[slot] && kept.keys[slot] == key) return &kept.luts[slot];
  BuildLut(s, diffuse, specular, &kept.luts[slot]);
  kept.keys[slot] = key;
  kept.built[slot] = true;
  return &kept.luts[slot];
}

// Static initialisation may run before the processor checks are set up.
bool ProcessorHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}
const bool kHasAvx2 = ProcessorHasAvx2();

// Whether a plane value times 256 is a whole number small enough that adding
// pixel coordinates stays exact.
bool OnSubtexelGrid(double value, int64_t* scaled) {
  const double v = value * kSubpixel;
  if (!(std::fabs(v) < 268435456.0) || std::floor(v) != v) return false;
  *scaled = static_cast<int64_t>(v);
  return true;
}

constexpr int kChunk = 64;  // a chunk's alpha-test passes fit one 64-bit mask

bool g_fastSpans = true;

// The occlusion of the draw this thread is drawing (each raster thread draws
// its own band).
thread_local const Occlusion* g_occlusion = nullptr;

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
  bool modulate = false;        // textured, interpolated colours, both sets texture times diffuse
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
    } else {
      modulate = textured && ModulatesTextureByDiffuse(st.colour) && ModulatesTextureByDiffuse(st.alpha);
    }
    const bool zConstant = z.b == 0.0 && z.c == 0.0;
    const double zValue = static_cast<float>(z.a);
    depthFree = !(st.depth != nullptr && st.zTest) && zConstant && zValue >= 0.0 && zValue <= 1.0;
    testsFree = depthFree && !st.alphaTest;
    chunkTests = true;
    if (st.alphaTest) alphaPasses = AlphaPasses(st.alphaFunc, st.alphaRef);
    if (!depthFree) depth.Prepare(st, z.a, z.b, z.c, Avx2Steps());
    store = FastStore(st);
    // A store whose destination factor is zero at alpha 255 (a copy, or
    // blending over) leaves an opaque colour as it is, so the rows are plain
    // fills; adding keeps the destination and is never one.
    const D3DFORMAT format = st.target->format;
    const bool dropsDestination = !st.blend || st.destBlend == D3DBLEND_ZERO || st.destBlend == D3DBLEND_INVSRCALPHA;
    fill = constantColour && testsFree && store != nullptr && dropsDestination && (colourRun[0] >> 24) == 255 &&
           (format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8);
  }

  // With c = 0, s.At(x, y) differs from a + b x at most in the sign of a
  // zero, which the subtexel conversion drops: each column has one s.
  void PrepareColumns(int64_t left, int64_t right) {
    columns = &ColumnTapsFor(state->texture, s.a, s.b, linear, left, right, Avx2Steps());
    columnsLeft = static_cast<int>(left);
  }

  // The taps of row y; with t.b = 0 every column of the row has them.
  AxisTaps RowTaps(int y, int x0) const {
    const Texel& tex = state->texture;
    return TapsAt(tex.addressV, ToSubtexel(t.At(static_cast<double>(x0), y)), tex.height, linear);
  }

  // The span's texels from the column taps and the row's taps.
  const uint32_t* AxisTexels(int y, int x0, int n, uint32_t* buffer) const {
    return layer::d3d9::AxisTexels(state->texture, RowTaps(y, x0), *columns,
                                   static_cast<size_t>(x0 - columnsLeft), n, Avx2Steps(), buffer);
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
      FetchRun(tex, i0, copyStepS, j, n, buffer);
      return buffer;
    }
    int64_t s256[kChunk], t256[kChunk];
    for (int k = 0; k < n; ++k) {
      const int x = x0 + k;
      double ss = s.At(x, y), tt = t.At(x, y);
      if (perspective) {
        const double w = q.At(x, y);
        ss /= w;
        tt /= w;
      }
      s256[k] = ToSubtexel(ss);
      t256[k] = ToSubtexel(tt);
    }
    if (g_fastSpans) {
      SampleRun(tex, s256, t256, n, linear, buffer);
    } else {
      for (int k = 0; k < n; ++k) buffer[k] = SampleTexture(tex, s256[k], t256[k], linear);
    }
    return buffer;
  }

  const uint32_t* Colours(int y, int x0, int n, const uint32_t* texel, uint32_t* out) const {
    if (lut != nullptr) {
      if (lut->identity) return texel;
      int k = 0;
      if (lut->scales) {
        k = Avx2Steps() ? ScaleRunAvx2(texel, lut->scale, n, out) : 0;
        k += ScaleRun(texel + k, lut->scale, n - k, out + k);
      }
      for (; k < n; ++k) out[k] = lut->Map(texel[k]);
    } else if (constantColour) {
      return colourRun;
    } else if (modulate) {
      // Without the specular add nothing reads the specular colour.
      const bool specularAdd = state->specular;
      for (int k = 0; k < n; ++k) {
        const Colour added = specularAdd ? specular.At(x0 + k, y) : Colour{};
        out[k] = ModulatedColour(*state, texel[k], diffuse.At(x0 + k, y), added);
      }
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
  bool BlendsOverInAvx2() const { return BlendsOver32(store) && Avx2Steps(); }

  // The rows of a rectangle sampled from column taps inside the texture,
  // blended as they are: each row's texels go straight into the blend, and
  // side-by-side ones are filtered between their two texture rows on the
  // way. A row reaching the border colour takes Span. False when the
  // rectangle is not such.
  bool AxisRows(int top, int bottom, int left, int right) const {
    if (columns == nullptr || !columns->inside || lut == nullptr || !lut->identity || !testsFree ||
        !BlendsOverInAvx2())
      return false;
    Image& target = *state->target;
    for (int y = top; y < bottom; ++y) {
      const AxisTaps row = RowTaps(y, left);
      if (row.first < 0 || row.second < 0) {
        Span(y, left, right);
        continue;
      }
      BlendAxisRow(target.Row(y) + 4 * static_cast<size_t>(left), target.format, state->texture, row,
                   *columns, right - left);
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

// A run of row y through the shader, leaving out the pixels that later
// opaque draws cover.
void VisibleSpan(const TriangleShader& shader, int y, int x0, int x1) {
  if (g_occlusion == nullptr) {
    shader.Span(y, x0, x1);
    return;
  }
  const CoverMap& map = *g_occlusion->map;
  const uint16_t index = g_occlusion->index;
  for (int x = map.NextCover(y, x0, x1, index, false); x < x1;) {
    const int end = map.NextCover(y, x, x1, index, true);
    shader.Span(y, x, end);
    x = map.NextCover(y, end, x1, index, false);
  }
}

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

// A triangle's snapped corners (in clockwise order once the area is
// positive), their area and the pixel box inside the viewport. False when
// the triangle is culled, degenerate or covers no pixel box.
struct TriangleBox {
  int64_t x[3], y[3];
  int64_t area;
  int64_t left, right, top, bottom;
};

bool BoxTriangle(const PixelState& state, const ScreenVertex* const (&v)[3], TriangleBox* out) {
  int64_t* x = out->x;
  int64_t* y = out->y;
  for (int i = 0; i < 3; ++i) {
    x[i] = Snap(v[i]->x);
    y[i] = Snap(v[i]->y);
  }
  const int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  out->area = area;
  if (area == 0) return false;
  // Positive area: clockwise on the screen (y grows downwards).
  if ((state.cull == D3DCULL_CCW && area < 0) || (state.cull == D3DCULL_CW && area > 0)) return false;
  out->left = std::max<int64_t>(PixelCeil(std::min({x[0], x[1], x[2]})), state.clipLeft);
  out->right = std::min<int64_t>(PixelFloor(std::max({x[0], x[1], x[2]})), state.clipRight - 1);
  out->top = std::max<int64_t>(PixelCeil(std::min({y[0], y[1], y[2]})), state.clipTop);
  out->bottom = std::min<int64_t>(PixelFloor(std::max({y[0], y[1], y[2]})), state.clipBottom - 1);
  return out->left <= out->right && out->top <= out->bottom;
}

// False when the triangle is culled, degenerate or covers no pixel box.
bool SetUpTriangle(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b,
                   const ScreenVertex& c, PreparedTriangle* out) {
  const ScreenVertex* v[3] = {&a, &b, &c};
  TriangleBox box;
  if (!BoxTriangle(state, v, &box)) return false;
  int64_t* x = out->x;
  int64_t* y = out->y;
  std::copy(box.x, box.x + 3, x);
  std::copy(box.y, box.y + 3, y);
  const int64_t area = box.area;
  const ScreenVertex* first = v[0];
  if (area < 0) {
    std::swap(v[1], v[2]);
    std::swap(x[1], x[2]);
    std::swap(y[1], y[2]);
  }
  out->left = box.left;
  out->right = box.right;
  out->top = box.top;
  out->bottom = box.bottom;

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
      VisibleSpan(triangle.shader, static_cast<int>(py), static_cast<int>(first), static_cast<int>(last) + 1);
  }
}

void DrawPrepared(PreparedTriangle& triangle) {
  triangle.shader.Prepare(triangle.left, triangle.right);
  DrawRows(triangle);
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

// Two set-up triangles that tile an axis-aligned rectangle with the same
// shading draw as whole rows of it; false (nothing drawn, a and b as they
// were) when they do not.
bool DrawRectangle(const PixelState& state, PreparedTriangle& a, const PreparedTriangle& b) {
  int64_t box[4];
  if (!TileBox(a, b, box) || !SameShading(a.shader, b.shader)) return false;
  // Left and top sides are in, right and bottom out.
  const int64_t left = std::max<int64_t>(PixelCeil(box[0]), state.clipLeft);
  const int64_t right = std::min<int64_t>(PixelCeil(box[1]), state.clipRight);
  const int64_t top = std::max<int64_t>(PixelCeil(box[2]), state.clipTop);
  const int64_t bottom = std::min<int64_t>(PixelCeil(box[3]), state.clipBottom);
  if (left >= right) return true;
  a.shader.Prepare(left, right - 1);
  if (g_occlusion != nullptr) {
    for (int64_t py = top; py < bottom; ++py)
      VisibleSpan(a.shader, static_cast<int>(py), static_cast<int>(left), static_cast<int>(right));
    return true;
  }
  if (top >= bottom || a.shader.Rows(static_cast<int>(top), static_cast<int>(bottom), static_cast<int>(left),
                                     static_cast<int>(right)))
    return true;
  for (int64_t py = top; py < bottom; ++py)
    a.shader.Span(static_cast<int>(py), static_cast<int>(left), static_cast<int>(right));
  return true;
}

// Whether the state writes every colour channel of each pixel that the
// fragment's alpha reaches with no part of the old colour and no depth:
// unblended, copied, or blended over at alpha 255 (needsAlpha), and an alpha
// test that alpha 255 passes (needsAlpha too).
bool PaintsOver(const PixelState& s, bool* needsAlpha) {
  if ((s.writeMask & 0xF) != 0xF || (s.depth != nullptr && s.zTest)) return false;
  const bool copies =
      !s.blend || (s.blendOp == D3DBLENDOP_ADD && s.srcBlend == D3DBLEND_ONE && s.destBlend == D3DBLEND_ZERO);
  const bool over = s.blend && s.blendOp == D3DBLENDOP_ADD && s.destBlend == D3DBLEND_INVSRCALPHA &&
                    (s.srcBlend == D3DBLEND_SRCALPHA || s.srcBlend == D3DBLEND_ONE);
  if (!copies && !over) return false;
  if (s.alphaTest && !Compare(s.alphaFunc, 255, s.alphaRef)) return false;
  *needsAlpha = over || s.alphaTest;
  return true;
}

// The texels of one axis that a rectangle's pixel centres read at texel
// coordinates low..high (in 1/256). Along the screen's axes each column (row)
// has these coordinates exactly as the draw works them out, so the taps are
// exact (the second one only where it has a weight); otherwise a texel more
// each side, since the paths round each their own way. Past the texture's
// edge: the whole axis, which every address mode but the border keeps to.
// False for the border colour.
bool AxisTexelRange(int64_t low, int64_t high, bool exact, int size, bool linear, DWORD mode, int* first,
                    int* last) {
  const int64_t bias = linear ? 128 : 0;
  int64_t lo = (low - bias) >> 8, hi = (high - bias) >> 8;
  if (linear && ((high - bias) & 255) != 0) ++hi;
  if (!exact) --lo, hi += linear ? 2 : 1;
  if (lo >= 0 && hi < size) {
    *first = static_cast<int>(lo);
    *last = static_cast<int>(hi);
    return true;
  }
  *first = 0;
  *last = size - 1;
  return mode != D3DTADDRESS_BORDER;
}

// The lowest and highest of a plane over the centres of a rectangle's
// corner pixels (its extremes, the plane being affine), in 1/256.
void PlaneRange(const Plane& p, const int rect[4], int64_t* low, int64_t* high) {
  *low = INT64_MAX;
  *high = INT64_MIN;
  for (int x : {rect[0], rect[2] - 1}) {
    for (int y : {rect[1], rect[3] - 1}) {
      const int64_t v = ToSubtexel(p.At(static_cast<double>(x), y));
      *low = std::min(*low, v);
      *high = std::max(*high, v);
    }
  }
}

// Whether every fragment of a rectangle of constant colours has alpha 255.
bool AllOpaque(const TriangleShader& shader, const int rect[4]) {
  const PixelState& st = *shader.state;
  if (!shader.diffuse.constant || !shader.specular.constant) return false;
  if (st.texture.argb == nullptr)
    return ShadeColour(st, 0, shader.diffuse.value, shader.specular.value) >> 24 == 255;
  const ColourLut* lut = LutFor(st, shader.diffuse.value, shader.specular.value);
  if (lut == nullptr || lut->a[255] != 255) return false;
  if (std::all_of(lut->a, lut->a + 256, [](uint8_t a) { return a == 255; })) return true;
  if (shader.perspective || st.texture.image == nullptr) return false;
  const bool axes = shader.s.c == 0.0 && shader.t.b == 0.0;
  int64_t sLow, sHigh, tLow, tHigh;
  PlaneRange(shader.s, rect, &sLow, &sHigh);
  PlaneRange(shader.t, rect, &tLow, &tHigh);
  int i0, i1, j0, j1;
  const Texel& tex = st.texture;
  return AxisTexelRange(sLow, sHigh, axes, tex.width, shader.linear, tex.addressU, &i0, &i1) &&
         AxisTexelRange(tLow, tHigh, axes, tex.height, shader.linear, tex.addressV, &j0, &j1) &&
         tex.image->OpaqueArea(i0, j0, i1, j1);
}

}  // namespace

bool g_avx2Steps = kHasAvx2;

void SetOcclusion(const Occlusion* occlusion) {
  g_occlusion = occlusion;
}

bool OpaqueRectangle(const PixelState& state, const ScreenVertex* first, const ScreenVertex* second,
                     int rect[4]) {
  bool needsAlpha = false;
  if (!g_fastSpans || !PaintsOver(state, &needsAlpha)) return false;
  PreparedTriangle a, b;
  int64_t box[4];
  if (!SetUpTriangle(state, first[0], first[1], first[2], &a) ||
      !SetUpTriangle(state, second[0], second[1], second[2], &b) || !TileBox(a, b, box) ||
      !SameShading(a.shader, b.shader))
    return false;
  // DrawRectangle's pixels.
  rect[0] = static_cast<int>(std::max<int64_t>(PixelCeil(box[0]), state.clipLeft));
  rect[2] = static_cast<int>(std::min<int64_t>(PixelCeil(box[1]), state.clipRight));
  rect[1] = static_cast<int>(std::max<int64_t>(PixelCeil(box[2]), state.clipTop));
  rect[3] = static_cast<int>(std::min<int64_t>(PixelCeil(box[3]), state.clipBottom));
  if (rect[0] >= rect[2] || rect[1] >= rect[3]) return false;
  const TriangleShader& shader = a.shader;
  const double z = static_cast<float>(shader.z.a);
  if (shader.z.b != 0.0 || shader.z.c != 0.0 || !(z >= 0.0 && z <= 1.0)) return false;
  if (!needsAlpha) return true;
  // A stretched piece of an atlas filters its edge pixels with the texels
  // round it: a rectangle a pixel or two smaller may still be opaque.
  for (int inset = 0; inset <= 2; ++inset, ++rect[0], ++rect[1], --rect[2], --rect[3]) {
    if (rect[0] >= rect[2] || rect[1] >= rect[3]) return false;
    if (AllOpaque(shader, rect)) return true;
  }
  return false;
}

void EnableFastSpans(bool enable) {
  g_fastSpans = enable;
}

void EnableAvx2(bool enable) {
  g_avx2Steps = kHasAvx2 && enable;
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

bool MayDraw(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
  const ScreenVertex* v[3] = {&a, &b, &c};
  TriangleBox box;
  return BoxTriangle(state, v, &box);
}

void DrawTriangle(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b,
                  const ScreenVertex& c) {
  PreparedTriangle triangle;
  if (SetUpTriangle(state, a, b, c, &triangle)) DrawPrepared(triangle);
}

// Each triangle is set up once, whether the pair draws as a rectangle or
// one by one (a pair off the viewport or culled stops there).
void DrawTrianglePair(const PixelState& state, const ScreenVertex* first, const ScreenVertex* second) {
  PreparedTriangle a, b;
  const bool drawsFirst = SetUpTriangle(state, first[0], first[1], first[2], &a);
  const bool drawsSecond = SetUpTriangle(state, second[0], second[1], second[2], &b);
  if (drawsFirst && drawsSecond && g_fastSpans && DrawRectangle(state, a, b)) return;
  if (drawsFirst) DrawPrepared(a);
  if (drawsSecond) DrawPrepared(b);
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
    if (g_occlusion != nullptr &&
        g_occlusion->map->Covered(static_cast<int>(px), static_cast<int>(py), g_occlusion->index))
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
