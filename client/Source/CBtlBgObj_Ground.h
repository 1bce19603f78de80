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

 private:
  bool m_bUvDirty = false;
  int32_t m_iQuadCount = 0;
  std::vector<t_Vertex> m_Vertices;
};
