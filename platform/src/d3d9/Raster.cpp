#include "Raster.h"

#include <algorithm>
#include <cmath>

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

// 4x4 ordered-dither thresholds (0..15).
constexpr uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

constexpr double kSubpixel = 256.0;
constexpr double kCoordinateLimit = 1099511627776.0;  // 2^40 texel/256 units

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) {
  return -FloorDiv(-a, b);
}

// A texel coordinate in 1/256 units, bounded so that it always converts.
int64_t ToSubtexel(double s) {
  double scaled = s * kSubpixel;
  if (!(scaled > -kCoordinateLimit)) return static_cast<int64_t>(-kCoordinateLimit);
  if (!(scaled < kCoordinateLimit)) return static_cast<int64_t>(kCoordinateLimit);
  return static_cast<int64_t>(std::nearbyint(scaled));
}

// The texel index for an address mode; -1 for the border colour.
int Address(DWORD mode, int64_t i, int size) {
  switch (mode) {
    case D3DTADDRESS_MIRROR: {
      int64_t m = i % (2 * size);
      if (m < 0) m += 2 * size;
      return static_cast<int>(m < size ? m : 2 * size - 1 - m);
    }
    case D3DTADDRESS_CLAMP:
      return static_cast<int>(std::clamp<int64_t>(i, 0, size - 1));
    case D3DTADDRESS_BORDER:
      return (i < 0 || i >= size) ? -1 : static_cast<int>(i);
    case D3DTADDRESS_MIRRORONCE:
      return static_cast<int>(std::min<int64_t>(i < 0 ? -i - 1 : i, size - 1));
    default: {
      int64_t m = i % size;
      return static_cast<int>(m < 0 ? m + size : m);
    }
  }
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

void ShadePixel(const PixelState& s, bool linear, const Fragment& f) {
  Colour texel{255, 255, 255, 255};
  const bool hasTexture = s.texture.argb != nullptr;
  if (hasTexture) texel = Unpack(SampleTexture(s.texture, f.s256, f.t256, linear));
  Colour rgb = Combine(s.colour, f.diffuse, texel, f.specular, s.textureFactor, hasTexture);
  Colour alpha = Combine(s.alpha, f.diffuse, texel, f.specular, s.textureFactor, hasTexture);
  Colour out{alpha.a, rgb.r, rgb.g, rgb.b};
  if (s.specular) {
    out.r = std::min<uint32_t>(255, out.r + f.specular.r);
    out.g = std::min<uint32_t>(255, out.g + f.specular.g);
    out.b = std::min<uint32_t>(255, out.b + f.specular.b);
  }
  if (s.alphaTest && !Compare(s.alphaFunc, out.a, s.alphaRef)) return;
  if (!(f.z >= 0.0 && f.z <= 1.0)) return;
  if (s.depth != nullptr && s.zTest) {
    uint32_t& stored = s.depth->depth[static_cast<size_t>(f.y) * s.depth->width + f.x];
    uint32_t z = static_cast<uint32_t>(f.z * s.depth->depthMax + 0.5);
    if (!Compare(s.zFunc, z, stored)) return;
    if (s.zWrite) stored = z;
  }
  if ((s.writeMask & 0xF) == 0) return;
  Image& target = *s.target;
  uint8_t* pixel = target.Row(f.y) + f.x * ColourBytes(target.format);
  Colour dst = Unpack(ReadPixel(target.format, pixel));
  if (s.blend) out = Blend(s, out, dst);
  if (!(s.writeMask & D3DCOLORWRITEENABLE_RED)) out.r = dst.r;
  if (!(s.writeMask & D3DCOLORWRITEENABLE_GREEN)) out.g = dst.g;
  if (!(s.writeMask & D3DCOLORWRITEENABLE_BLUE)) out.b = dst.b;
  if (!(s.writeMask & D3DCOLORWRITEENABLE_ALPHA)) out.a = dst.a;
  if (s.dither) {
    ChannelBits bits = ChannelBitsOf(target.format);
    uint32_t threshold = kBayer[f.y & 3][f.x & 3];
    out.r = DitherChannel(out.r, bits.r, threshold);
    out.g = DitherChannel(out.g, bits.g, threshold);
    out.b = DitherChannel(out.b, bits.b, threshold);
  }
  WritePixel(target.format, pixel, Pack(out));
}

// An attribute over the triangle: value = a + b x + c y at pixel centres.
struct Plane {
  double a = 0, b = 0, c = 0;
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
  Plane channel[4];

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

struct TriangleShader {
  const PixelState* state;
  bool linear;
  bool perspective;
  Plane z, s, t, q;
  ColourPlanes diffuse, specular;

  void Span(int y, int x0, int x1) const {
    for (int x = x0; x < x1; ++x) {
      Fragment f;
      f.x = x;
      f.y = y;
      f.z = static_cast<float>(z.At(x, y));
      f.diffuse = diffuse.At(x, y);
      f.specular = specular.At(x, y);
      if (state->texture.argb != nullptr) {
        double ss = s.At(x, y), tt = t.At(x, y);
        if (perspective) {
          double w = q.At(x, y);
          ss /= w;
          tt /= w;
        }
        f.s256 = ToSubtexel(ss);
        f.t256 = ToSubtexel(tt);
      } else {
        f.s256 = f.t256 = 0;
      }
      ShadePixel(*state, linear, f);
    }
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
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(v) * kSubpixel));
}

}  // namespace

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
  const ScreenVertex* v[3] = {&a, &b, &c};
  int64_t x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    x[i] = Snap(v[i]->x);
    y[i] = Snap(v[i]->y);
  }
  int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  if (area == 0) return;
  // Positive area: clockwise on the screen (y grows downwards).
  if ((state.cull == D3DCULL_CCW && area < 0) || (state.cull == D3DCULL_CW && area > 0)) return;
  const ScreenVertex* first = v[0];
  if (area < 0) {
    std::swap(v[1], v[2]);
    std::swap(x[1], x[2]);
    std::swap(y[1], y[2]);
  }
  int64_t left = std::max<int64_t>(CeilDiv(std::min({x[0], x[1], x[2]}), 256), state.clipLeft);
  int64_t right = std::min<int64_t>(FloorDiv(std::max({x[0], x[1], x[2]}), 256), state.clipRight - 1);
  int64_t top = std::max<int64_t>(CeilDiv(std::min({y[0], y[1], y[2]}), 256), state.clipTop);
  int64_t bottom = std::min<int64_t>(FloorDiv(std::max({y[0], y[1], y[2]}), 256), state.clipBottom - 1);
  if (left > right || top > bottom) return;

  Setup setup;
  for (int i = 0; i < 3; ++i) {
    setup.x[i] = static_cast<double>(x[i]) / kSubpixel;
    setup.y[i] = static_cast<double>(y[i]) / kSubpixel;
  }
  setup.det = static_cast<double>(std::llabs(area)) / (kSubpixel * kSubpixel);

  TriangleShader shader;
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

  Edge e[3] = {MakeEdge(x[0], y[0], x[1], y[1], left, top), MakeEdge(x[1], y[1], x[2], y[2], left, top),
               MakeEdge(x[2], y[2], x[0], y[0], left, top)};
  for (int64_t py = top; py <= bottom; ++py) {
    int64_t row[3];
    for (int i = 0; i < 3; ++i) row[i] = e[i].value + e[i].stepY * (py - top) + e[i].bias;
    int runStart = -1;
    for (int64_t px = left; px <= right + 1; ++px) {
      bool inside = px <= right && row[0] >= 0 && row[1] >= 0 && row[2] >= 0;
      if (inside && runStart < 0) runStart = static_cast<int>(px);
      if (!inside && runStart >= 0) {
        shader.Span(static_cast<int>(py), runStart, static_cast<int>(px));
        runStart = -1;
      }
      for (int i = 0; i < 3; ++i) row[i] += e[i].stepX;
    }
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
  // passes the pixel's far corner inside the segment.
  int64_t first, last;
  if (to > from) {
    first = static_cast<int64_t>(std::floor(from - 0.5)) + 1;
    last = static_cast<int64_t>(std::floor(to - 0.5));
  } else {
    first = static_cast<int64_t>(std::ceil(to + 0.5));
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
