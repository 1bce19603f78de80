// The picture behind the play screen's mini map: the whole floor at 1.6 % of
// its pixel size in one small texture, from a prebuilt bank
// "map/minimap/%x.bnd" when one exists, else painted once from the map's
// tiles. Drawn into a view box centred on the player, with markers on it.
#pragma once

#include <DX9_CNDrawVertexBuffer.h>
#include <d3d9.h>

#include <cstdint>

class CFieldMapCl;
class CGWImageSrcManager;
class CImageBankHandle;
namespace qvk {
class CNDxGraphics;
class CNDxStdTexture;
}  // namespace qvk

class CFieldMiniMap {
 public:
  CFieldMiniMap() = default;
  ~CFieldMiniMap();
  CFieldMiniMap(const CFieldMiniMap&) = delete;
  CFieldMiniMap& operator=(const CFieldMiniMap&) = delete;

  // The floor's size in world units; forgets the texture and what was drawn.
  bool Init(float fWorldWidth, float fWorldHeight);
  // The first prebuilt bank of the three ids that exists (through the game's
  // file system and bank map), else a texture painted from the map.
  void Build(qvk::CNDxGraphics* pGraphics, const CFieldMapCl& map, uint32_t dwId1, uint32_t dwId2,
             uint32_t dwId3);
  // Into the box (x, y, width, height), the world position in its middle;
  // the centre pin from the UI's shared images.
  void Draw(qvk::CNDxGraphics* pContext, CGWImageSrcManager* pImages, const float centre[2], float x, float y,
            float fViewWidth, float fViewHeight);
  // A square that grows and shrinks with the clock, at a world position on the shown map.
  void DrawPulse(qvk::CNDxGraphics* pContext, const float pos[2], uint32_t dwColour);
  void DrawPin(qvk::CNDxGraphics* pContext, CGWImageSrcManager* pImages, const float pos[2]);

  int32_t GetMapWidth() const { return m_nMapWidth; }
  int32_t GetMapHeight() const { return m_nMapHeight; }
  int32_t GetTextureWidth() const { return m_nTexWidth; }
  int32_t GetTextureHeight() const { return m_nTexHeight; }
  bool IsPrebuilt() const { return m_bPrebuilt; }
  qvk::CNDxStdTexture* GetTexture() const { return m_pTexture; }

 private:
  void ReleaseTexture();
  // The prebuilt bank's image 0 (none while it loads).
  qvk::CNDxStdTexture* PrebuiltTexture() const;
  bool OpenPrebuilt(uint32_t dwId1, uint32_t dwId2, uint32_t dwId3);
  void Paint(qvk::CNDxGraphics* pGraphics, const CFieldMapCl& map);
  // The screen point of a world position on the shown map; false when it is off the shown part.
  bool ToScreen(const float pos[2], float* pX, float* pY) const;

  float m_fWorldWidth = 0.0f, m_fWorldHeight = 0.0f;
  qvk::CNDrawVertexBuffer m_Lines;
  qvk::CNDxStdTexture* m_pTexture = nullptr;
  int32_t m_nTexWidth = 0, m_nTexHeight = 0;
  int32_t m_nMapWidth = 0, m_nMapHeight = 0;
  float m_fScaleX = 0.0f, m_fScaleY = 0.0f;
  // What the last Draw showed.
  bool m_bDrawn = false;
  float m_Screen[4] = {};
  float m_fWorldToMapX = 0.0f, m_fWorldToMapY = 0.0f;
  float m_fSourceLeft = 0.0f, m_fSourceTop = 0.0f;
  CImageBankHandle* m_pBank = nullptr;
  bool m_bPrebuilt = false;
};

using CFloorMiniMap = CFieldMiniMap;
