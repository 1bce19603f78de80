// Immediate 2D primitives in screen coordinates (pre-transformed vertices),
// drawn from two static vertex arrays, and the draw wrappers every drawing
// part uses: nothing is drawn on a lost device.
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace qvk {

// A pre-transformed vertex (FVF 0x1C4, 32 bytes).
struct t_NDxTLVertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse, specular;
  float u, v;
};
static_assert(sizeof(t_NDxTLVertex) == 32);
constexpr DWORD NDX_FVF_TLVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// The device's draw calls after TestCooperativeLevel (its failure is
// returned); pass does not change the drawing.
HRESULT NDxDrawPrimitiveUP(IDirect3DDevice9* pDevice, int pass, D3DPRIMITIVETYPE type, UINT primitiveCount,
                           const void* pVertices, UINT stride);
HRESULT NDxDrawPrimitive(IDirect3DDevice9* pDevice, int pass, D3DPRIMITIVETYPE type, UINT startVertex,
                         UINT primitiveCount);
HRESULT NDxDrawIndexedPrimitiveUP(IDirect3DDevice9* pDevice, int pass, D3DPRIMITIVETYPE type, UINT minIndex,
                                  UINT vertexCount, UINT primitiveCount, const void* pIndices,
                                  D3DFORMAT indexFormat, const void* pVertices, UINT stride);
HRESULT NDxDrawIndexedPrimitive(IDirect3DDevice9* pDevice, int pass, D3DPRIMITIVETYPE type, INT baseVertex,
                                UINT minIndex, UINT vertexCount, UINT startIndex, UINT primitiveCount);

// The static vertex arrays (3 vertices a triangle); NDxDrawInit(64) at start.
bool NDxDrawInit(int nTriangleMax);
void NDxDrawTerm();

// Filled rectangles and outlines, untextured; z must be in (0, 1] (else
// nothing is drawn and the result is S_OK), rhw is 1 / z.
HRESULT NDxFillRect(IDirect3DDevice9* pDevice, float x, float y, float z, float width, float height,
                    D3DCOLOR color);
HRESULT NDxFillRectR(IDirect3DDevice9* pDevice, const RECT* prc, float z, D3DCOLOR color);
HRESULT NDxFrameRect(IDirect3DDevice9* pDevice, const RECT* prc, float z, D3DCOLOR color);
// A textured quad with the caller's texture and stage states; orientation as
// NDxMakeQuadUV.
HRESULT NDxDrawTexRect(IDirect3DDevice9* pDevice, float x, float y, float z, float width, float height,
                       float lu, float tv, float ru, float bv, D3DCOLOR diffuse, D3DCOLOR specular,
                       uint8_t orientation);
HRESULT NDxDrawTexRectPx(IDirect3DDevice9* pDevice, float x, float y, float z, float width, float height,
                         int srcX, int srcY, int srcWidth, int srcHeight, int texWidth, int texHeight,
                         D3DCOLOR diffuse, D3DCOLOR specular, uint8_t orientation);
// One vertex; x and y are cut to whole numbers and moved by -0.5.
void NDxSetTLVertex(t_NDxTLVertex* pVertex, float x, float y, float z, float rhw, D3DCOLOR diffuse,
                    D3DCOLOR specular, float u, float v);
// Texture coordinates of the corners top-left, top-right, bottom-right,
// bottom-left: bit 0 mirrors left-right, bit 1 top-bottom, bit 2 turns a
// quarter clockwise, bit 3 (without bit 2) a quarter anticlockwise.
void NDxMakeQuadUV(float out[8], float lu, float tv, float ru, float bv, uint8_t orientation);

}  // namespace qvk
