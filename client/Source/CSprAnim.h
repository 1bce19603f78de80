// A sprite animation as the client draws it: animation data bound to an
// image bank (and an optional palette), with extra layers that nested cell
// parts draw from, a play clock with a loop rule, and the drawing of the
// current frame through the engine's sprite draws. Main thread only.
#pragma once

#include "CPaletteKey.h"
#include "CSprAnimTime.h"

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CAnmdImage;
class CImageBankHandle;
class CSprAnimData;
class CSprWalkBudget;
struct t_AnmdCell;
namespace qvk {
class CNFileSys;
class CNDxStdTexture;
}  // namespace qvk

// Draw flags.
enum : uint32_t {
  SPRANIM_MIRROR_H = 0x1,
  SPRANIM_MIRROR_V = 0x2,
  SPRANIM_DEPTH_BY_HEIGHT = 0x10000,
  SPRANIM_ALT_DRAW = 0x20000,
  SPRANIM_ORIENTED = 0x40000,
  SPRANIM_KEEP_DEPTH = 0x80000,
  SPRANIM_NO_DEPTH_TEST = 0x100000,
  SPRANIM_PARTS_BACKWARDS = 0x200000,
  SPRANIM_ENLARGE = 0x400000,
  SPRANIM_NO_DRAW = 0x80000000
};

class CSprAnim {
 public:
  using t_Palette = std::array<uint32_t, 256>;
  // The resources of layer -1 or of one extra layer.
  struct t_Resource {
    bool bActive = false;
    CSprAnimData* pData = nullptr;
    CImageBankHandle* pBank = nullptr;
    std::unique_ptr<t_Palette> pPalette;  // written only by Set, which forgets its key
    bool bBankFlag = true;
    mutable CPaletteKey paletteKey;
  };

  CSprAnim() = default;
  // Shares the data and banks (each gains a use) and copies the palettes.
  CSprAnim(const CSprAnim& other);
  CSprAnim& operator=(const CSprAnim& other);
  ~CSprAnim();

  // Back to loading, with new resources for layer -1.
  void SetAnim(CSprAnimData* pData, CImageBankHandle* pBank, const uint32_t* pPalette);
  void SetResource(CSprAnimData* pData, CImageBankHandle* pBank, const uint32_t* pPalette, bool bBankFlag);
  // Back to loading; the layer array grows to reach the index.
  void SetLayerResource(int32_t nIndex, CSprAnimData* pData, CImageBankHandle* pBank,
                        const uint32_t* pPalette, bool bBankFlag);
  void ClearLayer(int32_t nIndex);
  // An active layer; null for other indices.
  const t_Resource* GetLayer(int32_t nIndex) const;
  // Empty again; flip bits, depth slope, palette format and enlargement stay.
  void Reset();

  int32_t SetLoop(int32_t nCount) { return m_Time.SetLoop(nCount); }
  void SetTime(int32_t nTime) { m_Time.SetTime(nTime); }
  void SetTimes(int32_t nLoopTime, int32_t nPlayTime) { m_Time.SetTimes(nLoopTime, nPlayTime); }
  void ResetTime() { m_Time.ResetTime(); }
  // True when the animation has just ended.
  bool Update(int32_t dt) { return m_Time.Update(dt); }
  int32_t GetLoopIndex() const { return m_Time.GetLoopIndex(); }
  const CSprAnimTime& GetTime() const { return m_Time; }

  // 1 ready, 0 loading, -1 failed; remembered once ready or failed.
  int CheckLoaded();
  // What the last CheckLoaded answered: ready (no new check).
  bool WasReady() const { return m_bReady; }
  // Waits (at most twice) for the file system, then fetches the textures of
  // the current frame without drawing; the wait's negative result, or the check.
  int Preload(qvk::CNFileSys* pFileSys);

  // The frame at the play time, scaled then placed at the position. Nothing
  // before ready, nor with the alternative or oriented draw flags. A draw
  // stops when it has visited CSprWalkBudget::kMaxParts parts (logged once). 0.
  int Draw(IDirect3DDevice9* pDevice, const float pos[3], const float scale[2], D3DCOLOR colour,
           D3DCOLOR colour2, uint32_t dwFlags);
  int DrawMatrix(IDirect3DDevice9* pDevice, const D3DMATRIX& world, D3DCOLOR colour, D3DCOLOR colour2,
                 uint32_t dwFlags);
  // Through the engine's world sprite draw, the vertical mirror inverted.
  int DrawAlt(IDirect3DDevice9* pDevice, const float pos[3], const float scale[2], D3DCOLOR colour,
              D3DCOLOR colour2, uint32_t dwFlags);
  // Images through the orientation, then the world transform; nothing
  // without an orientation.
  int DrawOriented(IDirect3DDevice9* pDevice, const float pos[3], const float scale[2],
                   const D3DMATRIX* pOrientation, D3DCOLOR colour, D3DCOLOR colour2, uint32_t dwFlags);

  uint32_t m_dwFlip = 0;
  float m_fDepthSlope = 0.0f;
  uint32_t m_dwPaletteFormat = D3DFMT_A1R5G5B5;
  float m_fEnlarge = 1.05f;

 private:
  // What one draw carries through the nesting.
  struct t_Draw {
    IDirect3DDevice9* pDevice;
    float anchorY;
    const D3DMATRIX& world;
    const D3DMATRIX* pOrientation;
    D3DCOLOR colour2;
    CSprWalkBudget& budget;
  };

  static void Set(t_Resource& res, CSprAnimData* pData, CImageBankHandle* pBank, const uint32_t* pPalette,
                  bool bBankFlag);
  static void Drop(t_Resource& res);
  static void Copy(t_Resource& to, const t_Resource& from);
  // 1 ready, 0 loading, -1 failed.
  static int CheckResource(const t_Resource& res);
  void CopyFrom(const CSprAnim& other);
  void ReleaseAll();

  // The layer's resources when they can be drawn from (its image loaded).
  const t_Resource* Usable(int32_t nLayer) const;
  // Combined draw flags: the mirror bits with the instance's, the caller's high bits.
  uint32_t Combine(uint32_t dwFlags) const { return ((m_dwFlip ^ dwFlags) & 3) | (dwFlags & 0xFFFF0000); }
  int DrawFrame(IDirect3DDevice9* pDevice, float anchorY, const D3DMATRIX& world,
                const D3DMATRIX* pOrientation, D3DCOLOR colour, D3DCOLOR colour2, uint32_t dwFlags);
  void DrawAnim(const t_Draw& d, const D3DMATRIX& local, D3DCOLOR colour, int32_t nLayer, int32_t nAnim,
                int32_t nTrackId, uint32_t dwFlags, bool bLoop, int nDepth);
  void DrawCell(const t_Draw& d, const D3DMATRIX& local, D3DCOLOR colour, int32_t nLayer, uint32_t nCell,
                uint32_t dwFlags, bool bLoop, int32_t nExcluded, int nDepth);
  void DrawImage(const t_Draw& d, const t_Resource& res, const t_AnmdCell& cell, uint32_t nPart,
                 const D3DMATRIX& local, D3DCOLOR colour, uint32_t dwFlags);
  qvk::CNDxStdTexture* FetchTexture(const t_Resource& res, int32_t nImage) const;

  t_Resource m_Main;
  std::vector<t_Resource> m_Layers;
  CSprAnimTime m_Time;
  bool m_bReady = false;
  bool m_bFailed = false;
  bool m_bWalkLogged = false;  // a draw stopped by its budget was logged
};
