// One character drawn as a layered sprite animation from a character
// resource set: a body animation chosen by motion and direction (slot 6),
// part layers drawn in step with it (slots 1-5 as sprite layers 0-4), and
// per-layer palettes composed from the palettes the parts contribute. Its
// owner sets the look, the motion and direction, steps it and draws it every
// frame. Every image bank it opens is held until it is destroyed.
#pragma once

#include "CSprAnim.h"

#include <Sys_CNVec.h>
#include <d3d9.h>

#include <cstdint>
#include <map>
#include <memory>

namespace qvk {
class CNIconManager;
}
class CCharaResManager;
class CCharaResSet;
class CImageBankHandle;
class CImageBankMap;
struct t_BtlViewParam;
struct t_FieldView;

// One worn part.
struct t_CharaPartSlot {
  uint32_t m_dwSetId = 0;  // the set it was borrowed from; 0 = the object's own
  uint32_t m_dwPartId = 0;
  CCharaResSet* m_pSet = nullptr;
  uint32_t m_nEntry = 0;                   // the part entry in the set's part table
  std::unique_ptr<uint32_t[]> m_pPalette;  // 256 colours, or none
  uint8_t m_byLayerFlag = 1;
};

// A palette that parts contribute to the layers' palettes.
struct t_CharaPalSrc {
  int32_t m_nPaletteId = -1;
  std::unique_ptr<uint32_t[]> m_pTable;
};

class CCharaDrawCl {
 public:
  static constexpr int32_t kMotionCount = 166;
  static constexpr uint32_t kBodySlot = 6;
  static constexpr uint32_t kHeadSlot = 5;
  static constexpr uint32_t kHeadgearSlot = 4;

  CCharaDrawCl() = default;
  ~CCharaDrawCl();
  CCharaDrawCl(const CCharaDrawCl&) = delete;
  CCharaDrawCl& operator=(const CCharaDrawCl&) = delete;

  // Binds the set of the id (false for 0, an unknown set or no bank map),
  // puts the body and head parts on and registers the palette parts of the
  // three selectors (negative: none).
  bool Setup(const CCharaResManager* pSets, CImageBankMap* pBankMap, uint32_t dwSetId, int32_t nHeadBase,
             int32_t nSelA, int32_t nSelB, int32_t nSelC, int32_t nVariant, int32_t nFallbackMotion);
  // The icon form (an item lying on the field): unbound first, then the
  // icon of the set of that id in the manager is what the field draws show;
  // false for a null manager.
  bool InitIcon(qvk::CNIconManager* pIconMan, int32_t nIconSetId, int32_t nIconNo);
  bool IsIconForm() const { return m_pIconMan != nullptr; }
  // Unbound: parts, palettes, the icon and the animation go; held banks stay.
  void ClearParts();
  // The same look (parts of slots 1-4 again with layer flag 1), motion and
  // direction; images load at the next motion change or LoadImages.
  void CopyFrom(const CCharaDrawCl& source);
  static std::unique_ptr<CCharaDrawCl> Clone(const CCharaDrawCl& source);

  void SetPart(uint32_t nSlot, uint32_t dwPartId, uint32_t dwSetId, uint8_t byLayerFlag);
  void SetPalettePart(uint32_t dwPartId, uint32_t dwSetId);
  void RefreshPalettes();
  bool IsSameLook(const CCharaDrawCl& other) const;

  bool SetMotion(int32_t nMotion, bool bResetTime);
  bool SetMotionDir(int32_t nMotion, int32_t nDir, bool bResetTime);
  void SetDirection(int32_t nDir);
  void LoadImages();
  // Polls the loading; with bAdvance one frame on: true when the motion ended.
  bool StepMotion(bool bAdvance);
  void SyncTime(const CCharaDrawCl* pOther);

  // The character at a field position through the floor's view: nothing
  // outside the visible cells or before the animation is ready. The icon
  // form shows its icon at three quarters of the scale, its point a half
  // width in and three quarters of the height down.
  int DrawField(IDirect3DDevice9* pDevice, const t_FieldView& view, const qvk::CNVec2& pos,
                const POINT& offset, float fDepthBias, D3DCOLOR colour, D3DCOLOR colour2, float fScale,
                bool bCellDepth, uint32_t dwFlags);
  int DrawFieldScaled(IDirect3DDevice9* pDevice, const t_FieldView& view, const qvk::CNVec2& pos,
                      const POINT& offset, float fScaleX, float fScaleY, D3DCOLOR colour, D3DCOLOR colour2,
                      bool bCellDepth);
  // Upside down at the screen point of the position, at the caller's depth;
  // the character form only.
  int DrawFieldMirrored(IDirect3DDevice9* pDevice, const t_FieldView& view, const qvk::CNVec2& pos,
                        float fDepth, D3DCOLOR colour, D3DCOLOR colour2, float fScale, bool bCellDepth);

  // The character at a battle position through the battle's projection:
  // scaled by its pixels per unit, without depth test; the character form
  // only.
  int DrawBattle(IDirect3DDevice9* pDevice, const t_BtlViewParam& view, const qvk::CNVec2& pos, D3DCOLOR colour,
                 D3DCOLOR colour2);
  int DrawBattleScaled(IDirect3DDevice9* pDevice, const t_BtlViewParam& view, const qvk::CNVec2& pos,
                       float fScaleX, float fScaleY, D3DCOLOR colour, D3DCOLOR colour2, uint32_t dwFlags);
  // As DrawBattleScaled with no extra flags.
  int DrawScreen(IDirect3DDevice9* pDevice, const t_BtlViewParam& view, const qvk::CNVec2& pos, float fScaleX,
                 float fScaleY, D3DCOLOR colour, D3DCOLOR colour2);

  bool IsReady() { return m_SprAnim.CheckLoaded() == 1; }
  int32_t GetMotion() const { return m_iMotion; }
  int32_t GetDir() const { return m_iDir; }
  int32_t GetHeadVariant() const { return m_iHeadVariant; }
  uint32_t GetSetId() const { return m_uiSetId; }
  uint32_t GetLookSerial() const { return m_uiLookSerial; }
  uint32_t GetPartId(uint32_t nSlot) const;
  const t_CharaPartSlot* GetPartSlot(uint32_t nSlot) const;
  const t_CharaPalSrc* GetPaletteSource(uint32_t nSlot) const;
  size_t GetHeldBankCount() const { return m_mapHeldBank.size(); }
  CSprAnim& GetAnim() { return m_SprAnim; }
  const CSprAnim& GetAnim() const { return m_SprAnim; }

  int32_t m_iOwnerWord0 = -1;
  int32_t m_iOwnerWord1 = 0;
  uint32_t m_uiOwnerFlag = 0;
  // The colours its owner draws it with (multiplied into the images, and
  // added to them); the field takes them unless it shades or lights the
  // character. They stay with the object, not with its look.
  D3DCOLOR m_dwColour = 0xFFFFFFFF;
  D3DCOLOR m_dwColour2 = 0;

 private:
  void SetHeadVariant(int32_t nVariant);
  void RemovePart(uint32_t nSlot);
  void SetPaletteSource(uint32_t nPalSlot, int32_t nPaletteId, const uint32_t* pPalette);
  void ApplyLayerPalette(uint32_t nSlot);
  // The part's set and entry (from the borrowed set when given); false when missing.
  bool FindPart(uint32_t dwPartId, uint32_t dwSetId, CCharaResSet** ppSet, uint32_t* pEntry) const;
  // The palette colours of a part entry; null when it has none.
  const uint32_t* PartPalette(CCharaResSet& set, uint32_t nEntry, int32_t* pId) const;
  bool ChangeMotion(int32_t nMotion, int32_t nDir, bool bResetTime);
  // The direction record of the motion for the current direction; 0 when none.
  uint32_t FindDirRecord(int32_t nMotion, uint32_t* pMotionEntry) const;
  // The body and the layers of the motion found at the current direction;
  // nothing when those are what the animation already holds.
  bool LoadResources(int32_t nMotion);
  bool LoadBody(int32_t nMotion);
  void LoadLayer(uint32_t nSlot);
  // Something the loads read changed: the next motion set loads again.
  void ForgetLoaded() { m_iLoadedMotion = -1; }
  CImageBankHandle* OpenBank(const CCharaResSet& set, const char* pszName);
  int DrawAt(IDirect3DDevice9* pDevice, const t_FieldView& view, float x, float y, float depth, float sx,
             float sy, D3DCOLOR colour, D3DCOLOR colour2, bool bCellDepth, uint32_t dwFlags);
  int DrawIcon(IDirect3DDevice9* pDevice, float x, float y, float depth, float sx, float sy, D3DCOLOR colour,
               D3DCOLOR colour2) const;

  uint32_t m_uiSetId = 0;
  CCharaResSet* m_pResSet = nullptr;
  const CCharaResManager* m_pSets = nullptr;
  CImageBankMap* m_pBankMap = nullptr;
  qvk::CNIconManager* m_pIconMan = nullptr;
  int32_t m_iIconSetId = 0;
  int32_t m_iIconNo = 0;
  std::map<CImageBankHandle*, int> m_mapHeldBank;
  int32_t m_iHeadBase = 0;
  int32_t m_iPalSelA = -1;
  int32_t m_iPalSelB = -1;
  int32_t m_iPalSelC = -1;
  int32_t m_iVariant = 0;
  int32_t m_iMotion = 0;
  int32_t m_iDir = 0;
  int32_t m_iHeadVariant = 0;
  int32_t m_iFallbackMotion = 0;
  CSprAnim m_SprAnim;
  std::map<uint32_t, t_CharaPartSlot> m_mapPart;
  std::map<uint32_t, t_CharaPalSrc> m_mapPalSrc;
  uint32_t m_uiLookSerial = 0;
  // The motion and direction whose images the animation holds; -1: none.
  int32_t m_iLoadedMotion = -1;
  int32_t m_iLoadedDir = 0;
};
