/*
 * Assembles a character from a body and up to five layers, or stands in an icon, and draws it in
 * the field or in battle. Setup, CopyFrom and SetPart fill the part slots and the palette sources,
 * from which ApplyLayerPalette composes one palette per layer. ChangeMotion and LoadImages then
 * turn motion, direction and variant into animation data and image banks inside m_SprAnim, which
 * does the drawing. Changes of parts or palettes call ForgetLoaded, so that the next LoadResources
 * rebuilds instead of returning early.
 */
#include "CCharaDrawCl.h"

#include "Battle/CBtlView.h"

#include "CCharaResManager.h"
#include "CCharaResSet.h"
#include "CCharaSprAnim.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnimData.h"
#include "CharaResLayout.h"
#include "IconSprite.h"
#include "t_FieldView.h"

#include <Bas_GNStr.h>
#include <ZivA_CNIconManager.h>

#include <algorithm>
#include <cstring>

using namespace charares;

namespace {

constexpr int kColours = 256;

// The palette slot a part of a kind (1-13) contributes to.
int32_t PaletteSlotOfKind(uint32_t dwKind) {
  static const int32_t kSlots[14] = {-1, 0, 1, 8, 9, 10, 11, 5, 2, 3, 4, 8, 6, 7};
  return dwKind >= 1 && dwKind <= 13 ? kSlots[dwKind] : -1;
}

// What each part slot's palette is composed of: {palette slot, first entry, count}.
struct t_PalCopy {
  // nFirst is the offset in the source and in the result alike, so colours keep their entry
  // numbers.
  uint32_t nPalSlot, nFirst, nCount;
};

}  // namespace

// The animation is reset before the banks it draws from are released. Each bank is released once,
// since the map holds a single use of it.
CCharaDrawCl::~CCharaDrawCl() {
  ClearParts();
  m_SprAnim.Reset();
  for (auto& [pBank, nUnused] : m_mapHeldBank) pBank->Release();
}

bool CCharaDrawCl::Setup(const CCharaResManager* pSets, CImageBankMap* pBankMap, uint32_t dwSetId,
                         int32_t nHeadBase, int32_t nSelA, int32_t nSelB, int32_t nSelC, int32_t nVariant,
                         int32_t nFallbackMotion) {
  CCharaResSet* pSet = pSets != nullptr && dwSetId != 0 ? pSets->FindSet(static_cast<int>(dwSetId)) : nullptr;
  // Checked before anything is changed, so a failed call leaves the object as it was.
  if (pSet == nullptr || pBankMap == nullptr) return false;
  ForgetLoaded();
  m_pSets = pSets;
  m_pResSet = pSet;
  m_pBankMap = pBankMap;
  m_uiSetId = dwSetId;
  m_iHeadBase = nHeadBase;
  m_iPalSelA = nSelA;
  m_iPalSelB = nSelB;
  m_iPalSelC = nSelC;
  m_iVariant = nVariant;
  m_iFallbackMotion = nFallbackMotion;
  m_uiLookSerial = 0;
  m_iMotion = 0;
  m_uiOwnerFlag = 0;
  // Set 0 means the character's own set. The set and bank map pointers must already be stored, as
  // SetPart does nothing without them.
  SetPart(kBodySlot, 1, 0, 1);
  SetPart(kHeadSlot, static_cast<uint32_t>(m_iHeadBase + 10), 0, 1);
  // A negative selector contributes nothing. A selector A of 3 takes its palettes from parts 204
  // and 5; a B of 3 from part 53 and a C of 3 from part 103.
  if (m_iPalSelA >= 0) {
    SetPalettePart(static_cast<uint32_t>(m_iPalSelA + 201), 0);
    SetPalettePart(static_cast<uint32_t>(m_iPalSelA + 2), 0);
  }
  if (m_iPalSelB >= 0) SetPalettePart(static_cast<uint32_t>(m_iPalSelB + 50), 0);
  if (m_iPalSelC >= 0) SetPalettePart(static_cast<uint32_t>(m_iPalSelC + 100), 0);
  // SetPalettePart only stores sources, so the layer palettes are composed here, after the last of
  // them.
  RefreshPalettes();
  return true;
}

bool CCharaDrawCl::InitIcon(qvk::CNIconManager* pIconMan, int32_t nIconSetId, int32_t nIconNo) {
  // Must come first, since it also clears the icon manager pointer and the icon numbers set below.
  ClearParts();
  if (pIconMan == nullptr) return false;
  m_pIconMan = pIconMan;
  m_iIconSetId = nIconSetId;
  m_iIconNo = nIconNo;
  m_uiLookSerial = 0;
  return true;
}

// Empties both the part form and the icon form. The banks in m_mapHeldBank stay held until the
// destructor, so loading the same look again finds them still open.
void CCharaDrawCl::ClearParts() {
  ForgetLoaded();
  m_SprAnim.Reset();
  m_mapPart.clear();
  m_mapPalSrc.clear();
  m_uiSetId = 0;
  m_pResSet = nullptr;
  m_pSets = nullptr;
  m_pBankMap = nullptr;
  m_pIconMan = nullptr;
  m_iIconSetId = m_iIconNo = 0;
  m_iHeadBase = 0;
  m_iPalSelA = m_iPalSelB = m_iPalSelC = 0;
  m_iMotion = m_iDir = 0;
  m_iFallbackMotion = 0;
  m_uiLookSerial = 0;
  m_uiOwnerFlag = 0;
}

// Shares the source's set, bank map and icon manager, but builds its own parts and palettes by
// running them through SetPart and SetPalettePart. Nothing is loaded here: the copied motion gets
// its animation at the next LoadImages or ChangeMotion.
void CCharaDrawCl::CopyFrom(const CCharaDrawCl& source) {
  ForgetLoaded();
  m_pSets = source.m_pSets;
  m_pResSet = source.m_pResSet;
  m_pBankMap = source.m_pBankMap;
  m_uiSetId = source.m_uiSetId;
  m_iHeadBase = source.m_iHeadBase;
  m_iPalSelA = source.m_iPalSelA;
  m_iPalSelB = source.m_iPalSelB;
  m_iPalSelC = source.m_iPalSelC;
  m_iVariant = source.m_iVariant;
  m_iFallbackMotion = source.m_iFallbackMotion;
  m_uiOwnerFlag = source.m_uiOwnerFlag;
  m_pIconMan = source.m_pIconMan;
  m_iIconSetId = source.m_iIconSetId;
  m_iIconNo = source.m_iIconNo;
  m_uiLookSerial = 0;
  SetPart(kBodySlot, 1, 0, 1);
  SetPart(kHeadSlot, static_cast<uint32_t>(m_iHeadBase + 10), 0, 1);
  // Each part keeps its own set id, so parts borrowed from another set are found there again.
  for (uint32_t nSlot : {1u, 4u, 2u, 3u})
    if (const t_CharaPartSlot* pPart = source.GetPartSlot(nSlot))
      SetPart(nSlot, pPart->m_dwPartId, pPart->m_dwSetId, 1);
  if (m_iPalSelA >= 0) {
    SetPalettePart(static_cast<uint32_t>(m_iPalSelA + 201), 0);
    SetPalettePart(static_cast<uint32_t>(m_iPalSelA + 2), 0);
  }
  if (m_iPalSelB >= 0) SetPalettePart(static_cast<uint32_t>(m_iPalSelB + 50), 0);
  if (m_iPalSelC >= 0) SetPalettePart(static_cast<uint32_t>(m_iPalSelC + 100), 0);
  RefreshPalettes();
  m_iMotion = source.m_iMotion;
  m_iDir = source.m_iDir;
  m_iOwnerWord0 = source.m_iOwnerWord0;
  m_iOwnerWord1 = source.m_iOwnerWord1;
  // Copied last because every SetPart above raises the counter; equal counters are what makes
  // IsSameLook accept the copy.
  m_uiLookSerial = source.m_uiLookSerial;
}

std::unique_ptr<CCharaDrawCl> CCharaDrawCl::Clone(const CCharaDrawCl& source) {
  auto pCopy = std::make_unique<CCharaDrawCl>();
  pCopy->CopyFrom(source);
  return pCopy;
}

// Look.

bool CCharaDrawCl::FindPart(uint32_t dwPartId, uint32_t dwSetId, CCharaResSet** ppSet,
                            uint32_t* pEntry) const {
  // Set 0 is the character's own, any other id goes through the manager. m_pResSet must not be
  // null, which SetPart and SetPalettePart check first. Entry 0 means the part is not in the
  // table.
  CCharaResSet* pSet = dwSetId != 0 ? m_pResSet->m_pManager->FindSet(static_cast<int>(dwSetId)) : m_pResSet;
  const uint32_t nEntry = pSet != nullptr ? pSet->m_PartTable.FindEntry(static_cast<int>(dwPartId)) : 0;
  if (nEntry == 0) return false;
  *ppSet = pSet;
  *pEntry = nEntry;
  return true;
}

// The id is written even when no palette is found; callers then store -1 in its place.
const uint32_t* CCharaDrawCl::PartPalette(CCharaResSet& set, uint32_t nEntry, int32_t* pId) const {
  *pId = static_cast<int32_t>(set.m_PartTable.GetImage().Read32(nEntry + kPartPalette));
  const CCharaPalette* pPalette = set.m_pManager != nullptr ? set.m_pManager->FindPalette(*pId) : nullptr;
  return pPalette != nullptr ? pPalette->GetColours() : nullptr;
}

// Puts a part into a slot, records its palette as a source and recomposes the slot's palette. Part
// 0, or a part that cannot be found, empties the slot instead of leaving the old part on.
void CCharaDrawCl::SetPart(uint32_t nSlot, uint32_t dwPartId, uint32_t dwSetId, uint8_t byLayerFlag) {
  if (m_pResSet == nullptr || m_pBankMap == nullptr) return;
  ForgetLoaded();
  // Counts calls rather than differences: setting the same part again also raises it.
  ++m_uiLookSerial;
  if (dwPartId == 0) {
    // Without headgear the default head has to come back.
    if (nSlot == kHeadgearSlot) SetHeadVariant(0);
    RemovePart(nSlot);
    return;
  }
  CCharaResSet* pSet = nullptr;
  uint32_t nEntry = 0;
  if (!FindPart(dwPartId, dwSetId, &pSet, &nEntry)) {
    RemovePart(nSlot);
    return;
  }
  const CDataImage image = pSet->m_PartTable.GetImage();
  if (nSlot == kHeadgearSlot) {
    const uint32_t dwSubKind = image.Read32(nEntry + kPartSubKind);
    // Sub-kinds 7 to 14 choose head variants 1 to 8, so 9 gives 3; all others, 4 included, keep
    // the default head.
    SetHeadVariant(dwSubKind == 4                      ? 0
                   : dwSubKind >= 7 && dwSubKind <= 14 ? static_cast<int32_t>(dwSubKind) - 6
                                                       : 0);
  }
  // An existing entry is reused together with its palette buffer. The reference stays valid while
  // other slots are added, because a map does not move its elements.
  t_CharaPartSlot& part = m_mapPart[nSlot];
  part.m_dwSetId = dwSetId;
  part.m_dwPartId = dwPartId;
  part.m_pSet = pSet;
  part.m_nEntry = nEntry;
  part.m_byLayerFlag = byLayerFlag;
  const int32_t nPalSlot = PaletteSlotOfKind(image.Read32(nEntry + kPartKind));
  if (nPalSlot >= 0) {
    int32_t nPaletteId = -1;
    const uint32_t* pPalette = PartPalette(*pSet, nEntry, &nPaletteId);
    const bool bLayer = nSlot >= 1 && nSlot <= kBodySlot;
    SetPaletteSource(static_cast<uint32_t>(nPalSlot), pPalette != nullptr ? nPaletteId : -1, pPalette);
    // Has to happen here, as ApplyLayerPalette makes a missing buffer only for the body and skips
    // other layers without one.
    if (pPalette != nullptr && bLayer && part.m_pPalette == nullptr)
      part.m_pPalette = std::make_unique<uint32_t[]>(kColours);
    // Without a palette of its own the layer goes to the animation with a null palette.
    if (pPalette == nullptr && bLayer) part.m_pPalette.reset();
  }
  ApplyLayerPalette(nSlot);
}

void CCharaDrawCl::SetHeadVariant(int32_t nVariant) {
  // The variant is remembered, so headgear that needs the same head does not set the head part
  // anew.
  if (nVariant == m_iHeadVariant) return;
  m_iHeadVariant = nVariant;
  struct t_Head {
    bool bFromBase;
    int32_t nPart;
    uint8_t byFlag;
  };
  // Three groups of three, around parts 10, 19 and 28. The middle one of each group is a fixed
  // part that ignores the head base; the last is the first one's part with the layer flag off.
  // With a head base of 3, variant 5 gives part 22 and flag 0.
  static const t_Head kHeads[9] = {{true, 10, 1}, {false, 18, 1}, {true, 10, 0},
                                   {true, 19, 1}, {false, 27, 1}, {true, 19, 0},
                                   {true, 28, 1}, {false, 36, 1}, {true, 28, 0}};
  if (nVariant < 0 || nVariant > 8) return;
  const t_Head& head = kHeads[nVariant];
  SetPart(kHeadSlot, static_cast<uint32_t>(head.bFromBase ? m_iHeadBase + head.nPart : head.nPart), 0,
          head.byFlag);
}

// Adds only a part's palette, without occupying a slot or raising the look counter. Nothing is
// recomposed here, so RefreshPalettes must follow for the colours to show.
void CCharaDrawCl::SetPalettePart(uint32_t dwPartId, uint32_t dwSetId) {
  if (m_pResSet == nullptr || m_pBankMap == nullptr || dwPartId == 0) return;
  CCharaResSet* pSet = nullptr;
  uint32_t nEntry = 0;
  if (!FindPart(dwPartId, dwSetId, &pSet, &nEntry)) return;
  const int32_t nPalSlot = PaletteSlotOfKind(pSet->m_PartTable.GetImage().Read32(nEntry + kPartKind));
  if (nPalSlot < 0) return;
  int32_t nPaletteId = -1;
  const uint32_t* pPalette = PartPalette(*pSet, nEntry, &nPaletteId);
  SetPaletteSource(static_cast<uint32_t>(nPalSlot), pPalette != nullptr ? nPaletteId : -1, pPalette);
}

// Keeps its own copy of the 256 colours for palette slots 0 to 11. A null palette drops the table
// of a known slot but keeps its entry, and creates nothing for an unknown one.
void CCharaDrawCl::SetPaletteSource(uint32_t nPalSlot, int32_t nPaletteId, const uint32_t* pPalette) {
  if (m_pResSet == nullptr || m_pBankMap == nullptr || nPalSlot > 11) return;
  auto found = m_mapPalSrc.find(nPalSlot);
  if (found == m_mapPalSrc.end()) {
    if (pPalette == nullptr) return;
    found = m_mapPalSrc.emplace(nPalSlot, t_CharaPalSrc{}).first;
  }
  t_CharaPalSrc& source = found->second;
  source.m_nPaletteId = nPaletteId;
  if (pPalette == nullptr) {
    source.m_pTable.reset();
    return;
  }
  if (source.m_pTable == nullptr) source.m_pTable = std::make_unique<uint32_t[]>(kColours);
  std::copy_n(pPalette, kColours, source.m_pTable.get());
}

// Composes a layer's palette by copying ranges from the palette sources in list order, so later
// ranges overwrite earlier ones. A slot without a part or without a list is left alone.
void CCharaDrawCl::ApplyLayerPalette(uint32_t nSlot) {
  // Layer 1, for example, takes all of palette slot 8, then has entries 0 to 15 replaced from slot
  // 2, 64 to 79 from slot 6 and 80 to 95 from slot 7. For layer 6, slot 1 replaces slot 0 entirely
  // when it has a table.
  static const std::map<uint32_t, std::vector<t_PalCopy>> kCopies = {
      {1, {{8, 0, 256}, {2, 0, 16}, {6, 64, 16}, {7, 80, 16}}},
      {2, {{9, 0, 256}}},
      {3, {{10, 0, 256}}},
      {4, {{11, 0, 256}}},
      {5, {{5, 0, 256}, {2, 0, 16}, {3, 16, 16}, {4, 32, 16}}},
      {6, {{0, 0, 256}, {1, 0, 256}}},
  };
  const auto part = m_mapPart.find(nSlot);
  const auto copies = kCopies.find(nSlot);
  if (part == m_mapPart.end() || copies == kCopies.end()) return;
  // The animation keeps its own copy of each palette.
  ForgetLoaded();
  for (const t_PalCopy& copy : copies->second) {
    const auto source = m_mapPalSrc.find(copy.nPalSlot);
    // A missing source leaves the entries of its range as they were.
    if (source == m_mapPalSrc.end() || source->second.m_pTable == nullptr) continue;
    if (part->second.m_pPalette == nullptr) {
      // Only the body may get a palette purely from sources; for the others a missing buffer means
      // they have no palette of their own.
      if (nSlot != kBodySlot) continue;
      part->second.m_pPalette = std::make_unique<uint32_t[]>(kColours);
    }
    std::copy_n(source->second.m_pTable.get() + copy.nFirst, copy.nCount,
                part->second.m_pPalette.get() + copy.nFirst);
  }
}

// Goes over every layer because one source can feed several: palette slot 2 is part of layers 1
// and 5.
void CCharaDrawCl::RefreshPalettes() {
  ApplyLayerPalette(kBodySlot);
  for (uint32_t nSlot = 1; nSlot <= 5; ++nSlot) ApplyLayerPalette(nSlot);
}

void CCharaDrawCl::RemovePart(uint32_t nSlot) {
  ForgetLoaded();
  m_mapPart.erase(nSlot);
  ApplyLayerPalette(nSlot);
}

// Compares the set or icon, the fallback motion and the look counter, not the parts themselves.
// Equal counters mean an equal look only between an object and its copy, where CopyFrom took the
// counter over.
bool CCharaDrawCl::IsSameLook(const CCharaDrawCl& other) const {
  if (IsIconForm() != other.IsIconForm()) return false;
  const bool bSameKind = IsIconForm() ? m_iIconSetId == other.m_iIconSetId && m_iIconNo == other.m_iIconNo
                                      : m_uiSetId == other.m_uiSetId;
  return bSameKind && m_iFallbackMotion == other.m_iFallbackMotion && m_uiLookSerial == other.m_uiLookSerial;
}

uint32_t CCharaDrawCl::GetPartId(uint32_t nSlot) const {
  const t_CharaPartSlot* pPart = GetPartSlot(nSlot);
  return pPart != nullptr ? pPart->m_dwPartId : 0;
}

// The pointer is into the map and ends when the slot is removed or the parts are cleared.
const t_CharaPartSlot* CCharaDrawCl::GetPartSlot(uint32_t nSlot) const {
  const auto found = m_mapPart.find(nSlot);
  return found != m_mapPart.end() ? &found->second : nullptr;
}

const t_CharaPalSrc* CCharaDrawCl::GetPaletteSource(uint32_t nSlot) const {
  const auto found = m_mapPalSrc.find(nSlot);
  return found != m_mapPalSrc.end() ? &found->second : nullptr;
}

// Motion.

bool CCharaDrawCl::SetMotion(int32_t nMotion, bool bResetTime) {
  return ChangeMotion(nMotion, m_iDir, bResetTime);
}

// Asking for the current motion and direction succeeds without loading anything. A new motion
// starts from the beginning; a mere turn keeps the time unless a reset is asked for.
bool CCharaDrawCl::SetMotionDir(int32_t nMotion, int32_t nDir, bool bResetTime) {
  if (nMotion == m_iMotion && nDir == m_iDir) return true;
  if (nDir < 0 || nDir > 7) return false;
  m_iDir = nDir;
  return ChangeMotion(nMotion, nDir, bResetTime || nMotion != m_iMotion);
}

// Turns without restarting the motion; a direction outside 0 to 7 is ignored.
void CCharaDrawCl::SetDirection(int32_t nDir) {
  if (nDir != m_iDir && nDir >= 0 && nDir <= 7) ChangeMotion(m_iMotion, nDir, false);
}

uint32_t CCharaDrawCl::FindDirRecord(int32_t nMotion, uint32_t* pMotionEntry) const {
  // The search below uses m_iDir, so callers must have stored the wanted direction first. The
  // motion entry is handed out even when no direction record matches.
  const uint32_t nEntry = m_pResSet->m_MotionTable.FindEntry(nMotion);
  *pMotionEntry = nEntry;
  if (nEntry == 0) return 0;
  const CDataImage image = m_pResSet->m_MotionTable.GetImage();
  const uint32_t nCount = image.CountAt(nEntry + kMotionDirCount);
  // The size is computed in 64 bits so that a huge count in the data cannot wrap around to a small
  // range. A result of 0 skips the search.
  const uint32_t nRecords = image.RefAt(nEntry + kMotionDirs, 0, uint64_t{nCount} * CAtdTable::kRecordSize);
  for (uint32_t i = 0; nRecords != 0 && i < nCount; ++i) {
    const uint32_t nRecord = nRecords + i * CAtdTable::kRecordSize;
    if (image.GetData()[nRecord + kDirCode] == m_iDir) return nRecord;
  }
  return 0;
}

// Switches the animation to a motion and direction, taking the fallback motion when the table
// lacks the wanted one. Flip and loop count come from the records of the motion actually found.
bool CCharaDrawCl::ChangeMotion(int32_t nMotion, int32_t nDir, bool bResetTime) {
  if (m_pResSet == nullptr || m_pBankMap == nullptr || nMotion < 0 || nMotion >= kMotionCount) return false;
  // Stored before the lookups, so the request is remembered even if loading fails, and m_iMotion
  // holds the wanted motion rather than the fallback.
  m_iMotion = nMotion;
  m_iDir = nDir;
  int32_t nFound = nMotion;
  if (m_pResSet->m_MotionTable.FindEntry(nMotion) == 0) {
    // A fallback of 0 means there is none. It stands in only for a missing motion, not for a
    // missing direction of an existing one.
    if (m_iFallbackMotion == 0 || m_iFallbackMotion == nMotion) return false;
    nFound = m_iFallbackMotion;
  }
  uint32_t nMotionEntry = 0;
  const uint32_t nRecord = FindDirRecord(nFound, &nMotionEntry);
  if (nRecord == 0 || !LoadResources(nFound)) return false;
  // Comes after loading, so a failed change does not restart the time.
  if (bResetTime) m_SprAnim.ResetTime();
  const CDataImage image = m_pResSet->m_MotionTable.GetImage();
  m_SprAnim.m_dwFlip = image.Read32(nRecord + kDirFlip);
  m_SprAnim.SetLoop(static_cast<int32_t>(image.Read32(nMotionEntry + kMotionLoops)));
  m_SprAnim.CheckLoaded();
  return true;
}

// The result is borrowed: m_mapHeldBank owns the use, so callers must not release it, and it stays
// valid until the destructor. A null or empty name gives null.
CImageBankHandle* CCharaDrawCl::OpenBank(const CCharaResSet& set, const char* pszName) {
  if (pszName == nullptr || *pszName == '\0') return nullptr;
  const std::string path = qvk::NMakePathString(set.m_strFolder.c_str(), pszName);
  CImageBankHandle* pBank = nullptr;
  m_pBankMap->Open(&pBank, path.c_str(), true, true, false, true);
  if (pBank == nullptr) return nullptr;
  // The map keeps one use per bank for the object's life.
  if (!m_mapHeldBank.emplace(pBank, 0).second) pBank->Release();
  return pBank;
}

bool CCharaDrawCl::LoadResources(int32_t nMotion) {
  // Effects set the motion of their character copies every frame; reloading
  // would only rebuild the same paths and reopen the same banks.
  if (nMotion == m_iLoadedMotion && m_iDir == m_iLoadedDir) return true;
  // Done before loading, so that a body that fails is not remembered as loaded and the next call
  // tries again.
  ForgetLoaded();
  if (!LoadBody(nMotion)) return false;
  // A layer that cannot be loaded is cleared and does not make the whole load fail.
  for (uint32_t nSlot = 1; nSlot <= 5; ++nSlot) LoadLayer(nSlot);
  m_iLoadedMotion = nMotion;
  m_iLoadedDir = m_iDir;
  return true;
}

// Combines two tables: the animation comes from the motion's direction record, the image bank from
// the body part's entry for the current variant.
bool CCharaDrawCl::LoadBody(int32_t nMotion) {
  uint32_t nMotionEntry = 0;
  const uint32_t nRecord = FindDirRecord(nMotion, &nMotionEntry);
  if (nRecord == 0) return false;
  const CDataImage image = m_pResSet->m_MotionTable.GetImage();
  const char* pszAnim = image.StringAt(nRecord + kDirAnim);
  if (pszAnim == nullptr || *pszAnim == '\0') {
    m_SprAnim.Reset();
    return false;
  }
  CSprAnimData* pData = CCharaSprAnim::GetAnim(*m_pResSet, image.StringAt(nRecord + kDirArchive), pszAnim);
  if (pData == nullptr) return false;
  CImageBankHandle* pBank = nullptr;
  const t_CharaPartSlot* pBody = GetPartSlot(kBodySlot);
  // A variant out of range leaves the bank null, but the animation is still set.
  if (pBody != nullptr && m_iVariant >= 0 && static_cast<uint32_t>(m_iVariant) < kPartVariants) {
    const CDataImage parts = pBody->m_pSet->m_PartTable.GetImage();
    // Variant references lie 8 bytes apart, so variant 2 is read 16 bytes after the first.
    pBank = OpenBank(*pBody->m_pSet,
                     parts.StringAt(pBody->m_nEntry + kPartBanks + 8 * static_cast<uint32_t>(m_iVariant)));
  }
  m_SprAnim.SetAnim(pData, pBank, pBody != nullptr ? pBody->m_pPalette.get() : nullptr);
  // Gives back the use GetAnim returned, once m_SprAnim has been handed the data.
  pData->Release();
  return true;
}

// Slot 1 becomes layer 0, up to slot 5 as layer 4. Whatever is missing, the layer is cleared so
// that nothing of an earlier part stays visible.
void CCharaDrawCl::LoadLayer(uint32_t nSlot) {
  const int32_t nLayer = static_cast<int32_t>(nSlot) - 1;
  const t_CharaPartSlot* pPart = GetPartSlot(nSlot);
  if (pPart == nullptr || m_iVariant < 0 || static_cast<uint32_t>(m_iVariant) >= kPartVariants) {
    m_SprAnim.ClearLayer(nLayer);
    return;
  }
  const CDataImage image = pPart->m_pSet->m_PartTable.GetImage();
  const uint32_t nVariant = 8 * static_cast<uint32_t>(m_iVariant);
  const char* pszAnim = image.StringAt(pPart->m_nEntry + kPartAnims + nVariant);
  const char* pszBank = image.StringAt(pPart->m_nEntry + kPartBanks + nVariant);
  if (pszAnim == nullptr || *pszAnim == '\0' || pszBank == nullptr || *pszBank == '\0') {
    m_SprAnim.ClearLayer(nLayer);
    return;
  }
  CSprAnimData* pData =
      CCharaSprAnim::GetAnim(*pPart->m_pSet, image.StringAt(pPart->m_nEntry + kPartArchive), pszAnim);
  // The bank is opened only once the animation is there, since one without the other cannot be
  // shown.
  CImageBankHandle* pBank = pData != nullptr ? OpenBank(*pPart->m_pSet, pszBank) : nullptr;
  if (pData != nullptr && pBank != nullptr)
    m_SprAnim.SetLayerResource(nLayer, pData, pBank, pPart->m_pPalette.get(), pPart->m_byLayerFlag != 0);
  else
    m_SprAnim.ClearLayer(nLayer);
  if (pData != nullptr) pData->Release();
}

void CCharaDrawCl::LoadImages() {
  if (m_pResSet == nullptr || !LoadResources(m_iMotion)) return;
  m_SprAnim.CheckLoaded();
}

// Checks for loaded resources even when time stands still, so a paused character can still appear.
// Returns false whenever it does not advance.
bool CCharaDrawCl::StepMotion(bool bAdvance) {
  m_SprAnim.CheckLoaded();
  return bAdvance && m_SprAnim.Update(1);
}

// Takes both the loop and the play time, so that two characters run the same motion in step.
void CCharaDrawCl::SyncTime(const CCharaDrawCl* pOther) {
  if (pOther == nullptr) return;
  const CSprAnimTime& time = pOther->m_SprAnim.GetTime();
  m_SprAnim.SetTimes(time.m_nLoopTime, time.m_nPlayTime);
}

// Drawing.

int CCharaDrawCl::DrawAt(IDirect3DDevice9* pDevice, const t_FieldView& view, float x, float y, float depth,
                         float sx, float sy, D3DCOLOR colour, D3DCOLOR colour2, bool bCellDepth,
                         uint32_t dwFlags) {
  // The icon form leaves before the flags and the cell depth are looked at, so neither affects
  // icons.
  if (IsIconForm()) return DrawIcon(pDevice, x, y, depth, sx, sy, colour, colour2);
  if (!IsReady()) return 0;
  if (bCellDepth) {
    m_SprAnim.m_fDepthSlope = view.m_fDepthSlope;
    dwFlags |= SPRANIM_DEPTH_BY_HEIGHT;
  }
  const float pos[3] = {x, y, depth};
  const float scale[2] = {sx, sy};
  return m_SprAnim.Draw(pDevice, pos, scale, colour, colour2, dwFlags);
}

int CCharaDrawCl::DrawField(IDirect3DDevice9* pDevice, const t_FieldView& view, const qvk::CNVec2& pos,
                            const POINT& offset, float fDepthBias, D3DCOLOR colour, D3DCOLOR colour2,
                            float fScale, bool bCellDepth, uint32_t dwFlags) {
  if (!view.IsVisible(pos.x, pos.y)) return 0;
  const float sx = view.ScreenX(pos.x), sy = view.ScreenY(pos.y), zoom = view.m_fZoom;
  // The pixel offset grows with the zoom: 10 at zoom 2 moves by 20. Depth is taken from the
  // position before the offset, so shifting the picture does not change what it stands in front
  // of.
  return DrawAt(pDevice, view, sx + zoom * static_cast<float>(offset.x),
                sy + zoom * static_cast<float>(offset.y), view.DepthAt(sy, 0.0f) + fDepthBias, fScale * zoom,
                fScale * zoom, colour, colour2, bCellDepth, dwFlags);
}

int CCharaDrawCl::DrawFieldScaled(IDirect3DDevice9* pDevice, const t_FieldView& view, const qvk::CNVec2& pos,
                                  const POINT& offset, float fScaleX, float fScaleY, D3DCOLOR colour,
                                  D3DCOLOR colour2, bool bCellDepth) {
  if (!view.IsVisible(pos.x, pos.y)) return 0;
  const float sx = view.ScreenX(pos.x), sy = view.ScreenY(pos.y), zoom = view.m_fZoom;
  // As in DrawField, but with separate scales and no depth bias or flags.
  return DrawAt(pDevice, view, sx + zoom * static_cast<float>(offset.x),
                sy + zoom * static_cast<float>(offset.y), view.DepthAt(sy, 0.0f), fScaleX * zoom,
                fScaleY * zoom, colour, colour2, bCellDepth, 0);
}

int CCharaDrawCl::DrawFieldMirrored(IDirect3DDevice9* pDevice, const t_FieldView& view,
                                    const qvk::CNVec2& pos, float fDepth, D3DCOLOR colour, D3DCOLOR colour2,
                                    float fScale, bool bCellDepth) {
  // Icons are left out because DrawIcon takes no flags and could not mirror them. The depth comes
  // from the caller rather than from the position.
  if (IsIconForm() || !view.IsVisible(pos.x, pos.y)) return 0;
  const float zoom = view.m_fZoom;
  return DrawAt(pDevice, view, view.ScreenX(pos.x), view.ScreenY(pos.y), fDepth, fScale * zoom, fScale * zoom,
                colour, colour2, bCellDepth, SPRANIM_MIRROR_V);
}

int CCharaDrawCl::DrawBattleScaled(IDirect3DDevice9* pDevice, const t_BtlViewParam& view, const qvk::CNVec2& pos,
                                   float fScaleX, float fScaleY, D3DCOLOR colour, D3DCOLOR colour2,
                                   uint32_t dwFlags) {
  if (IsIconForm() || !IsReady()) return 0;
  const qvk::CNVec2 at = BtlViewToScreen(view, pos.x, pos.y);
  // All characters get the same origin depth and the depth test is off, so overlap follows the
  // order of the draw calls.
  const float point[3] = {at.x, at.y, view.fOriginDepth};
  const float scale[2] = {view.fPixelsPerUnit * fScaleX, view.fPixelsPerUnit * fScaleY};
  return m_SprAnim.Draw(pDevice, point, scale, colour, colour2, dwFlags | SPRANIM_NO_DEPTH_TEST);
}

int CCharaDrawCl::DrawBattle(IDirect3DDevice9* pDevice, const t_BtlViewParam& view, const qvk::CNVec2& pos,
                             D3DCOLOR colour, D3DCOLOR colour2) {
  return DrawBattleScaled(pDevice, view, pos, 1.0f, 1.0f, colour, colour2, 0);
}

int CCharaDrawCl::DrawScreen(IDirect3DDevice9* pDevice, const t_BtlViewParam& view, const qvk::CNVec2& pos,
                             float fScaleX, float fScaleY, D3DCOLOR colour, D3DCOLOR colour2) {
  return DrawBattleScaled(pDevice, view, pos, fScaleX, fScaleY, colour, colour2, 0);
}

int CCharaDrawCl::DrawIcon(IDirect3DDevice9* pDevice, float x, float y, float depth, float sx, float sy,
                           D3DCOLOR colour, D3DCOLOR colour2) const {
  // Icons stand a little smaller than characters, their foot a quarter up.
  constexpr float kIconScale = 0.75f;
  // Relies on m_pIconMan being set; DrawAt comes here only in icon form.
  qvk::CNIconSet* pSet = m_pIconMan->GetIconSet(m_iIconSetId);
  qvk::t_IconImageInfo icon{};
  if (pSet == nullptr || !pSet->GetIcon(&icon, m_iIconNo, 0, true) || icon.m_pTexture == nullptr) return 0;
  qvk::t_NSpriteParam param = IconSpriteParam(icon);
  // For an icon of 32 by 32 the pivot is 16, 24, the point that lands on x, y; at a scale of 2 it
  // is drawn at 1.5.
  param.m_Pivot[0] = icon.m_nWidth / 2;
  param.m_Pivot[1] = icon.m_nHeight * 3 / 4;
  param.m_fScale[0] = sx * kIconScale;
  param.m_fScale[1] = sy * kIconScale;
  param.m_fPos[0] = x;
  param.m_fPos[1] = y;
  param.m_fPos[2] = depth;
  param.m_Diffuse[0] = colour;
  param.m_Specular[0] = colour2;
  return qvk::CNSprite::Draw(param, pDevice, nullptr);
}
