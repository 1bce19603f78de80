/*
 * Keeps a table of colours indexed by ID, each with a current and a default value, and stores the
 * current ones in an INI file by name. Create sizes the table and fills it from a definition list;
 * the getters and SetColor go through Valid, which reports a bad ID and lets them fall back.
 */
#include "ZivA_CNStdColorMapper.h"

#include "Sys_CIniFile.h"
#include "Sys_CustomAssert.h"

namespace qvk {
namespace {

const char kSection[] = "Color";

}  // namespace

bool CNStdColorMapper::Create(uint32_t count, const t_NColorMapDef* pDefs) {
  m_Entries.resize(count);
  // The list ends at the first ID of 0. With a count of 10, ID 9 is entered, while ID 10 is
  // reported and skipped without ending the loop.
  for (const t_NColorMapDef* def = pDefs; def != nullptr && def->m_dwID != 0; ++def) {
    if (def->m_dwID >= count) {
      NASSERT_FAIL("IDが生成された配列より大きい");
      continue;
    }
    SetEntry(def->m_dwID, def->m_dwColor, def->m_pszName, def->m_pszLabel, def->m_dwUserValue);
  }
  return true;
}

bool CNStdColorMapper::SetEntry(uint32_t id, uint32_t color, const char* pszName, const char16_t* pszLabel,
                                uint32_t userValue) {
  if (!InRange(id)) {
    NASSERT_FAIL("IDが不当です");
    return false;
  }
  // The given colour becomes both current and default, which is what ResetColors later returns to.
  m_Entries[id] = {id, color, color, pszName ? pszName : "", pszLabel ? pszLabel : u"", userValue};
  return true;
}

void CNStdColorMapper::ClearEntry(uint32_t id) {
  if (!InRange(id)) {
    NASSERT_FAIL("IDが不当です");
    return;
  }
  m_Entries[id] = t_NColorMapEntry{};
}

void CNStdColorMapper::ClearAll() {
  for (t_NColorMapEntry& entry : m_Entries) entry = t_NColorMapEntry{};
}

void CNStdColorMapper::ResetColors() {
  for (t_NColorMapEntry& entry : m_Entries) entry.m_dwColor = entry.m_dwDefaultColor;
}

bool CNStdColorMapper::IsValidID(uint32_t id) const {
  // A filled slot holds its own index as ID, so a slot within range that was never set fails this
  // test.
  return InRange(id) && m_Entries[id].m_dwID == id;
}

const t_NColorMapEntry* CNStdColorMapper::Valid(uint32_t id) const {
  if (IsValidID(id)) return &m_Entries[id];
  NASSERT_FAIL("IDが不当です");
  return nullptr;
}

uint32_t CNStdColorMapper::GetDefaultColor(uint32_t id) const {
  const t_NColorMapEntry* entry = Valid(id);
  return entry ? entry->m_dwDefaultColor : 0xFFFFFFFF;
}

uint32_t CNStdColorMapper::GetColor(uint32_t id) const {
  const t_NColorMapEntry* entry = Valid(id);
  // The fallback equals opaque white, so callers can't tell it from a real colour; IsValidID can.
  return entry ? entry->m_dwColor : 0xFFFFFFFF;
}

void CNStdColorMapper::SetColor(uint32_t id, uint32_t color) {
  if (Valid(id) != nullptr) m_Entries[id].m_dwColor = color;
}

std::u16string CNStdColorMapper::GetLabel(uint32_t id) const {
  const t_NColorMapEntry* entry = Valid(id);
  return entry ? entry->m_strLabel : std::u16string();
}

uint32_t CNStdColorMapper::GetUserValue(uint32_t id) const {
  const t_NColorMapEntry* entry = Valid(id);
  return entry ? entry->m_dwUserValue : 0;
}

// Visits unset slots too. False means an empty table, a null function or a callback that stopped
// the walk.
bool CNStdColorMapper::ForEach(ForEachFunc func, void* context) const {
  if (func == nullptr || m_Entries.empty()) return false;
  for (uint32_t i = 0; i < m_Entries.size(); ++i) {
    if (!func(i, m_Entries[i].m_dwColor, m_Entries[i].m_dwDefaultColor, context)) return false;
  }
  return true;
}

void CNStdColorMapper::LoadIni(const char* pszIniFile) {
  const CIniFile ini(pszIniFile);
  for (t_NColorMapEntry& entry : m_Entries) {
    if (entry.m_dwID == 0 || entry.m_strName.empty()) continue;
    // Names serve as keys, so saved colours still match after IDs are renumbered. The default
    // colour is passed as the fallback.
    ini.GetInt2(kSection, entry.m_strName.c_str(), &entry.m_dwColor, entry.m_dwDefaultColor);
  }
}

void CNStdColorMapper::SaveIni(const char* pszIniFile) const {
  CIniFile ini(pszIniFile);
  ini.BeginBatch();
  for (const t_NColorMapEntry& entry : m_Entries) {
    if (entry.m_dwID == 0 || entry.m_strName.empty()) continue;
    ini.WriteHex(kSection, entry.m_strName.c_str(), entry.m_dwColor);
  }
  ini.CommitBatch();
}

}  // namespace qvk
