/*
 * Builds a character drawing from an actor and passes drawing and motion steps on to it. Setup
 * picks the displayed parts, finds the character resource, creates the drawing, starts its first
 * motion, puts the parts on and then has the images loaded. Draw and StepMotion do nothing while
 * there is no drawing, so they may be called before Setup and after Release.
 */
#include "CCharaModelView.h"

#include "CActorCl.h"
#include "CCharaDrawCl.h"
#include "CDispEquipCl.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "StatusRecords.h"

#include <new>

namespace {

// Displayed part numbers of the six records: figure 0, and figure 1 with
// its preferred part (0: the record stays empty).
struct PartSource {
  uint32_t dwFigure0;
  uint32_t dwPreferred1;
  uint32_t dwFallback1;
};
// For figure 1 the first two records try parts 11 and 12 and fall back to 3 and 2; the last two
// have no source there and stay empty.
constexpr PartSource kSources[CCharaModelView::kPartCount] = {
    {3, 11, 3}, {2, 12, 2}, {7, 7, 7}, {8, 8, 8}, {1, 0, 0}, {15, 0, 0},
};

t_ModelPart PartOf(const CDispEquipCl* pEquip, uint32_t dwPart) {
  // Missing equipment, part number 0 and a part not found all give the all-zero part, which
  // BuildParts takes as absent.
  const t_DispEquipPart* pPart = pEquip != nullptr && dwPart != 0 ? pEquip->FindPart(dwPart) : nullptr;
  if (pPart == nullptr) return {};
  return {pPart->m_dwLookA, pPart->m_dwLookB, pPart->m_dwLookC};
}

// One signed look byte of a look word.
int32_t LookByte(uint32_t dwWord, int nByte) { return static_cast<int8_t>(dwWord >> (8 * nByte)); }

}  // namespace

void CCharaModelView::Draw(IDirect3DDevice9* pDevice, int x, int y) const {
  if (m_pDraw == nullptr) return;
  const float pos[3] = {static_cast<float>(x), static_cast<float>(y), 1.0f};
  const float scale[2] = {1.0f, 1.0f};
  m_pDraw->GetAnim().Draw(pDevice, pos, scale, 0xFFFFFFFF, 0, SPRANIM_KEEP_DEPTH);
}

CCharaModelView::CCharaModelView() = default;
CCharaModelView::~CCharaModelView() = default;

void CCharaModelView::BuildParts(const CDispEquipCl* pEquip, uint8_t byFigure, t_ModelPart (&aOut)[kPartCount]) {
  for (int i = 0; i < kPartCount; ++i) {
    const PartSource& source = kSources[i];
    if (byFigure == 0) {
      aOut[i] = PartOf(pEquip, source.dwFigure0);
      continue;
    }
    const t_ModelPart preferred = PartOf(pEquip, source.dwPreferred1);
    aOut[i] = preferred == t_ModelPart{} ? PartOf(pEquip, source.dwFallback1) : preferred;
  }
}

// The status look id comes first, then k[2] when that is 0. If the look id is 0 or the form is 1,
// a set kind record decides by job instead: with look id 0 and k[2] 57, the 57 counts only when
// the record is not set.
uint32_t CCharaModelView::FindResource(const CActorCl& actor) {
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  if (pData == nullptr) return 0;
  const uint32_t(&k)[6] = actor.m_adwCharaKind;
  uint32_t dwForm = actor.GetStatus().m_dwLookId;
  const bool bNoForm = dwForm == 0;
  if (bNoForm) dwForm = k[2];
  t_CharaKindRec rec;
  for (int i = 0; i < 6; ++i) rec.m_adwWord[i] = k[i];
  if ((bNoForm || dwForm == 1) && IsCharaKindRecSet(rec))
    return static_cast<uint32_t>(
        GetCharaResIdByJob(static_cast<int>(k[5]), static_cast<int>(k[1]), static_cast<int>(k[0])));
  return static_cast<uint32_t>(pData->FindCharaRes(static_cast<int>(dwForm)));
}

bool CCharaModelView::Setup(const CActorCl& actor, uint8_t byFigure, bool) {
  t_ModelPart aParts[kPartCount];
  BuildParts(actor.m_pDispEquip.get(), byFigure, aParts);
  // Parts and actor id are stored before the steps that can fail, so they describe the new actor
  // even when Setup returns false.
  for (int i = 0; i < kPartCount; ++i) m_aParts[i] = aParts[i];
  m_qwActorId = actor.m_qwUid;
  // The old drawing goes before the lookup, so an actor without a resource does not keep the
  // former figure.
  m_pDraw.reset();
  const uint32_t dwRes = FindResource(actor);
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  if (dwRes == 0 || pData == nullptr) return false;
  m_pDraw.reset(new (std::nothrow) CCharaDrawCl);
  if (m_pDraw == nullptr) return false;
  const uint32_t(&k)[6] = actor.m_adwCharaKind;
  // Figure 0 starts with motion 100 and is turned to direction 6 below; the other figure starts
  // with motion 1 and keeps the direction it was set up with.
  const int32_t nFirstMotion = byFigure == 0 ? 100 : 1;
  // The look bytes are signed, so 0xFF is passed as -1. k[0] goes in one lower here, but unchanged
  // in FindResource.
  if (!m_pDraw->Setup(pData->GetCharaResManager(), g_pGameInterface->m_pImageBankMap, dwRes, LookByte(k[3], 0),
                      static_cast<int32_t>(k[0]) - 1, LookByte(k[3], 1), LookByte(k[4], 0), 0, nFirstMotion))
    return false;
  m_pDraw->SetMotion(nFirstMotion, true);
  if (byFigure == 0) m_pDraw->SetDirection(6);
  WearParts(m_aParts, kBareParts,
            [&](uint32_t nSlot, uint32_t dwPart, uint32_t dwSet) { m_pDraw->SetPart(nSlot, dwPart, dwSet, 1); });
  m_pDraw->LoadImages();
  return true;
}

void CCharaModelView::Release() { m_pDraw.reset(); }

void CCharaModelView::StepMotion() {
  if (m_pDraw != nullptr) m_pDraw->StepMotion(true);
}
