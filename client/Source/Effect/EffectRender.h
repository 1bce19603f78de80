// The toolkit the element draw handlers share: draw position, world matrix
// and visibility of an element, its texture and texture coordinates, the
// vertex records, and one fixed render-state set-up and reset around every
// effect draw call, with the projection switch of screen-space elements.
#pragma once

#include <Sys_CNVec.h>
#include <d3d9.h>

#include <algorithm>
#include <cstdint>

class CEffectObj;
class CEffectParam;
class CEffectView;
namespace qvk {
class CNDxTexture;
}

// World vertex (XYZ | DIFFUSE | SPECULAR | TEX1).
struct t_EffectVertex {
  static constexpr DWORD kFVF = 0x1C2;
  float x, y, z;
  uint32_t diffuse;
  uint32_t specular;
  float u, v;

  void Set(float fx, float fy, float fz, uint32_t dwDiffuse, uint32_t dwSpecular, float fu, float fv) {
    x = fx, y = fy, z = fz, diffuse = dwDiffuse, specular = dwSpecular, u = fu, v = fv;
  }
  void SetAt(const qvk::CNVec3& p, uint32_t dwDiffuse, uint32_t dwSpecular, float fu, float fv) {
    Set(p.x, p.y, p.z, dwDiffuse, dwSpecular, fu, fv);
  }
};
static_assert(sizeof(t_EffectVertex) == 28);

// Screen vertex (XYZRHW | DIFFUSE | SPECULAR | TEX1).
struct t_EffectScreenVertex {
  static constexpr DWORD kFVF = 0x1C4;
  float x, y, z, rhw;
  uint32_t diffuse;
  uint32_t specular;
  float u, v;
};
static_assert(sizeof(t_EffectScreenVertex) == 32);

// Draw flags the helpers act on.
constexpr uint32_t kEffectDrawNoDepthTest = 0x00000001;
constexpr uint32_t kEffectDrawDepthWrite = 0x40000000;
constexpr uint32_t kEffectDrawScreen = 0x80000000;

// The position source's position (flags 0x400 and 0x10 applied), shifted by
// the field camera in field mode, plus the offset.
qvk::CNVec3 EffectGetDrawPos(const CEffectObj& obj, const CEffectParam& param, const qvk::CNVec3& offset,
                             const CEffectView& view);
void EffectMakeWorldMatrix(D3DMATRIX* pOut, const CEffectObj& obj, const CEffectParam& param,
                           const CEffectView& view);
// Outside field mode always; in it, inside the clip rectangle moved by the camera.
bool EffectIsVisible(const CEffectView& view, const CEffectObj& obj, const CEffectParam& param);

// The element's texture (bank image in bank mode, else its named image);
// null when there is none ready.
qvk::CNDxTexture* EffectGetTexture(const CEffectObj& obj);
// The four corner coordinates of a texel rectangle; all 0 without a texture.
void EffectMakeTexCoords(float out[8], const int32_t (&rect)[4], const float (&offset)[2],
                         const qvk::CNDxTexture* pTexture, uint8_t byFlip);

HRESULT EffectSetDrawStates(IDirect3DDevice9* pDevice, int32_t nBlend, uint32_t dwFlags);
HRESULT EffectResetDrawStates(IDirect3DDevice9* pDevice, uint32_t dwFlags);
HRESULT EffectDrawPrimitive(IDirect3DDevice9* pDevice, DWORD dwFVF, D3DPRIMITIVETYPE eType, UINT nCount,
                            const void* pVertices, UINT nStride, int32_t nBlend, IDirect3DTexture9* pTexture,
                            uint32_t dwFlags);
HRESULT EffectDrawScreenPrimitive(IDirect3DDevice9* pDevice, DWORD dwFVF, D3DPRIMITIVETYPE eType, UINT nCount,
                                  const void* pVertices, UINT nStride, int32_t nBlend,
                                  IDirect3DTexture9* pTexture, uint32_t dwFlags);
HRESULT EffectSetScreenProjection(IDirect3DDevice9* pDevice, const CEffectView& view, uint32_t dwFlags);
HRESULT EffectRestoreProjection(IDirect3DDevice9* pDevice, const CEffectView& view, uint32_t dwFlags);

void EffectMatScaling(D3DMATRIX* pOut, const qvk::CNVec3& v);
void EffectMatRotate(D3DMATRIX* pMat, const qvk::CNVec3& v);
inline uint8_t EffectAddClampByte(uint8_t byValue, int32_t nDelta) {
  return static_cast<uint8_t>(std::clamp<int64_t>(int64_t{byValue} + nDelta, 0, 255));
}
bool EffectIsUnitPair(const float (&pair)[2]);
