// The battle actor's model: the character drawing the battle scene shows,
// built from the look's resource set and the kind record's look words.
#include "Battle/CBtlActorCl.h"
#include "CCharaDrawCl.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "CStaticGameDataCl.h"

namespace {

constexpr uint32_t kDefaultDress = 200;
constexpr uint32_t kDefaultUnder = 250;
constexpr uint32_t kInactiveColour = 0x80FFFFFF;

bool KindRecordSet(const uint32_t (&k)[6]) {
  return k[0] != 0 && k[1] != 0 && k[5] != 0;
}

int32_t LookByte(uint32_t dwWord, int nByte) {
  return static_cast<int8_t>(dwWord >> (8 * nByte));
}

}  // namespace

void CBtlActorCl::BuildModel() {
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  if (m_dwResourceId == 0 || pData == nullptr || pData->GetCharaResManager() == nullptr ||
      g_pGameInterface->m_pImageBankMap == nullptr)
    return;
  const uint32_t(&k)[6] = m_adwKindRecord;
  const bool bDefaults = !KindRecordSet(k);
  const int32_t nVariant = m_dwKind == kNpc && bDefaults ? static_cast<int32_t>(k[1] >> 24) : 0;
  auto pModel = std::make_unique<CCharaDrawCl>();
  if (!pModel->Setup(pData->GetCharaResManager(), g_pGameInterface->m_pImageBankMap, m_dwResourceId,
                     LookByte(k[3], 0), static_cast<int32_t>(k[0]) - 1, LookByte(k[3], 1), LookByte(k[4], 0),
                     nVariant, 1))
    return;
  if (bDefaults) {
    pModel->SetPart(1, kDefaultDress, 0, 1);
    pModel->SetPart(2, kDefaultUnder, 0, 1);
  }
  pModel->SetMotionDir(static_cast<int32_t>(m_dwMotion), static_cast<int32_t>(m_dwDir), true);
  m_pModel = std::move(pModel);
}

void CBtlActorCl::StepModel() {
  if (m_pModel == nullptr) return;
  if (m_dwMotion != 0) m_pModel->SetMotionDir(static_cast<int32_t>(m_dwMotion), static_cast<int32_t>(m_dwDir), false);
  m_pModel->StepMotion(true);
  m_pModel->m_dwColour = m_bInactive ? kInactiveColour : m_dwColour;
}
