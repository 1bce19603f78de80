// One textured quad from a rectangle of a texture: placed by pivot, scale,
// rotation and position (or a caller's matrix), tinted per corner, mirrored
// or turned by quarter turns, blended by a preset, optionally clipped to a
// screen rectangle. Corners are always left-bottom, left-top, right-bottom,
// right-top, drawn as a strip of two triangles.
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace qvk {

class CNDxTexture;
class CNRect;

// Flags of t_NSpriteParam.
constexpr uint32_t NSPRITE_MIRROR_U = 0x01;
constexpr uint32_t NSPRITE_MIRROR_V = 0x02;
constexpr uint32_t NSPRITE_TURN_CW = 0x04;
constexpr uint32_t NSPRITE_TURN_CCW = 0x08;  // ignored with NSPRITE_TURN_CW
constexpr uint32_t NSPRITE_CORNER_COLORS = 0x10;
constexpr uint32_t NSPRITE_CLIP_VIEWPORT = 0x20;  // the clip rectangle meets the viewport first
constexpr uint32_t NSPRITE_Y_UP = 0x40;           // world placement: the quad extends down in -y

struct t_NSpriteParam {
  CNDxTexture* m_pTexture;
  CNRect* m_pClipRect;
  int32_t m_SrcRect[4];  // left, top, right, bottom in texels
  int32_t m_Pivot[2];
  float m_fRotation;
  float m_fScale[2];
  float m_fPos[3];
  float m_fDepthSlope;  // z per unit of the quad's local y
  uint32_t m_dwFlags;
  D3DCOLOR m_Diffuse[4];
  D3DCOLOR m_Specular[4];
  int32_t m_nBlendMode;

  // No texture, unit scale, position 0, opaque white; returns 0.
  int Init();
};

class CNSprite {
 public:
  // DrawClipped with the record's clip rectangle when it has one, else DrawScreen.
  static HRESULT Draw(const t_NSpriteParam& param, IDirect3DDevice9* pDevice, const D3DMATRIX* pMatrix);
  // Pre-transformed corners, moved by -0.5; nothing when every corner's z is outside (0, 1].
  static HRESULT DrawScreen(const t_NSpriteParam& param, IDirect3DDevice9* pDevice, const D3DMATRIX* pMatrix);
  // DrawScreen inside a viewport set to the clip rectangle (met with the viewport under flag 0x20).
  static HRESULT DrawClipped(const t_NSpriteParam& param, IDirect3DDevice9* pDevice, const CNRect* pClipRect,
                             const D3DMATRIX* pMatrix);
  // Corners through the device's own transforms.
  static HRESULT DrawWorld(const t_NSpriteParam& param, IDirect3DDevice9* pDevice, const D3DMATRIX* pMatrix);
  // Corners (z = 0) by the local matrix, then by B x A; scale, rotation, position and slope unused.
  static HRESULT DrawWorldEx(const t_NSpriteParam& param, IDirect3DDevice9* pDevice, const D3DMATRIX* pMatA,
                             const D3DMATRIX* pMatLocal, const D3DMATRIX* pMatB);
};

}  // namespace qvk
