// The battle actor's model: the character drawing the battle scene shows,
// built from the look's resource set and the kind record's look words.
#include "Battle/CBtlActorCl.h"
#include "CCharaDrawCl.h"
#include "CCharaSprAnim.h"
#include "CDispEquipCl.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "CStaticGameDataCl.h"
#include "WornParts.h"

namespace {

// White with an alpha byte of 0x80, so an inactive actor's model gets about half opacity.
constexpr uint32_t kInactiveColour = 0x80FFFFFF;

// Words 0, 1 and 5 must be non-zero together; a single zero sends the actor back to its own
// resource id and the default parts.
bool KindRecordSet(const uint32_t (&k)[6]) {
  return k[0] != 0 && k[1] != 0 && k[5] != 0;
}

// Byte 0 is the lowest. The int8_t cast keeps the sign: for 0x0000FF05, byte 0 gives 5 and byte 1
// gives -1, not 255.
int32_t LookByte(uint32_t dwWord, int nByte) {
  return static_cast<int8_t>(dwWord >> (8 * nByte));
}

}  // namespace

uint32_t CBtlActorCl::LookResourceId() const {
  const uint32_t(&k)[6] = m_adwKindRecord;
  if (UsesDefaultParts()) return m_dwResourceId;
  return static_cast<uint32_t>(
      GetCharaResIdByJob(static_cast<int>(k[5]), static_cast<int>(k[1]), static_cast<int>(k[0])));
}

// The new model reaches m_pModel last, so a missing manager or a failed Setup leaves the earlier
// pointer as it was.
void CBtlActorCl::BuildModel() {
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  const uint32_t dwResourceId = LookResourceId();
  if (dwResourceId == 0 || pData == nullptr || pData->GetCharaResManager() == nullptr ||
      g_pGameInterface->m_pImageBankMap == nullptr)
    return;
  const uint32_t(&k)[6] = m_adwKindRecord;
  const bool bDefaults = UsesDefaultParts();
  // An NPC on default parts has its variant in the top byte of word 1: 0x03000000 gives 3. Other
  // actors pass 0.
  const int32_t nVariant = m_dwKind == kNpc && bDefaults ? static_cast<int32_t>(k[1] >> 24) : 0;
  auto pModel = std::make_unique<CCharaDrawCl>();
  if (!pModel->Setup(pData->GetCharaResManager(), g_pGameInterface->m_pImageBankMap, dwResourceId,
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

bool CBtlActorCl::UsesDefaultParts() const {
  return !KindRecordSet(m_adwKindRecord);
}

// Keeps its own copy of the equipment and dresses model and sprite, where they exist, from one
// part list. The bare parts hold the default dress, and the default under part just for actors on
// default parts.
bool CBtlActorCl::SetEquipment(const CDispEquipCl& equip, uint8_t byFlag) {
  m_byEquipFlag = byFlag;
  if (m_pEquip == nullptr) m_pEquip = std::make_unique<CDispEquipCl>();
  m_pEquip->CopyFrom(equip);
  const std::vector<t_ModelPart> parts = EquipPartList(m_pEquip.get(), true);
  const t_BareParts adwBare = {kDefaultDress, UsesDefaultParts() ? kDefaultUnder : 0, 0, 0};
  if (m_pModel != nullptr) {
    WearParts(parts, adwBare,
              [&](uint32_t nSlot, uint32_t dwPart, uint32_t dwSet) { m_pModel->SetPart(nSlot, dwPart, dwSet, 1); });
    m_pModel->LoadImages();
  }
  if (m_pSprite != nullptr)
    WearParts(parts, adwBare,
              [&](uint32_t nSlot, uint32_t dwPart, uint32_t dwSet) { m_pSprite->SetPart(nSlot, dwPart, dwSet); });
  return true;
}

void CBtlActorCl::StepModel() {
  if (m_pModel == nullptr) return;
  // Motion 0 is not passed on, so the model goes on stepping the motion it had.
  if (m_dwMotion != 0) m_pModel->SetMotionDir(static_cast<int32_t>(m_dwMotion), static_cast<int32_t>(m_dwDir), false);
  m_pModel->StepMotion(true);
  // Set again on each step, which is how the fading alpha from StepDown reaches the model.
  m_pModel->m_dwColour = m_bInactive ? kInactiveColour : m_dwColour;
}
