/*
 * Holds the macros in an owning map by number, refills it from message records and sends edits
 * out. In a record run a 183 opens a macro, and the 184 and 185 records after it fill that one.
 * Edits go through StoreAndSend, which changes the map first and sends afterwards, so the edit
 * stays in the map even when the result is false. A pointer from Find lasts until its number is
 * put again or the map is cleared.
 */
#include "CMacroDataCl.h"

#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CUIRequestCl.h"
#include "FormatWString.h"
#include "ItemMarkIcons.h"
#include "MsgText.h"
#include "RecordFields.h"
#include "RecordRunWalk.h"

#include <new>

using namespace recfield;

namespace {

enum : uint16_t { kHead = 182, kMacro = 183, kTitle = 184, kLine = 185, kEnd = 186 };
constexpr size_t kMacroSize = 20;
constexpr size_t kTextSize = 16;
constexpr uint32_t kNewTitleMsg = 8100;
constexpr size_t kTitleUnits = 255;
constexpr uint32_t kBaseIcon = 0;
constexpr uint32_t kDefaultIcon = 2;

}  // namespace

uint32_t MacroIconDefault() {
  return GetCategoryIconIndex(kMacroIconGroup, kDefaultIcon);
}

bool IsMacroIcon(uint32_t dwIconIndex) {
  return dwIconIndex == GetCategoryIconIndex(kMacroIconGroup, kBaseIcon);
}

uint32_t MacroIconOverlay(uint32_t dwIconIndex) {
  return IsMacroIcon(dwIconIndex) ? 0 : MacroIconDefault();
}

bool CMacroDataCl::Decode(CChunkRun& run, const uint8_t* pFirst, CMacroDataCl& map, bool bWalkOn) {
  map.Clear();
  // Number of the last stored 183. It starts at 0, so a text record for 0 ahead of any 183 finds
  // an empty map and is refused.
  uint32_t dwCurrent = 0;
  const RecordFunc onRecord = [&](uint16_t ushId, const uint8_t* r, size_t uSize) {
    if (ushId == kMacro && uSize >= kMacroSize) {
      std::unique_ptr<t_MacroData> pMacro(new (std::nothrow) t_MacroData);
      // The walk goes on, but dwCurrent still names the macro before, so text records of the one
      // that was not stored are refused.
      if (pMacro == nullptr) return true;
      pMacro->m_dwNumber = U32(r, 4);
      pMacro->m_dwIconGroup = U32(r, 8);
      pMacro->m_shIconNumber = S16(r, 12);
      pMacro->m_dwIconIndex = GetCategoryIconIndex(S32(r, 8), static_cast<uint32_t>(pMacro->m_shIconNumber));
      pMacro->m_dwValueA = U32(r, 16);
      dwCurrent = pMacro->m_dwNumber;
      map.Put(dwCurrent, std::move(pMacro));
    } else if ((ushId == kTitle || ushId == kLine) && uSize >= kTextSize) {
      t_MacroData* pMacro = U32(r, 4) == dwCurrent ? map.FindMutable(dwCurrent) : nullptr;
      if (pMacro == nullptr) return false;
      if (ushId == kTitle)
        pMacro->SetTitle(Text(r, uSize, 16).c_str());
      else
        pMacro->SetLine(S32(r, 8), Text(r, uSize, 16).c_str());
    }
    return true;
  };
  return WalkRecordRun(run, pFirst, {kHead, kEnd, bWalkOn}, onRecord);
}

void CMacroDataCl::InitNewMacro(t_MacroData& macro, uint32_t dwNumber) {
  macro.Clear();
  macro.m_dwNumber = dwNumber;
  const std::u16string format = GetMsgText(kNewTitleMsg);
  macro.m_Title = FormatWString(format.c_str(), dwNumber).substr(0, kTitleUnits);
  macro.m_dwIconGroup = kMacroIconGroup;
  macro.m_shIconNumber = kBaseIcon;
  macro.m_dwIconIndex = GetCategoryIconIndex(kMacroIconGroup, kBaseIcon);
}

bool CMacroDataCl::SaveMacro(uint32_t dwNumber, const t_MacroData& macro) {
  return StoreAndSend(dwNumber, macro, false);
}

bool CMacroDataCl::CreateMacro(uint32_t dwNumber) {
  t_MacroData macro;
  InitNewMacro(macro, dwNumber);
  return StoreAndSend(dwNumber, macro, true);
}

bool CMacroDataCl::StoreAndSend(uint32_t dwNumber, const t_MacroData& macro, bool bNew) {
  // The macro passed in has to live outside the map entry of this number: Put deletes that entry,
  // and the send below still reads from the reference.
  Put(dwNumber, std::make_unique<t_MacroData>(macro));
  CGameContextCl* pContext = GetGameContext();
  CUIRequestCl* pSender = pContext != nullptr ? pContext->m_pUIRequest : nullptr;
  return pSender != nullptr && pSender->SendMacroSave(dwNumber, macro.m_dwIconGroup,
                                                      static_cast<uint16_t>(macro.m_shIconNumber), bNew,
                                                      macro.m_dwValueA, macro.m_Title, macro.m_aLines);
}

void CMacroDataCl::Put(uint32_t dwNumber, std::unique_ptr<t_MacroData> pMacro) {
  // Erasing comes first because emplace leaves an existing entry as it is. A null pointer
  // therefore just removes the macro.
  m_Macros.erase(dwNumber);
  if (pMacro != nullptr) m_Macros.emplace(dwNumber, std::move(pMacro));
}

const t_MacroData* FindMacroData(uint32_t dwNumber) {
  const CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
  return pSet != nullptr && pSet->m_pMacros != nullptr ? pSet->m_pMacros->Find(dwNumber) : nullptr;
}

const t_MacroData* CMacroDataCl::Find(uint32_t dwNumber) const {
  auto it = m_Macros.find(dwNumber);
  return it != m_Macros.end() ? it->second.get() : nullptr;
}

t_MacroData* CMacroDataCl::FindMutable(uint32_t dwNumber) {
  return const_cast<t_MacroData*>(Find(dwNumber));
}

void CMacroDataCl::OnFloorConstruct(const CMacroDataCl& other) {
  // Without this test, copying a map onto itself would clear the source before the loop reads it.
  if (&other == this) return;
  Clear();
  // The entries can be dereferenced unchecked, since Put stores no null pointer. Each macro is
  // duplicated, so the two maps share nothing.
  for (const auto& [dwNumber, pMacro] : other.m_Macros) m_Macros.emplace(dwNumber, std::make_unique<t_MacroData>(*pMacro));
}
