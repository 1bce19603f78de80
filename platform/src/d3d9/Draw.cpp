// The draw calls: vertex decoding, transformation, clipping and primitive
// assembly in front of the rasteriser.
#include "Device.h"
#include "RasterQueue.h"

#include <layer/host.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace layer::d3d9 {
namespace {

// Turns a draw call into triangles and lines on the screen or in the scene's queue. The four
// public draw methods check their arguments and pass vertex memory, limits and a base index to
// Draw, which checks the vertex layout, the render state and each vertex reference before
// Rasterise runs. Rasterise decodes vertices to homogeneous form, and Geometry clips, projects and
// hands them on. The later steps read memory without bounds tests, so they depend on those checks
// having been made first.
constexpr double kGuardBand = 8192.0;
// The smallest w a clipped vertex may have. It keeps the 1/w in Project at or below about a
// million.
constexpr double kMinW = 1e-6;
// At three vertices a primitive this gives 3,145,725, so VertexCount cannot overflow a UINT for an
// accepted draw.
constexpr UINT kMaxPrimitives = 0xFFFFF;

// Copies the bytes because a vertex may start at any address, where a direct float read would need
// alignment.
float LoadFloat(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}
uint32_t LoadColour(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

// A vertex in homogeneous form, ready for clipping.
struct ClipVertex {
  // Doubles, so that clipping and the multiply and divide by w lose little before Project narrows
  // the result to float.
  double x, y, z, w;
  uint32_t diffuse, specular;
  float u, v;
  // A pre-transformed vertex keeps its own screen values while unclipped.
  bool original = false;
  // Read by Project only while original is set. Mix leaves the flag false, so a vertex made by
  // clipping is projected from x, y, z and w instead.
  float sx = 0, sy = 0, sz = 0, rhw = 0;
};

struct ClipPlane {
  double x, y, z, w;
  double Distance(const ClipVertex& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
};

// A vertex of a draw in homogeneous form, and on the screen when it lies
// inside every clipping plane (worked out once however many triangles share it).
struct Vertex {
  // Triangle falls back on this form when any of its three corners is outside.
  ClipVertex clip;
  // Filled by Process only when inside is true; otherwise it holds nothing usable, so test inside
  // before reading it.
  ScreenVertex screen;
  bool inside;
};

// Blends each 8-bit channel on its own and rounds to nearest: from 0 to 255 at t = 0.25 gives
// 63.75, stored as 64. t must lie in 0 to 1, or a channel could spill into its neighbour.
uint32_t MixColour(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    double ca = (a >> shift) & 255, cb = (b >> shift) & 255;
    out |= static_cast<uint32_t>(std::nearbyint(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

// The point at fraction t from a to b. Interpolating before the divide by w keeps texture
// coordinates and colours in step with the position.
ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, double t) {
  return ClipVertex{a.x + (b.x - a.x) * t,
                    a.y + (b.y - a.y) * t,
                    a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t,
                    MixColour(a.diffuse, b.diffuse, t),
                    MixColour(a.specular, b.specular, t),
                    static_cast<float>(a.u + (b.u - a.u) * t),
                    static_cast<float>(a.v + (b.v - a.v) * t)};
}

// The vertices of one draw in homogeneous form, the planes that bound them,
// and the mapping to the screen.
class Geometry {
 public:
  // queued: the primitives wait in the scene's queue (pixels is the queue's copy).
  Geometry(const PixelState& pixels, const D3DVIEWPORT9& viewport, bool transformed, bool queued)
      : pixels_(pixels), viewport_(viewport), transformed_(transformed), queued_(queued) {
    Add(ClipPlane{0, 0, 0, 1});  // w > 0 (with kMinW below)
    // Pre-transformed vertices get no depth planes and no viewport planes, just the guard band in
    // screen units: x + 8192w >= 0 means x/w >= -8192.
    if (transformed) {
      for (double sign : {1.0, -1.0}) {
        Add(ClipPlane{sign, 0, 0, kGuardBand});
        Add(ClipPlane{0, sign, 0, kGuardBand});
      }
      return;
    }
    Add(ClipPlane{0, 0, 1, 0});   // z >= 0
    Add(ClipPlane{0, 0, -1, 1});  // z <= w
    const double w = viewport.Width, h = viewport.Height, vx = viewport.X, vy = viewport.Y;
    // A viewport without area would divide by zero below, so the draw keeps just the first three
    // planes.
    if (w <= 0 || h <= 0) return;
    // The guard band carried back through the viewport mapping. With X = 0 and Width = 640, left
    // is -26.6 and right is 24.6; Project maps 24.6 to (1 + 24.6) * 320 = 8192.
    const double left = (-kGuardBand - vx) * 2 / w - 1, right = (kGuardBand - vx) * 2 / w - 1;
    // Screen y grows downwards, so top is the larger of the two values and bottom the smaller.
    // That is why bottom bounds y from below in the planes that follow.
    const double top = 1 - (-kGuardBand - vy) * 2 / h, bottom = 1 - (kGuardBand - vy) * 2 / h;
    Add(ClipPlane{1, 0, 0, -left});
    Add(ClipPlane{-1, 0, 0, right});
    Add(ClipPlane{0, 1, 0, -bottom});
    Add(ClipPlane{0, -1, 0, top});
  }

  // The vertex's screen position when inside.
  void Process(Vertex* v) const {
    v->inside = Inside(v->clip);
    if (v->inside) v->screen = Project(v->clip);
  }

  // Vertices must have been through Process first. Unclipped corners reuse their stored screen
  // values; the others are clipped and projected again here.
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    if (!Finite(a.clip) || !Finite(b.clip) || !Finite(c.clip)) return;
    if (a.inside && b.inside && c.inside) {
      Emit(a.screen, b.screen, c.screen);
      return;
    }
    // Clipping works on copies, since the same Vertex may serve further triangles from the memo.
    ClipVertex polygon[16] = {a.clip, b.clip, c.clip};
    const int count = ClipPolygon(polygon);
    if (count < 3) return;
    ScreenVertex s[16];
    for (int i = 0; i < count; ++i) s[i] = Project(polygon[i]);
    // A convex polygon splits into a fan around its first vertex, which keeps the winding: four
    // vertices give 0-1-2 and 0-2-3.
    for (int i = 1; i + 1 < count; ++i) Emit(s[0], s[i], s[i + 1]);
  }

  // Two triangles; unclipped, they may draw as one rectangle.
  void Pair(const Vertex* const (&first)[3], const Vertex* const (&second)[3]) {
    const auto inside = [](const Vertex* v) { return v->inside; };
    // No separate Finite test is needed on the path below: an infinite or NaN coordinate turns a
    // plane's sum into NaN, and NaN >= 0 is false, so such a vertex is not marked inside.
    if (!std::all_of(first, first + 3, inside) || !std::all_of(second, second + 3, inside)) {
      Triangle(*first[0], *first[1], *first[2]);
      Triangle(*second[0], *second[1], *second[2]);
      return;
    }
    const ScreenVertex a[3] = {first[0]->screen, first[1]->screen, first[2]->screen};
    const ScreenVertex b[3] = {second[0]->screen, second[1]->screen, second[2]->screen};
    if (queued_) {
      // Tiny triangles often hold no pixel centre: they need no place in the queue.
      const bool drawsFirst = MayDraw(pixels_, a[0], a[1], a[2]), drawsSecond = MayDraw(pixels_, b[0], b[1], b[2]);
      // The pair is queued as one item only when both halves may draw; otherwise the surviving
      // half goes in alone, or nothing does.
      if (drawsFirst && drawsSecond) {
        QueueTrianglePair(pixels_, a, b);
      } else if (drawsFirst || drawsSecond) {
        const ScreenVertex* t = drawsFirst ? a : b;
        QueueTriangle(pixels_, t[0], t[1], t[2]);
      }
    } else {
      DrawTrianglePair(pixels_, a, b);
    }
  }

  // Takes its ends by value because each plane may move them. Unlike triangles, lines do not go
  // through Process.
  void Line(ClipVertex a, ClipVertex b) {
    if (!Finite(a) || !Finite(b)) return;
    for (int p = 0; p < planeCount_; ++p) {
      const double da = Margin(p, a), db = Margin(p, b);
      // Both ends behind one plane means no part of the line can be in front of it.
      if (da < 0 && db < 0) return;
      // The fraction where the margin reaches zero: da = -1 and db = 3 give 0.25, so a moves a
      // quarter of the way to b. After the test above at most one end is behind the plane, so only
      // one of these two steps runs.
      if (da < 0) a = Mix(a, b, da / (da - db));
      if (db < 0) b = Mix(b, a, db / (db - da));
    }
    if (queued_) {
      QueueLine(pixels_, Project(a), Project(b));
    } else {
      DrawLine(pixels_, Project(a), Project(b));
    }
  }

 private:
  // A vertex that is not a number or infinite has no place on the screen:
  // its primitive draws nothing (clipping would carry the value on).
  static bool Finite(const ClipVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
  }
  // Tests MayDraw only for queued triangles, where a skipped one saves a place in the queue.
  void Emit(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) const {
    if (queued_) {
      if (MayDraw(pixels_, a, b, c)) QueueTriangle(pixels_, a, b, c);
    } else {
      DrawTriangle(pixels_, a, b, c);
    }
  }
  // Zero or more means on the visible side. The plane's minimum is taken off first, so for the w
  // plane zero falls at w = 1e-6.
  double Margin(int p, const ClipVertex& v) const { return planes_[p].Distance(v) - minimum_[p]; }
  // A draw has 3, 5 or 7 planes; with the count fixed, the loop unrolls.
  bool Inside(const ClipVertex& v) const {
    // Any count other than 5 or 7 is checked against the first three planes only. A change to the
    // number of planes added in the constructor needs a matching case here.
    return planeCount_ == 5 ? InsideOf<5>(v) : planeCount_ == 7 ? InsideOf<7>(v) : InsideOf<3>(v);
  }
  template <int kPlanes>
  bool InsideOf(const ClipVertex& v) const {
    bool inside = true;
    // Uses &= rather than an early exit, so the loop has a fixed length and no branches. NaN
    // compares false and so counts as outside.
    for (int p = 0; p < kPlanes; ++p) inside &= Margin(p, v) >= 0;
    return inside;
  }
  // Sutherland-Hodgman against each plane; the result has at most 3 + 7 vertices.
  int ClipPolygon(ClipVertex (&polygon)[16]) const {
    int count = 3;
    for (int p = 0; p < planeCount_; ++p) {
      ClipVertex out[16];
      int n = 0;
      for (int i = 0; i < count; ++i) {
        const ClipVertex& from = polygon[i];
        const ClipVertex& to = polygon[(i + 1) % count];
        const double dp = Margin(p, from), dq = Margin(p, to);
        // A vertex exactly on the plane is kept.
        if (dp >= 0) out[n++] = from;
        // The edge crosses the plane, so the crossing point is added: dp = 3 and dq = -1 give t =
        // 0.75. The two margins have different signs here, so the divisor is not zero.
        if ((dp >= 0) != (dq >= 0)) out[n++] = Mix(from, to, dp / (dp - dq));
      }
      count = n;
      // The next plane cuts what this one left, so the result has to go back into polygon.
      std::copy(out, out + n, polygon);
      if (count < 3) return 0;
    }
    return count;
  }
  ScreenVertex Project(const ClipVertex& v) const {
    // Returns the caller's own screen values exactly; multiplying by w and dividing again could
    // shift them by a rounding error.
    if (v.original) return ScreenVertex{v.sx, v.sy, v.sz, v.rhw, v.diffuse, v.specular, v.u, v.v};
    // w has to be at least kMinW by now, either because the vertex passed Inside or because it was
    // clipped.
    const double rhw = 1.0 / v.w;
    ScreenVertex s;
    if (transformed_) {
      s.x = static_cast<float>(v.x * rhw);
      s.y = static_cast<float>(v.y * rhw);
      s.z = static_cast<float>(v.z * rhw);
    } else {
      // Maps -1..1 to the viewport: x/w = 0 in a 640-wide viewport at X = 0 lands on 320. For y
      // the sign is turned, so +1 is the top edge.
      s.x = static_cast<float>(viewport_.X + (1 + v.x * rhw) * viewport_.Width / 2);
      s.y = static_cast<float>(viewport_.Y + (1 - v.y * rhw) * viewport_.Height / 2);
      s.z = static_cast<float>(viewport_.MinZ + v.z * rhw * (viewport_.MaxZ - viewport_.MinZ));
    }
    s.rhw = static_cast<float>(rhw);
    s.diffuse = v.diffuse;
    s.specular = v.specular;
    s.u = v.u;
    s.v = v.v;
    return s;
  }

  // A reference, so the state must outlive this object, and for queued primitives it must be the
  // copy that stays with the queue.
  const PixelState& pixels_;
  D3DVIEWPORT9 viewport_;
  bool transformed_;
  bool queued_;
  // The w > 0 plane keeps vertices kMinW away from it.
  void Add(const ClipPlane& plane) {
    // Recognises the w plane by its exact coefficients. The z <= w plane also has w = 1, but its z
    // of -1 keeps it from matching.
    const bool w = plane.w == 1 && plane.x == 0 && plane.y == 0 && plane.z == 0;
    minimum_[planeCount_] = w ? kMinW : 0;
    planes_[planeCount_++] = plane;
  }

  // Seven is the most the constructor adds: one for w, two for depth and four for the guard band.
  ClipPlane planes_[7];
  double minimum_[7];  // the margin a vertex keeps from each plane
  int planeCount_ = 0;
};

// The vertices a draw has processed lately, found again by their bytes: a
// triangle list repeats the corners that its triangles share, and a fan its
// centre. The last few are looked at; a vertex found stays in place while
// the at most six of one pair are processed after it.
class VertexMemo {
 public:
  explicit VertexMemo(UINT size) : size_(size) {}

  // Searches from the newest entry back. The k <= count_ test keeps it out of slots not yet
  // filled. A miss costs only a repeated calculation, since equal bytes give an equal vertex
  // within one draw.
  const Vertex* Find(const uint8_t* bytes) const {
    for (UINT k = 1; k <= kLooked && k <= count_; ++k) {
      const Entry& e = entries_[(count_ - k) % kSlots];
      // The same address means the same vertex, which settles most repeated indices without
      // comparing bytes.
      if (e.bytes == bytes || SameBytes(e.bytes, bytes)) return &e.vertex;
    }
    return nullptr;
  }

  // The slot for a vertex not found, to be filled in place.
  Vertex& Add(const uint8_t* bytes) {
    // Reuses the oldest slot. A vertex found four places back is at most ten back after six more
    // additions, still short of the 16 that would overwrite it.
    Entry& e = entries_[count_++ % kSlots];
    // Only the address is kept, so the vertex data must stay in place and unchanged while the memo
    // is in use.
    e.bytes = bytes;
    return e.vertex;
  }

 private:
  // Eight bytes a step: a vertex is a few dozen bytes.
  bool SameBytes(const uint8_t* a, const uint8_t* b) const {
    // For 28 bytes this is three steps of eight, then four single bytes in the second loop.
    UINT i = 0;
    for (; i + 8 <= size_; i += 8) {
      uint64_t x, y;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return false;
    }
    for (; i < size_; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }

  // Raising this brings found vertices closer to being overwritten: it plus the six additions of a
  // pair must stay below kSlots.
  static constexpr UINT kLooked = 4;
  static constexpr UINT kSlots = 16;
  struct Entry {
    const uint8_t* bytes;
    Vertex vertex;
  };
  Entry entries_[kSlots];
  UINT count_ = 0;
  UINT size_;
};

// insert reports true only for text not seen before, so a refusal repeated on each frame fills one
// log line. The set is static and so shared by all devices in the process.
void LogOnce(const std::string& what) {
  static std::set<std::string> logged;
  if (logged.insert(what).second) Log("IDirect3DDevice9: draw refused, %s is not drawn", what.c_str());
}

bool SupportedStage(const StageOp& op) {
  // The accepted range ends at plain modulate; the scaled and additive operations have higher
  // values and are refused.
  if (op.op < D3DTOP_DISABLE || op.op > D3DTOP_MODULATE) return false;
  for (DWORD arg : {op.arg1, op.arg2}) {
    // Beyond the source selector only the complement and alpha-replicate bits, 0x10 and 0x20, may
    // be set.
    if ((arg & D3DTA_SELECTMASK) > D3DTA_SPECULAR || (arg & ~0x3Fu) != 0) return false;
  }
  return true;
}

// Returns 0 for types that are not drawn here, point lists among them, and ValidDraw turns that
// into a refusal.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives) {
  switch (type) {
    case D3DPT_LINELIST:
      return primitives * 2;
    case D3DPT_LINESTRIP:
      return primitives + 1;
    case D3DPT_TRIANGLELIST:
      return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return primitives + 2;
    default:
      return 0;
  }
}

// The vertex at place i of a draw: i itself without indices.
UINT IndexAt(const void* indices, UINT indexBytes, UINT i) {
  if (indices == nullptr) return i;
  const auto* bytes = static_cast<const uint8_t*>(indices) + static_cast<size_t>(i) * indexBytes;
  // Sixteen-bit indices are put together low byte first. LoadColour serves here simply as an
  // unaligned 32-bit read.
  return indexBytes == 2 ? static_cast<UINT>(bytes[0] | (bytes[1] << 8)) : LoadColour(bytes);
}

// The stage's colour and alpha operations as the rasteriser takes them: a
// disabled colour operation disables the stage's alpha operation too.
void ReadStageOps(const DWORD* t0, StageOp* colour, StageOp* alpha) {
  *colour = StageOp{t0[D3DTSS_COLOROP], t0[D3DTSS_COLORARG1], t0[D3DTSS_COLORARG2]};
  *alpha = colour->op == D3DTOP_DISABLE
               ? StageOp{D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT}
               : StageOp{t0[D3DTSS_ALPHAOP], t0[D3DTSS_ALPHAARG1], t0[D3DTSS_ALPHAARG2]};
}

}  // namespace

// The render states read here are marked in kRenderStateInfo; stages 0 and
// 1, sampler 0 and texture 0 are watched whole by their setters.
const char* Device::PixelStateRefusal() const {
  const DWORD* rs = state_.render;
  const DWORD* s0 = state_.sampler[0];
  const DWORD* t0 = state_.stage[0];
  // Later tests overwrite earlier ones, so with several unsupported states the last reason is the
  // one returned. Null means that the state is accepted.
  const char* refused = nullptr;
  if (rs[D3DRS_FILLMODE] != D3DFILL_SOLID) refused = "a fill mode other than solid";
  if (rs[D3DRS_FOGENABLE]) refused = "fog";
  if (rs[D3DRS_STENCILENABLE]) refused = "stencil";
  if (rs[D3DRS_CLIPPLANEENABLE]) refused = "a user clip plane";
  if (rs[D3DRS_ZENABLE] == D3DZB_USEW) refused = "a W buffer";
  if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) refused = "separate alpha blending";
  if (state_.stage[1][D3DTSS_COLOROP] != D3DTOP_DISABLE) refused = "a texture stage above 0";
  if (t0[D3DTSS_TEXCOORDINDEX] != 0 || t0[D3DTSS_TEXTURETRANSFORMFLAGS] != D3DTTFF_DISABLE)
    refused = "generated or transformed texture coordinates";
  StageOp colour, alpha;
  ReadStageOps(t0, &colour, &alpha);
  if (!SupportedStage(colour) || !SupportedStage(alpha)) refused = "this texture-stage operation";
  const DWORD blendOp = rs[D3DRS_BLENDOP], srcBlend = rs[D3DRS_SRCBLEND], destBlend = rs[D3DRS_DESTBLEND];
  // Blend factors matter only while blending is on, so odd values left in a disabled state do not
  // refuse the draw.
  if (rs[D3DRS_ALPHABLENDENABLE] != 0 &&
      (blendOp < D3DBLENDOP_ADD || blendOp > D3DBLENDOP_MAX || srcBlend < D3DBLEND_ZERO ||
       srcBlend > D3DBLEND_INVDESTCOLOR || destBlend < D3DBLEND_ZERO || destBlend > D3DBLEND_INVDESTCOLOR))
    refused = "this blend";
  const DWORD alphaFunc = rs[D3DRS_ALPHAFUNC], zFunc = rs[D3DRS_ZFUNC];
  // Checked even when the alpha or depth test is off.
  if (alphaFunc < D3DCMP_NEVER || alphaFunc > D3DCMP_ALWAYS || zFunc < D3DCMP_NEVER || zFunc > D3DCMP_ALWAYS)
    refused = "this comparison function";
  const DWORD cull = rs[D3DRS_CULLMODE];
  if (cull < D3DCULL_NONE || cull > D3DCULL_CCW) refused = "this cull mode";
  // Sampler settings are checked only with a texture bound.
  if (state_.textures[0] != nullptr) {
    for (DWORD a : {s0[D3DSAMP_ADDRESSU], s0[D3DSAMP_ADDRESSV]}) {
      if (a < D3DTADDRESS_WRAP || a > D3DTADDRESS_MIRRORONCE) refused = "this texture address mode";
    }
    for (DWORD f : {s0[D3DSAMP_MINFILTER], s0[D3DSAMP_MAGFILTER]}) {
      if (f > D3DTEXF_LINEAR) refused = "this texture filter";
    }
  }
  return refused;
}

bool Device::CheckPixelState() {
  if (const char* refused = PixelStateRefusal()) {
    LogOnce(refused);
    return false;
  }
  // Set only on success. A refusal leaves the flag alone, so it is not remembered here as a
  // result.
  pixelStateAccepted_ = true;
  return true;
}

// Copies the state into p but stores pointers to the target, depth and texture images, not their
// pixels. p should be fresh, because the texture fields are left untouched when no texture is
// bound.
void Device::ReadPixelState(PixelState* p) {
  const DWORD* rs = state_.render;
  const DWORD* s0 = state_.sampler[0];
  ReadStageOps(state_.stage[0], &p->colour, &p->alpha);
  p->blend = rs[D3DRS_ALPHABLENDENABLE] != 0;
  p->blendOp = rs[D3DRS_BLENDOP];
  p->srcBlend = rs[D3DRS_SRCBLEND];
  p->destBlend = rs[D3DRS_DESTBLEND];
  p->alphaTest = rs[D3DRS_ALPHATESTENABLE] != 0;
  p->alphaFunc = rs[D3DRS_ALPHAFUNC];
  // Only the low byte counts: 0x1FF becomes 0xFF.
  p->alphaRef = rs[D3DRS_ALPHAREF] & 0xFF;
  p->zFunc = rs[D3DRS_ZFUNC];
  p->target = &renderTarget_->Pixels();
  p->depth = depthStencil_ ? &depthStencil_->Pixels() : nullptr;
  const D3DVIEWPORT9& vp = state_.viewport;
  p->clipLeft = static_cast<int>(vp.X);
  p->clipTop = static_cast<int>(vp.Y);
  p->clipRight = static_cast<int>(vp.X + vp.Width);
  p->clipBottom = static_cast<int>(vp.Y + vp.Height);
  if (Texture* texture = state_.textures[0]) {
    Image& top = texture->Top();
    p->texture.argb = top.Argb();
    p->texture.image = &top;
    p->texture.width = static_cast<int>(top.width);
    p->texture.height = static_cast<int>(top.height);
    p->texture.addressU = s0[D3DSAMP_ADDRESSU];
    p->texture.addressV = s0[D3DSAMP_ADDRESSV];
    p->texture.borderColour = s0[D3DSAMP_BORDERCOLOR];
    p->texture.minFilter = s0[D3DSAMP_MINFILTER];
    p->texture.magFilter = s0[D3DSAMP_MAGFILTER];
  }
  p->textureFactor = rs[D3DRS_TEXTUREFACTOR];
  p->flatShade = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
  p->specular = rs[D3DRS_SPECULARENABLE] != 0;
  // Needs p->depth, set above: without a depth surface there is no depth test, whatever the render
  // state says.
  p->zTest = rs[D3DRS_ZENABLE] != D3DZB_FALSE && p->depth != nullptr;
  p->zWrite = rs[D3DRS_ZWRITEENABLE] != 0;
  p->writeMask = rs[D3DRS_COLORWRITEENABLE];
  p->dither = rs[D3DRS_DITHERENABLE] != 0;
  p->lastPixel = rs[D3DRS_LASTPIXEL] != 0;
  p->cull = rs[D3DRS_CULLMODE];
}

void Device::DecodeLayout() {
  // Cleared first so that nothing of the previous layout survives in the new one.
  layout_ = VertexLayout{};
  layoutValid_ = DecodeFvf(state_.fvf, &layout_);
  // Recorded even if decoding failed, so layoutValid_ is known to belong to this format code.
  layoutFvf_ = state_.fvf;
}

HRESULT Device::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const uint8_t* vertices, size_t vertexBytes,
                     UINT stride, const void* indices, UINT indexBytes, UINT indexBase, UINT vertexLimit) {
  const VertexLayout* decoded = Layout();
  // A stride shorter than the layout would make the decoder read past the end of the last vertex.
  if (decoded == nullptr || stride < decoded->size) return D3DERR_INVALIDCALL;
  const VertexLayout& layout = *decoded;
  if (!layout.transformed && state_.render[D3DRS_LIGHTING]) {
    LogOnce("lighting");
    return D3DERR_INVALIDCALL;
  }
  if (!PixelStateAccepted()) return D3DERR_INVALIDCALL;
  // The callers have run ValidDraw, so count is at least 1 and the count - 1 below cannot wrap.
  // With base 10 and count 6 the last vertex is 15, and the data must hold 16 strides.
  const UINT count = VertexCount(type, primitiveCount);
  // Every index must name a vertex inside the data.
  auto inside = [&](uint64_t index) { return index < vertexLimit && (index + 1) * stride <= vertexBytes; };
  if (indices == nullptr) {
    // The vertices run in order: the last one decides.
    if (!inside(static_cast<uint64_t>(indexBase) + count - 1)) return D3DERR_INVALIDCALL;
  } else {
    // Indices come in any order, so each one is tested, with the base added in 64 bits to avoid
    // wrapping.
    for (UINT i = 0; i < count; ++i) {
      if (!inside(static_cast<uint64_t>(IndexAt(indices, indexBytes, i)) + indexBase)) return D3DERR_INVALIDCALL;
    }
  }
  // Comes after the checks, so a bad call still fails; a valid one reports success although
  // nothing is drawn.
  if (CheckLoss() || !Renders()) return D3D_OK;
  Rasterise(type, primitiveCount, layout, vertices, stride, indices, indexBytes, indexBase);
  return D3D_OK;
}

// Expects arguments that Draw has checked: nothing here tests an index or the length of the vertex
// data.
void Device::Rasterise(D3DPRIMITIVETYPE type, UINT primitiveCount, const VertexLayout& layout,
                       const uint8_t* vertices, UINT stride, const void* indices, UINT indexBytes,
                       UINT indexBase) {
  PixelState pixels;
  ReadPixelState(&pixels);

  D3DMATRIX wvp{};
  if (!layout.transformed) {
    D3DMATRIX worldView;
    // Vertices are row vectors, so the leftmost matrix applies first. One combined matrix is built
    // per draw instead of three multiplications per vertex.
    MultiplyMatrix(state_.transforms[0], state_.transforms[1], &worldView);
    MultiplyMatrix(worldView, state_.transforms[2], &wvp);
  }
  auto bytesAt = [&](UINT i) {
    return vertices + (static_cast<size_t>(IndexAt(indices, indexBytes, i)) + indexBase) * stride;
  };
  // Into place: a vertex is copied no more than it must be.
  auto transform = [&](const uint8_t* v, ClipVertex* out) {
    ClipVertex& c = *out;
    c.original = layout.transformed;
    const double x = LoadFloat(v), y = LoadFloat(v + 4), z = LoadFloat(v + 8);
    if (layout.transformed) {
      c.sx = LoadFloat(v);
      c.sy = LoadFloat(v + 4);
      c.sz = LoadFloat(v + 8);
      c.rhw = LoadFloat(v + 12);
      // Undoes the perspective divide so that clipping can interpolate: x = 100 with rhw = 0.5
      // gives w = 2 and c.x = 200. An rhw of 0 gives values that are not finite, and the primitive
      // is dropped.
      c.w = 1.0 / c.rhw;
      c.x = x * c.w;
      c.y = y * c.w;
      c.z = z * c.w;
    } else {
      const D3DMATRIX& m = wvp;
      c.x = x * m._11 + y * m._21 + z * m._31 + m._41;
      c.y = x * m._12 + y * m._22 + z * m._32 + m._42;
      c.z = x * m._13 + y * m._23 + z * m._33 + m._43;
      c.w = x * m._14 + y * m._24 + z * m._34 + m._44;
    }
    // A vertex without a diffuse colour counts as opaque white and one without specular as zero.
    c.diffuse = layout.diffuse >= 0 ? LoadColour(v + layout.diffuse) : 0xFFFFFFFF;
    c.specular = layout.specular >= 0 ? LoadColour(v + layout.specular) : 0;
    c.u = layout.uv >= 0 ? LoadFloat(v + layout.uv) : 0.0f;
    // A one-float texture coordinate has no second value to read, so v is 0.
    c.v = layout.uv >= 0 && layout.uvFloats >= 2 ? LoadFloat(v + layout.uv + 4) : 0.0f;
  };
  auto fetch = [&](UINT i) {
    ClipVertex c;
    transform(bytesAt(i), &c);
    return c;
  };
  // Inside a scene the draw waits for the scene's end (or whatever needs
  // its pixels first); outside one it draws now, after what waits.
  if (!inScene_) {
    // Runs the waiting draws first, so that this one lands on top of them in call order.
    RunQueuedDraws();
    frame_.whole = false;  // drawn at once, outside the frame's print
  }
  // Queued primitives are drawn after this function has returned, when the local pixels is gone,
  // so they refer to the state held by the queue.
  const PixelState& used = inScene_ ? QueuedState(pixels) : static_cast<const PixelState&>(pixels);
  Geometry geometry(used, state_.viewport, layout.transformed, inScene_);
  switch (type) {
    case D3DPT_LINELIST:
    case D3DPT_LINESTRIP:
      for (UINT i = 0; i < primitiveCount; ++i) {
        const UINT first = type == D3DPT_LINELIST ? 2 * i : i;
        geometry.Line(fetch(first), fetch(first + 1));
      }
      break;
    case D3DPT_TRIANGLELIST:
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: {
      // Compares layout.size bytes, not the stride, so differing padding does not hide an equal
      // vertex. The memo lasts for one draw, because its results depend on this draw's matrix and
      // viewport.
      VertexMemo memo(layout.size);
      auto vertex = [&](UINT i) -> const Vertex* {
        const uint8_t* bytes = bytesAt(i);
        if (const Vertex* found = memo.Find(bytes)) return found;
        Vertex& v = memo.Add(bytes);
        transform(bytes, &v.clip);
        // Must follow transform, which fills the clip position that Process tests and projects.
        geometry.Process(&v);
        return &v;
      };
      if (type == D3DPT_TRIANGLEFAN) {
        for (UINT i = 0; i < primitiveCount; ++i) {
          // Asked for again in each triangle because later vertices push the centre out of the
          // memo's reach; it is then simply processed anew.
          const Vertex* centre = vertex(0);
          const Vertex* b = vertex(i + 1);
          geometry.Triangle(*centre, *b, *vertex(i + 2));
        }
        break;
      }
      // Odd strip triangles swap their first two vertices to keep the winding.
      const bool list = type == D3DPT_TRIANGLELIST;
      auto triangle = [&](UINT i, const Vertex* (&out)[3]) {
        const UINT first = list ? 3 * i : i;
        // Triangle 3 of a strip uses vertices 4, 3, 5; triangle 1 of a list uses 3, 4, 5
        // unchanged.
        const bool swap = !list && i % 2 == 1;
        out[0] = vertex(swap ? first + 1 : first);
        out[1] = vertex(swap ? first : first + 1);
        out[2] = vertex(first + 2);
      };
      UINT i = 0;
      // Steps by two, so i stays even and the second triangle of a strip pair is the odd one.
      for (; i + 1 < primitiveCount; i += 2) {
        if (!list) {
          // A pair of a strip (the first triangle even) shares two of its four vertices.
          const Vertex* v[4] = {vertex(i), vertex(i + 1), vertex(i + 2), vertex(i + 3)};
          // The second triangle is written with its swap already made: v[2], v[1], v[3].
          geometry.Pair({v[0], v[1], v[2]}, {v[2], v[1], v[3]});
          continue;
        }
        const Vertex* one[3];
        const Vertex* two[3];
        triangle(i, one);
        triangle(i + 1, two);
        geometry.Pair(one, two);
      }
      // An odd count leaves one triangle: of five, number 4. Its index is even, so in a strip it
      // needs no swap.
      if (i < primitiveCount) {
        const Vertex* last[3];
        triangle(i, last);
        geometry.Triangle(*last[0], *last[1], *last[2]);
      }
      break;
    }
    default:
      break;
  }
}

namespace {

bool ValidDraw(D3DPRIMITIVETYPE type, UINT primitiveCount) {
  // The upper limit also catches counts so large that VertexCount would have wrapped.
  return VertexCount(type, primitiveCount) != 0 && primitiveCount > 0 && primitiveCount <= kMaxPrimitives;
}

}  // namespace

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data, UINT stride) {
  if (data == nullptr || !ValidDraw(type, primitiveCount) || Recording()) return D3DERR_INVALIDCALL;
  const UINT count = VertexCount(type, primitiveCount);
  HRESULT hr = Draw(type, primitiveCount, static_cast<const uint8_t*>(data),
                    static_cast<size_t>(count) * stride, stride, nullptr, 0, 0, count);
  // Drawing from user memory unbinds the stream, as Direct3D does.
  Rebind(&state_.stream, nullptr);
  // Happens even when Draw fails, but not when the arguments were refused above.
  state_.streamOffset = state_.streamStride = 0;
  return hr;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT numVertices,
                                       UINT primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                                       const void* data, UINT stride) {
  if (data == nullptr || indexData == nullptr || !ValidDraw(type, primitiveCount) || Recording() ||
      (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32) || numVertices == 0)
    return D3DERR_INVALIDCALL;
  // Indices count from the start of data, not from minVertexIndex: a minimum of 10 with 20
  // vertices allows indices up to 29, and data must hold 30 strides.
  const uint64_t limit = static_cast<uint64_t>(minVertexIndex) + numVertices;
  if (limit > 0xFFFFFFFFull) return D3DERR_INVALIDCALL;
  HRESULT hr =
      Draw(type, primitiveCount, static_cast<const uint8_t*>(data), static_cast<size_t>(limit) * stride,
           stride, indexData, indexFormat == D3DFMT_INDEX16 ? 2 : 4, 0, static_cast<UINT>(limit));
  Rebind(&state_.stream, nullptr);
  Rebind(&state_.indices, nullptr);
  state_.streamOffset = state_.streamStride = 0;
  return hr;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  if (state_.stream == nullptr || !ValidDraw(type, primitiveCount) || Recording()) return D3DERR_INVALIDCALL;
  const std::vector<uint8_t>& bytes = state_.stream->Bytes();
  // The offset is tested before the subtraction below, which would otherwise wrap to a huge size.
  if (state_.streamOffset > bytes.size() || state_.streamStride == 0) return D3DERR_INVALIDCALL;
  const size_t available = bytes.size() - state_.streamOffset;
  const UINT count = VertexCount(type, primitiveCount);
  // This limit admits each vertex the draw asks for, so the buffer's length is what decides in
  // Draw.
  const uint64_t limit = static_cast<uint64_t>(startVertex) + count;
  if (limit > 0xFFFFFFFFull) return D3DERR_INVALIDCALL;
  return Draw(type, primitiveCount, bytes.data() + state_.streamOffset, available, state_.streamStride,
              nullptr, 0, startVertex, static_cast<UINT>(limit));
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex,
                                     UINT numVertices, UINT startIndex, UINT primitiveCount) {
  // A negative base is refused because Draw takes the base as unsigned.
  if (state_.stream == nullptr || state_.indices == nullptr || !ValidDraw(type, primitiveCount) ||
      Recording() || baseVertexIndex < 0 || numVertices == 0)
    return D3DERR_INVALIDCALL;
  const std::vector<uint8_t>& bytes = state_.stream->Bytes();
  const std::vector<uint8_t>& indexBytes = state_.indices->Bytes();
  const UINT indexSize = state_.indices->IndexBytes();
  // In bytes and in 64 bits: start 100, two list triangles and 2-byte indices end at (100 + 6) * 2
  // = 212.
  const uint64_t indexEnd =
      (static_cast<uint64_t>(startIndex) + VertexCount(type, primitiveCount)) * indexSize;
  if (state_.streamOffset > bytes.size() || state_.streamStride == 0 || indexEnd > indexBytes.size())
    return D3DERR_INVALIDCALL;
  // Includes the base because Draw adds it to each index before comparing: base 100 with minimum 0
  // and 4 vertices gives 104.
  const uint64_t limit = static_cast<uint64_t>(baseVertexIndex) + minVertexIndex + numVertices;
  if (limit > 0xFFFFFFFFull) return D3DERR_INVALIDCALL;
  // The index pointer is moved on by startIndex here, so Draw counts its indices from 0.
  return Draw(type, primitiveCount, bytes.data() + state_.streamOffset, bytes.size() - state_.streamOffset,
              state_.streamStride, indexBytes.data() + static_cast<size_t>(startIndex) * indexSize, indexSize,
              static_cast<UINT>(baseVertexIndex), static_cast<UINT>(limit));
}

}  // namespace layer::d3d9
