/*
 * Maps keys with modifiers to numbered actions and works out for each action whether it is down,
 * pressed, released, double clicked or repeating. Create builds the entries from a definition
 * table, and Update fills them from the key tables it is given. An entry has several slots, each
 * with its own binding, and its state is the OR of their outputs. Bindings are registered with the
 * key map manager, so each change has to go through Rebind to keep the counts right. Changed
 * bindings can be stored in and read from an INI section.
 */
#include "Dx8_CNKeyMapper.h"

#include "Bas_GNStr.h"
#include "Sys_CIniFile.h"
#include "Sys_CustomAssert.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace qvk {
namespace {

constexpr int32_t kKeyMapIDLimit = 256;
constexpr uint32_t kIniValueMax = 256;
constexpr size_t kSlotTextMax = 255;
constexpr uint16_t kModifierMask = NKEYMOD_SHIFT | NKEYMOD_CTRL | NKEYMOD_ALT;

NKeyMapSlot EmptySlot() {
  NKeyMapSlot slot{};
  slot.m_nX = slot.m_nY = -1;
  return slot;
}

// Compares the modifiers as well as the key, so a change of modifiers alone also gets saved.
bool IsDefault(const NKeyMapSlot& slot) {
  return slot.m_wKey == slot.m_wDefKey && slot.m_wFlags == slot.m_wDefFlags;
}

const char* SkipSpaces(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

}  // namespace

CNKeyMapper::~CNKeyMapper() = default;

// Stops a running double click or repeat; the binding and the slot's outputs stay as they are.
void CNKeyMapper::ResetSlot(NKeyMapSlot& slot) {
  slot.m_dwDblClkTime = slot.m_dwRepeatTime = 0;
  slot.m_byDblClkPhase = slot.m_byRepeatPhase = slot.m_byState = 0;
  slot.m_nX = slot.m_nY = -1;
}

// Without a mask function the mask is 0, so Update does not block the slot, whatever its update
// mask is.
uint32_t CNKeyMapper::MaskOf(uint16_t wKey, uint16_t wFlags) const {
  return m_pMaskFunc != nullptr ? m_pMaskFunc(wKey, wFlags) : 0;
}

// Goes through the list twice: once for the highest ID, to size the table, and once to fill it.
// The list ends at ID -1, and a null list gives an empty table. Definitions with the same ID fill
// that entry's slots in order.
void CNKeyMapper::Create(CNKeyMapManager* pKeyMapMan, const NKeyMapDef* pDefKeyMapData,
                         NKeyMaskFunc pMaskFunc) {
  m_pKeyMapMan = pKeyMapMan;
  int32_t nMaxID = -1;
  for (const NKeyMapDef* pDef = pDefKeyMapData; pDef != nullptr && pDef->m_nKeyMapID != -1; ++pDef)
    nMaxID = std::max(nMaxID, pDef->m_nKeyMapID);
  NASSERT(nMaxID < 256);
  // IDs are limited to 0 to 255; definitions outside that range are skipped in the second pass.
  nMaxID = std::min(nMaxID, kKeyMapIDLimit - 1);
  NKeyMapEntry empty{};
  std::fill(std::begin(empty.m_Slot), std::end(empty.m_Slot), EmptySlot());
  m_Entries.assign(static_cast<size_t>(nMaxID + 1), empty);
  m_pMaskFunc = pMaskFunc;

  for (const NKeyMapDef* pDef = pDefKeyMapData; pDef != nullptr && pDef->m_nKeyMapID != -1; ++pDef) {
    if (pDef->m_nKeyMapID < 0 || pDef->m_nKeyMapID > nMaxID) continue;
    NKeyMapEntry& entry = m_Entries[static_cast<size_t>(pDef->m_nKeyMapID)];
    // A key of 0 marks a free slot, so a definition without a key leaves its slot open for the
    // next one with the same ID.
    auto it = std::find_if(std::begin(entry.m_Slot), std::end(entry.m_Slot),
                           [](const NKeyMapSlot& slot) { return slot.m_wKey == 0; });
    if (it == std::end(entry.m_Slot)) {
      NASSERT_FAIL("同じＩＤにマップしすぎ！");
      continue;
    }
    // Options of all definitions with this ID add up, while the first name given is kept. Only the
    // name pointer is stored, so the text must outlive the mapper.
    entry.m_dwOption |= pDef->m_dwOption;
    it->m_wKey = it->m_wDefKey = pDef->m_wKey;
    it->m_wFlags = it->m_wDefFlags = pDef->m_wFlags;
    it->m_dwMask = MaskOf(pDef->m_wKey, pDef->m_wFlags);
    if (entry.m_pszName == nullptr) entry.m_pszName = pDef->m_pszName;
    if (pDef->m_wKey != 0) m_pKeyMapMan->RegisterKeyCnf(pDef->m_wKey, pDef->m_wFlags);
  }
}

// A binding applies when its modifiers are held exactly, or are a part of
// those held that no other binding of the key claims.
bool CNKeyMapper::Applies(const NKeyMapSlot& slot, uint16_t wMods) const {
  if ((slot.m_wFlags & NKEYMOD_ANY) || slot.m_wFlags == wMods) return true;
  // A slot whose modifiers are not all held is out. A slot without modifiers goes on to the check
  // below, so a plain key still works while an unrelated modifier is held.
  if (slot.m_wFlags != 0 && (slot.m_wFlags & wMods) != slot.m_wFlags) return false;
  const NKeyCnf& cnf = m_pKeyMapMan->GetKeyCnf(slot.m_wKey);
  for (int i = 0; i < cnf.m_nKeyRegNum; ++i) {
    const uint16_t wSet = cnf.m_Pair[i].m_wFlags;
    if (wSet == slot.m_wFlags) continue;
    // Suppose a key is bound both plain and with CTRL. With CTRL held, the CTRL pair equals wMods
    // and blocks the plain binding; with only SHIFT held, nothing blocks it. A plain pair does not
    // block a binding that has modifiers, hence the test for 0.
    if (wSet == wMods || (wSet != 0 && (wSet & wMods) == wSet)) return false;
  }
  return true;
}

// Uses the phases 0 idle, 1 first press, 2 first release and 3 second press, driven by the slot's
// own outputs. A binding that stops applying is therefore reset by Update and cannot complete a
// double click.
void CNKeyMapper::UpdateDblClk(NKeyMapSlot& slot, uint32_t dwNow, int32_t nX, int32_t nY) const {
  const bool bNear = m_pKeyMapMan->IsNearPress(slot.m_nX, slot.m_nY, nX, nY);
  const bool bPressed = slot.m_byOutput[NKMS_PRESSED] != 0;
  if (slot.m_byDblClkPhase == 0) {
    if (!bPressed) return;
    slot.m_byDblClkPhase = 1;
    slot.m_dwDblClkTime = dwNow;
    slot.m_byState = slot.m_byOutput[NKMS_DOWN];
    slot.m_nX = nX;
    slot.m_nY = nY;
  } else if (dwNow > slot.m_dwDblClkTime + m_pKeyMapMan->GetDblClkTime()) {
    slot.m_byDblClkPhase = 0;
  } else if (slot.m_byOutput[NKMS_DOWN] != 0) {
    if (!bPressed) return;
    if (!bNear) {
      slot.m_byDblClkPhase = 0;
    } else if (slot.m_byDblClkPhase == 2) {
      slot.m_byDblClkPhase = 3;
    }
  } else if (bNear) {
    // A release away from the first press leaves the sequence going.
    if (slot.m_byDblClkPhase == 1) {
      slot.m_byDblClkPhase = 2;
    } else if (slot.m_byDblClkPhase == 3) {
      // Set on the second release, with the key value stored at the first press. It lasts for one
      // Update, as the outputs are cleared at the start of each.
      slot.m_byOutput[NKMS_DBLCLK] = slot.m_byState;
      slot.m_byDblClkPhase = 0;
    }
  }
}

// Phase 1 waits for the first repeat and phase 2 for the following ones. With a delay of 500 and
// an interval of 33, a press at 1000 repeats at the first update after 1500; if that is 1501, the
// next comes after 1534. The press itself sets no repeat.
void CNKeyMapper::UpdateRepeat(NKeyMapSlot& slot, uint32_t dwNow, const uint8_t* pbyKeys) const {
  const bool bDown = slot.m_byOutput[NKMS_DOWN] != 0;
  if (slot.m_byRepeatPhase == 0) {
    if (slot.m_byOutput[NKMS_PRESSED] == 0) return;
    slot.m_byRepeatPhase = 1;
    slot.m_dwRepeatTime = dwNow;
  } else if (!bDown) {
    slot.m_byRepeatPhase = 0;
  } else if (slot.m_byRepeatPhase == 1 ? dwNow > slot.m_dwRepeatTime + m_pKeyMapMan->GetRepeatDelay()
                                       : dwNow > slot.m_dwRepeatTime + m_pKeyMapMan->GetRepeatInterval()) {
    slot.m_byOutput[NKMS_REPEAT] = pbyKeys[slot.m_wKey];
    slot.m_byRepeatPhase = 2;
    // Counting starts again from now, so a long pause between updates gives one repeat and not a
    // burst.
    slot.m_dwRepeatTime = dwNow;
  }
}

// Recomputes the state of every entry. Slots that share a bit with dwUpdateMask are blocked, so
// callers can switch off groups of bindings.
void CNKeyMapper::Update(uint32_t dwUpdateMask, uint32_t dwNow, const uint8_t* pbyKeys,
                         const uint8_t* pbyTrigger, const uint8_t* pbyRelease, const uint32_t*,
                         const uint32_t*) {
  const NMouseState& mouse = m_pKeyMapMan->GetCurrentState().m_MouseState;
  uint16_t wMods = 0;
  if (pbyKeys[NDIKEX_SHIFT]) wMods |= NKEYMOD_SHIFT;
  if (pbyKeys[NDIKEX_CTRL]) wMods |= NKEYMOD_CTRL;
  if (pbyKeys[NDIKEX_ALT]) wMods |= NKEYMOD_ALT;
  for (NKeyMapEntry& entry : m_Entries) {
    std::memset(entry.m_byState, 0, sizeof(entry.m_byState));
    for (NKeyMapSlot& slot : entry.m_Slot) {
      if (slot.m_wKey == 0 || slot.m_wKey >= NDIKEX_MAX) continue;
      std::memset(slot.m_byOutput, 0, sizeof(slot.m_byOutput));
      // The outputs are already zero here, so a held key whose binding stops applying ends without
      // a RELEASED output. If it applies again while still held, DOWN comes back without PRESSED.
      if ((slot.m_dwMask & dwUpdateMask) != 0 || !Applies(slot, wMods)) {
        ResetSlot(slot);
        continue;
      }
      slot.m_byOutput[NKMS_DOWN] |= pbyKeys[slot.m_wKey];
      slot.m_byOutput[NKMS_PRESSED] |= pbyTrigger[slot.m_wKey];
      slot.m_byOutput[NKMS_RELEASED] |= pbyRelease[slot.m_wKey];
      // These two read the DOWN and PRESSED outputs set just above, so they must stay after them.
      if (entry.m_dwOption & NKEYMAP_OPT_DBLCLK) UpdateDblClk(slot, dwNow, mouse.x, mouse.y);
      if (entry.m_dwOption & NKEYMAP_OPT_REPEAT) UpdateRepeat(slot, dwNow, pbyKeys);
      // As the slots are merged, an entry can show RELEASED from one key while another still keeps
      // it DOWN.
      for (int i = 0; i < NKMS_MAX; ++i) entry.m_byState[i] |= slot.m_byOutput[i];
    }
  }
}

bool CNKeyMapper::IsValidID(uint16_t wKeyMapID) const {
  NASSERT(wKeyMapID < GetKeyMapIDMax());
  return wKeyMapID < GetKeyMapIDMax();
}

// An invalid ID gives a block of zeros, so the result is not null. The pointer for a valid ID
// holds until Create rebuilds the table.
const uint8_t* CNKeyMapper::GetKeyMapState(uint16_t wKeyMapID) const {
  static const uint8_t s_byNone[NKMS_MAX] = {};
  return IsValidID(wKeyMapID) ? m_Entries[wKeyMapID].m_byState : s_byNone;
}

const NKeyMapEntry* CNKeyMapper::GetKeyMapEntry(uint16_t wKeyMapID) const {
  return IsValidID(wKeyMapID) ? &m_Entries[wKeyMapID] : nullptr;
}

// Clears only the merged state. The slots keep theirs, so a key that is still held is DOWN again
// after the next Update.
void CNKeyMapper::ClearKeyMapState(uint16_t wKeyMapID) {
  if (IsValidID(wKeyMapID)) std::memset(m_Entries[wKeyMapID].m_byState, 0, NKMS_MAX);
}

// The old pair has to be unregistered before the slot is overwritten, since the manager finds it
// by its old key and flags. The defaults are not touched, so the change can be undone later.
void CNKeyMapper::Rebind(NKeyMapSlot& slot, uint16_t wKey, uint16_t wFlags) {
  if (slot.m_wKey != 0) m_pKeyMapMan->UnregisterKeyCnf(slot.m_wKey, slot.m_wFlags);
  slot.m_wKey = wKey;
  slot.m_wFlags = wFlags;
  slot.m_dwMask = MaskOf(wKey, wFlags);
  if (wKey != 0) m_pKeyMapMan->RegisterKeyCnf(wKey, wFlags);
}

void CNKeyMapper::SetKey(uint16_t wKeyMapID, int32_t idx, uint16_t wKey, uint16_t wFlags) {
  NASSERT(idx >= 0 && idx < 3);
  if (!IsValidID(wKeyMapID) || idx < 0 || idx >= kSlotMax) return;
  NKeyMapSlot& slot = m_Entries[wKeyMapID].m_Slot[idx];
  ResetSlot(slot);
  Rebind(slot, wKey, wFlags);
}

void CNKeyMapper::ResetKeyToDefault(uint16_t wKeyMapID, int32_t idx) {
  NASSERT(idx >= 0 && idx < 3);
  if (!IsValidID(wKeyMapID) || idx < 0 || idx >= kSlotMax) return;
  const NKeyMapSlot& slot = m_Entries[wKeyMapID].m_Slot[idx];
  SetKey(wKeyMapID, idx, slot.m_wDefKey, slot.m_wDefFlags);
}

void CNKeyMapper::ResetAllKeys() {
  for (uint16_t wID = 0; wID < GetKeyMapIDMax(); ++wID) {
    for (int32_t idx = 0; idx < kSlotMax; ++idx) ResetKeyToDefault(wID, idx);
  }
}

// Silences the slots whose group is in dwMask without waiting for the next Update. Bindings stay
// in place.
void CNKeyMapper::ResetByMask(uint32_t dwMask) {
  for (NKeyMapEntry& entry : m_Entries) {
    bool bReset = false;
    for (NKeyMapSlot& slot : entry.m_Slot) {
      if (slot.m_wKey == 0) continue;
      // The mask function is asked again, so its current answer counts and not the one stored when
      // the key was bound.
      const uint32_t dwGroup =
          m_pMaskFunc != nullptr ? m_pMaskFunc(slot.m_wKey, slot.m_wFlags) : slot.m_dwMask;
      if ((dwGroup & dwMask) == 0) continue;
      ResetSlot(slot);
      std::memset(slot.m_byOutput, 0, sizeof(slot.m_byOutput));
      bReset = true;
    }
    if (!bReset) continue;
    // Other slots of the entry may still be active, so the merged state is rebuilt from the
    // outputs that remain.
    std::memset(entry.m_byState, 0, sizeof(entry.m_byState));
    for (const NKeyMapSlot& slot : entry.m_Slot) {
      if (slot.m_wKey == 0 && slot.m_wFlags == 0) continue;
      for (int i = 0; i < NKMS_MAX; ++i) entry.m_byState[i] |= slot.m_byOutput[i];
    }
  }
}

// Adds matches to pList without clearing it first; with a null pList it only counts.
int32_t CNKeyMapper::FindKeyMaps(uint16_t wKey, uint16_t wFlags, std::vector<NKeyMapRef>* pList) const {
  NASSERT(wKey != NDIKEX_NONE);
  if (wKey == NDIKEX_NONE) return 0;
  int32_t nCount = 0;
  for (uint16_t wID = 0; wID < GetKeyMapIDMax(); ++wID) {
    const NKeyMapEntry& entry = m_Entries[wID];
    if (entry.m_dwOption & NKEYMAP_OPT_NOSEARCH) continue;
    for (int32_t idx = 0; idx < kSlotMax; ++idx) {
      const NKeyMapSlot& slot = entry.m_Slot[idx];
      // Only the SHIFT, CTRL and ALT bits of the slot are compared. wFlags is not masked, so
      // another bit in it makes the search find nothing.
      if (slot.m_wKey != wKey || (slot.m_wFlags & kModifierMask) != wFlags) continue;
      if (pList != nullptr) pList->push_back(NKeyMapRef{wID, idx});
      ++nCount;
    }
  }
  return nCount;
}

// Writes only entries that have a name. One with all its defaults is removed from the section, so
// later changes to the built-in defaults reach it.
void CNKeyMapper::SaveToIni(const CIniFile& ini, const char* pszSection) const {
  for (const NKeyMapEntry& entry : m_Entries) {
    if (entry.m_pszName == nullptr) continue;
    if (std::all_of(std::begin(entry.m_Slot), std::end(entry.m_Slot), IsDefault)) {
      ini.DeleteKey(pszSection, entry.m_pszName);
      continue;
    }
    std::string value;
    for (int32_t idx = 0; idx < kSlotMax; ++idx) {
      const NKeyMapSlot& slot = entry.m_Slot[idx];
      // A star stands for an unchanged slot. With three slots and only the second one changed, the
      // value is a star, the key text and a star, separated by '|'.
      char szText[kIniValueMax] = "*";
      if (!IsDefault(slot)) NKeyComboToText(szText, sizeof(szText), slot.m_wKey, slot.m_wFlags);
      if (idx > 0) value += '|';
      value += szText;
    }
    // At 255 characters plus the terminator, the value fits the 256-byte buffer that LoadFromIni
    // reads it into.
    value.resize(std::min(value.size(), kSlotTextMax));
    ini.WriteString(pszSection, entry.m_pszName, value.c_str());
  }
}

// Changes only what the section names: a missing entry reads as empty text and keeps its bindings.
// A star also keeps the current binding and does not restore the default, so the defaults should
// be in place before this call.
void CNKeyMapper::LoadFromIni(const CIniFile& ini, const char* pszSection) {
  for (NKeyMapEntry& entry : m_Entries) {
    if (entry.m_pszName == nullptr) continue;
    char szValue[kIniValueMax] = {};
    ini.GetString(pszSection, entry.m_pszName, szValue, sizeof(szValue), "");
    const char* p = SkipSpaces(szValue);
    for (NKeyMapSlot& slot : entry.m_Slot) {
      p = SkipSpaces(p);
      const size_t nLength = std::strcspn(p, "|");
      const std::string text(p, std::min(nLength, kSlotTextMax));
      p += nLength;
      if (*p == '|') ++p;
      // An empty field ends the list, and the slots after it keep their bindings.
      if (text.empty()) break;
      if (text[0] == '*') continue;
      uint16_t wKey = NDIKEX_NONE, wFlags = 0;
      // The text NONE, in upper or lower case, skips the parser and so binds the slot to
      // NDIKEX_NONE without modifiers.
      if (_stricmp(text.c_str(), "NONE") != 0) NParseKeyCombo(text.c_str(), &wKey, &wFlags);
      Rebind(slot, wKey, wFlags);
    }
  }
}

}  // namespace qvk
