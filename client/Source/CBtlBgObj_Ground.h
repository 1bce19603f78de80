// The ground plane of a battle background: a strip of quads at y 0 from x
// start to x end between the near and the far edge, textured with its image
// repeated along x (or one frame of it when animated).
#pragma once

#include "CBtlBgObj.h"

#include <vector>

class CBtlBgObj_Ground : public CBtlBgObj {
 public:
  // Position, diffuse and specular colour, one texture coordinate pair.
  struct t_Vertex {
    float x, y, z;
    uint32_t dwDiffuse, dwSpecular;
    float u, v;
  };

  // Above this the layout's numbers make no ground the battle view can show.
  static constexpr int32_t kMaxQuads = 65536;

  using CBtlBgObj::CBtlBgObj;

  // Builds the quads: at least 8, as many as tiles of the tile width cover
  // the width. False, leaving no quads, before the bank is ready, for an
  // empty rectangle, a tile width of 0 or below, or more than kMaxQuads.
  bool Load() override;
  // Drops the quads and clears the loaded flag.
  void Release() override;
  void Draw(IDirect3DDevice9* pDevice, const t_BtlBgRender& render) override;
  // The colours, the animation frame and, when they are dirty, the texture
  // coordinates for a texture of W x H texels.
  void Prepare(const t_BtlBgRender& render, uint32_t nTexWidth, uint32_t nTexHeight);

  const std::vector<t_Vertex>& GetVertices() const { return m_Vertices; }
  int32_t GetQuadCount() const { return m_iQuadCount; }
  bool IsUvDirty() const { return m_bUvDirty; }

  float m_fStartX = 0.0f;
  float m_fEndX = 0.0f;
  float m_fNearZ = 0.0f;
  float m_fFarZ = 0.0f;
  int32_t m_iFrameWidth = 0;
  int32_t m_iFrameCount = 1;
  float m_fFrameDuration = 0.0f;
  float m_fFramePos = 0.0f;

 private:
  int32_t m_nFrame = 0;
  bool m_bUvDirty = false;
  int32_t m_iQuadCount = 0;
  std::vector<t_Vertex> m_Vertices;
};
