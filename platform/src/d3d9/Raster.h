// The software rasteriser: triangles and lines in screen space, with the
// fixed-function pixel pipeline of stage 0.
//
// Rules: pixel centres sit at integer coordinates; positions snap to 1/256
// pixel; a pixel whose centre lies on an edge belongs to the triangle only
// when the edge is a top or left edge; lines light the pixels whose diamond
// they leave, and the pixel of their end point too while D3DRS_LASTPIXEL is
// set (the default). Colours interpolate affinely in screen space, texture
// coordinates with 1/w when w varies.
#pragma once

#include "Image.h"

#include <cstdint>

namespace layer::d3d9 {

// A vertex after transformation: screen position, depth, 1/w, colours and
// texture coordinates of set 0.
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};

struct Texel {
  const uint32_t* argb = nullptr;  // level 0 as ARGB8888; null: no texture
  Image* image = nullptr;          // the image argb belongs to
  int width = 0;
  int height = 0;
  DWORD addressU = D3DTADDRESS_WRAP;
  DWORD addressV = D3DTADDRESS_WRAP;
  DWORD borderColour = 0;
  DWORD minFilter = D3DTEXF_POINT;
  DWORD magFilter = D3DTEXF_POINT;
};

// One stage argument or result channel set.
struct StageOp {
  DWORD op;
  DWORD arg1;
  DWORD arg2;
};

// What a draw needs of the device's state, read once per draw.
struct PixelState {
  Image* target = nullptr;
  Image* depth = nullptr;                                        // null: no Z buffer
  int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;  // viewport within the target
  Texel texture;
  StageOp colour{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT};
  StageOp alpha{D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT};
  uint32_t textureFactor = 0xFFFFFFFF;
  bool flatShade = false;
  bool specular = false;
  bool alphaTest = false;
  DWORD alphaFunc = D3DCMP_ALWAYS;
  uint32_t alphaRef = 0;
  bool zTest = false;
  bool zWrite = false;
  DWORD zFunc = D3DCMP_LESSEQUAL;
  bool blend = false;
  DWORD blendOp = D3DBLENDOP_ADD;
  DWORD srcBlend = D3DBLEND_ONE;
  DWORD destBlend = D3DBLEND_ZERO;
  DWORD writeMask = 0xF;
  bool dither = false;
  bool lastPixel = true;
  DWORD cull = D3DCULL_CCW;
};

// round(a * b / 255) for 8-bit values.
inline uint32_t Mul8(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// Whether a comparison passes for a fragment value against a reference.
bool Compare(DWORD func, uint32_t value, uint32_t reference);

// The texel at texture coordinates in 1/256 texel units (texel centres sit
// at 128 + 256 i), point or bilinear.
uint32_t SampleTexture(const Texel& texture, int64_t s256, int64_t t256, bool linear);

// The span fast paths (on by default); off, every pixel takes the reference path.
void EnableFastSpans(bool enable);
// The AVX2 steps of the fast paths (on by default, used where the processor
// has AVX2); off, they take their SSE2 steps.
void EnableAvx2(bool enable);
// Whether the fast paths take their AVX2 steps now: asked for every run,
// so inline. Before the processor check has run (static initialisation) it
// answers false, and the SSE2 steps give the same pixels.
extern bool g_avx2Steps;
inline bool Avx2Steps() {
  return g_avx2Steps;
}

class CoverMap;

// The pixels that later draws of a queued scene cover with an opaque
// rectangle (the map's numbers). While set, the draw numbered `index` leaves
// alone the pixels of higher numbers, whose colour that draw cannot change.
struct Occlusion {
  const CoverMap* map;
  uint16_t index;
};
void SetOcclusion(const Occlusion* occlusion);  // null: every pixel drawn

// The pixels {left, top, right, bottom} (right and bottom outside) that a
// pair drawn with DrawTrianglePair sets, every one, to a colour that does not
// depend on what was there, touching nothing else (no depth); false when the
// pair is no such rectangle, or that cannot be shown cheaply.
bool OpaqueRectangle(const PixelState& state, const ScreenVertex* first, const ScreenVertex* second,
                     int rect[4]);

// False when DrawTriangle draws nothing for certain: the triangle is culled,
// has no area, or the box of its corners holds no pixel centre of the
// viewport. Cheaper than the draw's set-up, so tiny triangles stop early.
bool MayDraw(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);

void DrawTriangle(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b,
                  const ScreenVertex& c);
// Two triangles in order (three vertices each); a pair that tiles an
// axis-aligned rectangle draws as one, with the same pixels.
void DrawTrianglePair(const PixelState& state, const ScreenVertex* first, const ScreenVertex* second);
void DrawLine(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b);

}  // namespace layer::d3d9
