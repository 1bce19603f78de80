/*
 * Draws flat and textured rectangles in screen space, and wraps the device's four draw calls with
 * a check for a missing or lost device. The shape functions work out corners, write them into one
 * of two vertex arrays shared by the whole module, set the vertex format and send the array
 * through NDxDrawPrimitiveUP. NDxDrawInit must have allocated those arrays first; without them a
 * shape draw returns E_FAIL.
 */
#include "DX9_NDxDraw.h"

#include "DX9_NDxStateCache.h"
#include "Sys_CustomAssert.h"

#include <cmath>
#include <new>
#include <utility>

namespace qvk {
namespace {

// Scratch space, overwritten from index 0 by each shape: this array for textured ones, the next
// for untextured ones. Reuse works because DrawPrimitiveUP has finished with the caller's memory
// when it returns. Nothing here locks them, so two threads must not draw shapes at once.
t_NDxTLVertex* ms_pTLVertex = nullptr;
t_NDxTLVertex* ms_pTLNTVertex = nullptr;

// Holds the assert out of line so that the inlined check stays small; it returns false for
// HasDevice to pass on.
[[gnu::cold, gnu::noinline]] bool ReportNoDevice(IDirect3DDevice9* pDevice) {
  NASSERT(pDevice != 0);
  return false;
}

// A draw wrapper's device check; every draw asks, so the usual case is inline.
inline bool HasDevice(IDirect3DDevice9* pDevice) {
  if (pDevice != nullptr) [[likely]]
    return true;
  return ReportNoDevice(pDevice);
}

// Zero is excluded because the shape draws divide by z; 1 still draws. A shape outside the range
// is skipped and reported as S_OK, not as an error.
bool DepthDraws(float z) {
  return z > 0.0f && z <= 1.0f;
}

// An untextured shape from the static array.
HRESULT DrawUntextured(IDirect3DDevice9* pDevice, D3DPRIMITIVETYPE type, UINT count,
                       const float (*corners)[2], int corners_n, float z, D3DCOLOR color) {
  NASSERT(pDevice != 0);
  if (pDevice == nullptr || ms_pTLNTVertex == nullptr) return E_FAIL;
  if (!DepthDraws(z)) return S_OK;
  for (int i = 0; i < corners_n; ++i)
    ms_pTLNTVertex[i] = t_NDxTLVertex{corners[i][0], corners[i][1], z, 1.0f / z, color, 0, 0.0f, 0.0f};
  // Unbinds stage 0, so a texture left by an earlier draw cannot colour the shape.
  if (const HRESULT hr = NDxSetTexture(pDevice, 0, nullptr); FAILED(hr)) return hr;
  if (const HRESULT hr = NDxSetFVF(pDevice, NDX_FVF_TLVERTEX); FAILED(hr)) return hr;
  const HRESULT hr = NDxDrawPrimitiveUP(pDevice, 1, type, count, ms_pTLNTVertex, sizeof(t_NDxTLVertex));
  return FAILED(hr) ? hr : S_OK;
}

}  // namespace

// The unnamed int is ignored. A lost device fails the cooperative level test, and that code is
// returned instead of drawing, so the caller can tell a lost device from the E_FAIL of a null one.
// The three wrappers below follow the same order.
HRESULT NDxDrawPrimitiveUP(IDirect3DDevice9* pDevice, int, D3DPRIMITIVETYPE type, UINT primitiveCount,
                           const void* pVertices, UINT stride) {
  if (!HasDevice(pDevice)) return E_FAIL;
  if (const HRESULT hr = pDevice->TestCooperativeLevel(); FAILED(hr)) return hr;
  return pDevice->DrawPrimitiveUP(type, primitiveCount, pVertices, stride);
}

HRESULT NDxDrawPrimitive(IDirect3DDevice9* pDevice, int, D3DPRIMITIVETYPE type, UINT startVertex,
                         UINT primitiveCount) {
  if (!HasDevice(pDevice)) return E_FAIL;
  if (const HRESULT hr = pDevice->TestCooperativeLevel(); FAILED(hr)) return hr;
  return pDevice->DrawPrimitive(type, startVertex, primitiveCount);
}

// Like the other UP call, this leaves stream 0 unbound, and the index buffer too, so a later
// buffered draw must bind them again.
HRESULT NDxDrawIndexedPrimitiveUP(IDirect3DDevice9* pDevice, int, D3DPRIMITIVETYPE type, UINT minIndex,
                                  UINT vertexCount, UINT primitiveCount, const void* pIndices,
                                  D3DFORMAT indexFormat, const void* pVertices, UINT stride) {
  if (!HasDevice(pDevice)) return E_FAIL;
  if (const HRESULT hr = pDevice->TestCooperativeLevel(); FAILED(hr)) return hr;
  return pDevice->DrawIndexedPrimitiveUP(type, minIndex, vertexCount, primitiveCount, pIndices, indexFormat,
                                         pVertices, stride);
}

HRESULT NDxDrawIndexedPrimitive(IDirect3DDevice9* pDevice, int, D3DPRIMITIVETYPE type, INT baseVertex,
                                UINT minIndex, UINT vertexCount, UINT startIndex, UINT primitiveCount) {
  if (!HasDevice(pDevice)) return E_FAIL;
  if (const HRESULT hr = pDevice->TestCooperativeLevel(); FAILED(hr)) return hr;
  return pDevice->DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount);
}

// The minimum of 2 triangles gives 6 vertices, enough for the longest shape here, the 5-point
// frame. If one allocation fails the other array stays, and a later call allocates just the
// missing one; NDxDrawTerm frees whatever exists.
bool NDxDrawInit(int nTriangleMax) {
  NASSERT(ms_pTLVertex == 0);
  NASSERT(ms_pTLNTVertex == 0);
  NASSERT(nTriangleMax >= 2);
  if (nTriangleMax < 2) return false;
  const size_t count = static_cast<size_t>(nTriangleMax) * 3;
  if (ms_pTLVertex == nullptr) ms_pTLVertex = new (std::nothrow) t_NDxTLVertex[count];
  NASSERT(ms_pTLVertex != 0);
  if (ms_pTLNTVertex == nullptr) ms_pTLNTVertex = new (std::nothrow) t_NDxTLVertex[count];
  NASSERT(ms_pTLNTVertex != 0);
  return ms_pTLVertex != nullptr && ms_pTLNTVertex != nullptr;
}

// Nulling the pointers makes a second call harmless and turns later shape draws into E_FAIL.
void NDxDrawTerm() {
  delete[] std::exchange(ms_pTLVertex, nullptr);
  delete[] std::exchange(ms_pTLNTVertex, nullptr);
}

HRESULT NDxFillRect(IDirect3DDevice9* pDevice, float x, float y, float z, float width, float height,
                    D3DCOLOR color) {
  // Bottom-left, top-left, bottom-right, top-right: the order in which a strip's two triangles
  // cover the rectangle.
  const float corners[4][2] = {{x, y + height}, {x, y}, {x + width, y + height}, {x + width, y}};
  return DrawUntextured(pDevice, D3DPT_TRIANGLESTRIP, 2, corners, 4, z, color);
}

HRESULT NDxFillRectR(IDirect3DDevice9* pDevice, const RECT* prc, float z, D3DCOLOR color) {
  if (prc == nullptr) {
    NASSERT(prc != 0);
    return E_FAIL;
  }
  const float l = static_cast<float>(prc->left), t = static_cast<float>(prc->top);
  const float r = static_cast<float>(prc->right), b = static_cast<float>(prc->bottom);
  const float corners[4][2] = {{l, b}, {l, t}, {r, b}, {r, t}};
  return DrawUntextured(pDevice, D3DPT_TRIANGLESTRIP, 2, corners, 4, z, color);
}

HRESULT NDxFrameRect(IDirect3DDevice9* pDevice, const RECT* prc, float z, D3DCOLOR color) {
  if (prc == nullptr) {
    NASSERT(prc != 0);
    return E_FAIL;
  }
  const float l = static_cast<float>(prc->left), t = static_cast<float>(prc->top);
  // A RECT's right and bottom lie just outside it, so the outline runs one pixel inside: 0 to 10
  // is drawn from 0 to 9. The fifth corner repeats the first to close the line.
  const float r = static_cast<float>(prc->right - 1), b = static_cast<float>(prc->bottom - 1);
  const float corners[5][2] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  return DrawUntextured(pDevice, D3DPT_LINESTRIP, 4, corners, 5, z, color);
}

// Drops the fraction and moves back half a pixel, because Direct3D 9 puts pixel centres on whole
// coordinates: x 10.7 becomes 9.5. This keeps texels lined up with pixels.
void NDxSetTLVertex(t_NDxTLVertex* pVertex, float x, float y, float z, float rhw, D3DCOLOR diffuse,
                    D3DCOLOR specular, float u, float v) {
  *pVertex = t_NDxTLVertex{std::trunc(x) - 0.5f, std::trunc(y) - 0.5f, z, rhw, diffuse, specular, u, v};
}

// Bits 1 and 2 mirror left-right and top-bottom before any turn. Bit 4 then turns the picture a
// quarter clockwise, so its bottom-left lands at the top-left; bit 8 turns it the other way and is
// ignored when 4 is set.
void NDxMakeQuadUV(float out[8], float lu, float tv, float ru, float bv, uint8_t orientation) {
  if (orientation & 1) std::swap(lu, ru);
  if (orientation & 2) std::swap(tv, bv);
  const float L = lu, T = tv, R = ru, B = bv;
  // Corners: top-left, top-right, bottom-right, bottom-left.
  if (orientation & 4) {
    const float uv[8] = {L, B, L, T, R, T, R, B};
    std::copy(uv, uv + 8, out);
  } else if (orientation & 8) {
    const float uv[8] = {R, T, R, B, L, B, L, T};
    std::copy(uv, uv + 8, out);
  } else {
    const float uv[8] = {L, T, R, T, R, B, L, B};
    std::copy(uv, uv + 8, out);
  }
}

// The texture is not set here, so the caller must bind it to the device first.
HRESULT NDxDrawTexRect(IDirect3DDevice9* pDevice, float x, float y, float z, float width, float height,
                       float lu, float tv, float ru, float bv, D3DCOLOR diffuse, D3DCOLOR specular,
                       uint8_t orientation) {
  NASSERT(pDevice != 0);
  NASSERT(ms_pTLVertex != 0);
  if (pDevice == nullptr || ms_pTLVertex == nullptr) return E_FAIL;
  if (!DepthDraws(z)) return S_OK;
  float uv[8];
  NDxMakeQuadUV(uv, lu, tv, ru, bv, orientation);
  const float rhw = 1.0f / z;
  // The strip starts at the bottom-left while uv starts at the top-left, hence the pairs 6, 0, 4,
  // 2.
  NDxSetTLVertex(&ms_pTLVertex[0], x, y + height, z, rhw, diffuse, specular, uv[6], uv[7]);
  NDxSetTLVertex(&ms_pTLVertex[1], x, y, z, rhw, diffuse, specular, uv[0], uv[1]);
  NDxSetTLVertex(&ms_pTLVertex[2], x + width, y + height, z, rhw, diffuse, specular, uv[4], uv[5]);
  NDxSetTLVertex(&ms_pTLVertex[3], x + width, y, z, rhw, diffuse, specular, uv[2], uv[3]);
  if (const HRESULT hr = NDxSetFVF(pDevice, NDX_FVF_TLVERTEX); FAILED(hr)) return hr;
  const HRESULT hr =
      NDxDrawPrimitiveUP(pDevice, 1, D3DPT_TRIANGLESTRIP, 2, ms_pTLVertex, sizeof(t_NDxTLVertex));
  return FAILED(hr) ? hr : S_OK;
}

HRESULT NDxDrawTexRectPx(IDirect3DDevice9* pDevice, float x, float y, float z, float width, float height,
                         int srcX, int srcY, int srcWidth, int srcHeight, int texWidth, int texHeight,
                         D3DCOLOR diffuse, D3DCOLOR specular, uint8_t orientation) {
  // Converts source pixels to 0..1 coordinates: srcX 64 with srcWidth 32 in a 256-wide texture
  // gives 0.25 to 0.375. The texture sizes must not be zero.
  const float tw = static_cast<float>(texWidth), th = static_cast<float>(texHeight);
  return NDxDrawTexRect(pDevice, x, y, z, width, height, srcX / tw, srcY / th, (srcX + srcWidth) / tw,
                        (srcY + srcHeight) / th, diffuse, specular, orientation);
}

}  // namespace qvk
