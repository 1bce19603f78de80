// What is shown of an actor: its character drawing and 2D sprite.
#include "ActorMotions.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CCharaDrawCl.h"
#include "CCharaSprAnim.h"
#include "CDispEquipCl.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "ItemMarkIcons.h"
#include "WornParts.h"
#include "t_FieldView.h"

#include <ZivA_CNIconManager.h>

namespace {

// The item icons' set in the icon manager.
constexpr int32_t kItemIconSet = 1;

CCharaResManager* CharaSets() {
  CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  return pData != nullptr ? pData->GetCharaResManager() : nullptr;
}

// Kind, sex and job are all given.
bool IsCharaKindRecSet(const uint32_t (&adwKind)[6]) {
  return adwKind[0] != 0 && adwKind[1] != 0 && adwKind[5] != 0;
}

// The set of the record's job (word 5) and sex (word 1).
uint32_t SetOfJob(const uint32_t (&adwKind)[6]) {
  return static_cast<uint32_t>(GetCharaResIdByJob(static_cast<int>(adwKind[5]), static_cast<int>(adwKind[1]),
                                                  static_cast<int>(adwKind[0])));
}

// One signed look byte of a look word: A and B are the low bytes of word 3,
// E the low byte of word 4.
int32_t LookByte(uint32_t dwWord, int nByte) {
  return static_cast<int8_t>(dwWord >> (8 * nByte));
}

// Hit boxes of kinds 1 and 2.
constexpr uint32_t kSpriteHitKinds = 3;

}  // namespace

void CActorCl::CreateItemIconLook() {
  auto pLook = std::make_unique<CCharaDrawCl>();
  const uint32_t dwIcon = GetCategoryIconIndex(static_cast<int32_t>(m_dwLookCategory), m_ushLookIndex);
  if (!pLook->InitIcon(g_pGameInterface->m_pIconMan, kItemIconSet, static_cast<int32_t>(dwIcon))) return;
  m_pLook = std::move(pLook);
  SetLookHolderTarget(m_pLook.get());
}

void CActorCl::CreateLook() {
  if (m_pLook != nullptr || g_pGameInterface == nullptr) return;
  if (m_dwLookCategory != 0) {
    CreateItemIconLook();
    return;
  }
  CCharaResManager* pSets = CharaSets();
  if (pSets == nullptr || g_pGameInterface->m_pImageBankMap == nullptr) return;
  const uint32_t dwLookId = m_Status->m_dwLookId;
  const bool bById = dwLookId != 0 && dwLookId != 1;
  uint32_t dwSetId = dwLookId;
  if (!bById) dwSetId = IsCharaKindRecSet(m_adwCharaKind) ? SetOfJob(m_adwCharaKind) : 1;
  // The look words choose the head and the palettes: head base A, palette
  // selectors kind - 1, B and E. An NPC of no party takes the record's
  // eighth byte as the variant of its files.
  const uint32_t(&k)[6] = m_adwCharaKind;
  const int32_t nVariant = m_dwKind == KIND_NPC && m_dwPartyId == 0 ? static_cast<int32_t>(k[1] >> 24) : 0;
  auto pLook = std::make_unique<CCharaDrawCl>();
  if (!pLook->Setup(pSets, g_pGameInterface->m_pImageBankMap, dwSetId, LookByte(k[3], 0),
                    static_cast<int32_t>(k[0] - 1), LookByte(k[3], 1), LookByte(k[4], 0), nVariant, 1))
    return;
  if (bById) {
    pLook->SetPart(1, kDefaultDress, 0, 1);
    pLook->m_uiOwnerFlag = 1;
  }
  pLook->SetMotionDir(GetShownMotion(), GetDir(), true);
  m_pLook = std::move(pLook);
  SetLookHolderTarget(m_pLook.get());
}

void CActorCl::CreateSprite() {
  CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  CCharaResManager* pSets = CharaSets();
  if (m_pSprite != nullptr || pSets == nullptr) return;
  // Without any set id the look is drawn from look id 1's set: the sprite,
  // which the pointer's picks hit-test, comes from the same set.
  const uint32_t dwKindSet = m_adwCharaKind[2] != 0 ? m_adwCharaKind[2] : 1;
  const uint32_t dwId = m_Status->m_dwLookId != 0 ? m_Status->m_dwLookId : dwKindSet;
  const bool bById = m_Status->m_dwLookId != 0 && m_Status->m_dwLookId != 1;
  uint32_t dwSetId = dwId;
  if (bById)
    dwSetId = static_cast<uint32_t>(pData->FindCharaRes(static_cast<int>(dwId)));
  else if (IsCharaKindRecSet(m_adwCharaKind))
    dwSetId = SetOfJob(m_adwCharaKind);
  auto pSprite = std::make_unique<CCharaSprAnim>();
  if (!pSprite->Init(pSets, dwSetId, 0)) return;
  if (bById) pSprite->SetPart(1, kDefaultDress, 0);
  pSprite->SetMotion(GetShownMotion(), GetDir(), true);
  if (m_pLook != nullptr) pSprite->SyncAnimTime(&m_pLook->GetAnim());
  m_pSprite = std::move(pSprite);
}

void CActorCl::ApplyEquipToLook() {
  if (m_pLook == nullptr || m_pLook->IsIconForm()) return;
  WearParts(EquipPartList(m_pDispEquip.get(), false), kBareParts,
            [&](uint32_t nSlot, uint32_t dwPart, uint32_t dwSet) { m_pLook->SetPart(nSlot, dwPart, dwSet, 1); });
  m_pLook->LoadImages();
}

void CActorCl::ApplyEquipToSprite() {
  // The same end as the bare layers first and the equipment over them.
  if (m_pSprite != nullptr)
    WearParts(EquipPartList(m_pDispEquip.get(), false), kBareParts,
              [&](uint32_t nSlot, uint32_t dwPart, uint32_t dwSet) { m_pSprite->SetPart(nSlot, dwPart, dwSet); });
}

void CActorCl::DeleteLook() {
  if (m_pLookHolder != nullptr) m_pLookHolder->SetObject(nullptr);
  m_pLook.reset();
}

void CActorCl::DeleteSprite() {
  m_pSprite.reset();
}

void CActorCl::BuildLookAndSprite() {
  CreateLook();
  ApplyEquipToLook();
  CreateSprite();
  ApplyEquipToSprite();
}

void CActorCl::LoadLookIfWanted() {
  if (m_byLookWanted != 0 && (m_dwDispFlags & DISP_DISTANCE_HIDDEN) == 0 && m_byLookBuilt == 0) {
    BuildLookAndSprite();
    m_byLookBuilt = 1;
  }
  m_byLookWanted = 0;
}

bool CActorCl::SetLookId(uint32_t dwLookId) {
  CCharaResManager* pSets = CharaSets();
  if (pSets == nullptr || (dwLookId != 0 && pSets->FindSet(static_cast<int>(dwLookId)) == nullptr))
    return false;
  if (!IsCharaKindRecSet(m_adwCharaKind) || dwLookId == m_Status->m_dwLookId) return true;
  m_Status->m_dwLookId = dwLookId;
  if (m_byLookBuilt != 0) {
    DeleteLook();
    DeleteSprite();
    BuildLookAndSprite();
  }
  return true;
}

void CActorCl::AnimateLook(bool bFirstPass) {
  if (m_pLook == nullptr) return;
  const int32_t nShown = GetShownMotion(), nDir = GetDir();
  if (!bFirstPass) {
    m_pLook->SetMotionDir(nShown, nDir, false);
    if (GetCarryRole() == 2 && m_pList != nullptr)
      if (const CActorCl* pCarrier = m_pList->Find(m_qwCarrier);
          pCarrier != nullptr && pCarrier->m_pLook != nullptr)
        m_pLook->SyncTime(pCarrier->m_pLook.get());
    if (m_pSprite != nullptr) m_pSprite->SyncAnimTime(&m_pLook->GetAnim());
    return;
  }
  if (GetCarryRole() == 2) return;
  m_pLook->SetMotionDir(nShown, nDir, false);
  const bool bEnded = m_pLook->StepMotion(true);
  if (m_pSprite != nullptr) {
    m_pSprite->Turn(nShown, nDir, false);
    m_pSprite->Update(1.0f);
    m_pSprite->SyncAnimTime(&m_pLook->GetAnim());
  }
  if (bEnded) SetMotion(IsDownOrSpent() ? 7 : SelectIdleMotion(m_nMotion, m_Status->m_dwLookId), false);
}

int CActorCl::DrawLook(IDirect3DDevice9* pDevice, const t_FieldView& view) {
  if (m_pLook == nullptr || m_fFade <= 0.0f) return 0;
  const auto alpha = static_cast<uint32_t>(m_fFade * 255.0f);
  const POINT offset{m_nDrawOffsetX, m_nDrawOffsetY};
  return m_pLook->DrawField(pDevice, view, GetWorldPos(), offset, 0.0f, alpha << 24 | 0xFFFFFF, 0, m_fScale,
                            false, 0);
}

bool CActorCl::SpriteHitsScreenPoint(const t_FieldView& view, const qvk::CNVec2& screenPoint) const {
  if (m_pSprite == nullptr) return false;
  CSprHitRegionList hits;
  m_pSprite->GetPlayer().CollectHits(hits, kSpriteHitKinds, view.ScreenX(m_fWorldX), view.ScreenY(m_fWorldY),
                                     0.0f, m_fScale, m_fScale, 0);
  return hits.HitTest(kSpriteHitKinds, screenPoint.x, screenPoint.y);
}
