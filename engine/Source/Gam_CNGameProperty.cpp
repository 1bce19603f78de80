/*
 * Keeps numbered settings, each with an ini key, a current value and a default, as integer, hex or
 * string. Settings are registered through the Add methods first, because Load and Save visit only
 * registered ones. Changes raise m_bModified and Load clears it, while Save leaves it as it is.
 */
#include "Gam_CNGameProperty.h"

#include "Bas_GNStr.h"
#include "Sys_CIniFile.h"
#include "Sys_CustomAssert.h"

#include <cstdlib>

namespace qvk {

namespace {
constexpr const char* DEFAULT_SECTION = "GameProperty";
// Size of the buffer that hex and string values are read through, which limits how long a text
// Load can take in.
constexpr uint32_t VALUE_CCH = 256;

// Gives GetString a valid pointer to return for an unknown ID, so callers need no null check for
// that case.
const char16_t* EmptyText() {
  static const char16_t s_szEmpty[1] = {0};
  return s_szEmpty;
}
}  // namespace

void CNGameProperty::Add(int32_t nID, const char* pszKey, const CNValue& value) {
  // The first registration wins; a second one with the same ID is reported and dropped.
  if (m_mapProperty.count(nID)) {
    // "The ID is already in use", in code page 932.
    NASSERT_FAIL(
        "\x82\xb7\x82\xc5\x82\xc9\x8e\x67\x97\x70\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x82\x68\x82\x63");
    return;
  }
  // The value serves as both current and default. A null key is stored as empty, which keeps the
  // setting out of the file.
  m_mapProperty.emplace(nID, t_Property{pszKey ? pszKey : "", value, value});
}

void CNGameProperty::AddInt(int32_t nID, const char* pszKey, int32_t nDefault) {
  Add(nID, pszKey, CNValue(nDefault));
}

void CNGameProperty::AddHex(int32_t nID, const char* pszKey, uint32_t uDefault) {
  CNValue value;
  value.SetHex(uDefault);
  Add(nID, pszKey, value);
}

void CNGameProperty::AddString(int32_t nID, const char* pszKey, const char16_t* pszDefault) {
  CNValue value;
  value.SetString(pszDefault);
  Add(nID, pszKey, value);
}

const CNGameProperty::t_Property* CNGameProperty::Find(int32_t nID) const {
  const auto it = m_mapProperty.find(nID);
  if (it != m_mapProperty.end()) return &it->second;
  // An unknown ID is reported here once for all callers; getters then return 0 or empty text, and
  // setters do nothing.
  NASSERT(0);
  return nullptr;
}

CNGameProperty::t_Property* CNGameProperty::Find(int32_t nID) {
  // Casting const away is allowed because this overload is only reached on a non-const object.
  return const_cast<t_Property*>(static_cast<const CNGameProperty*>(this)->Find(nID));
}

int32_t CNGameProperty::GetInt(int32_t nID) const {
  const t_Property* p = Find(nID);
  return p ? p->curValue.GetInt() : 0;
}

uint32_t CNGameProperty::GetHex(int32_t nID) const {
  const t_Property* p = Find(nID);
  return p ? p->curValue.GetHex() : 0;
}

const char16_t* CNGameProperty::GetString(int32_t nID) const {
  const t_Property* p = Find(nID);
  return p ? p->curValue.GetString() : EmptyText();
}

void CNGameProperty::SetInt(int32_t nID, int32_t nValue) {
  t_Property* p = Find(nID);
  if (!p) return;
  if (p->curValue.GetType() != CNValue::TYPE_INT) {
    NASSERT(0);
    return;
  }
  // Writing the same value again does not mark the settings as modified.
  if (p->curValue.GetInt() == nValue) return;
  p->curValue.SetInt(nValue);
  m_bModified = true;
}

void CNGameProperty::Toggle(int32_t nID) {
  t_Property* p = Find(nID);
  if (!p) return;
  if (p->curValue.GetType() != CNValue::TYPE_INT) {
    NASSERT(0);
    return;
  }
  // Flips only the lowest bit: 0 becomes 1 and 1 becomes 0, but 6 becomes 7, so this suits on/off
  // settings.
  p->curValue.SetInt(p->curValue.GetInt() ^ 1);
  m_bModified = true;
}

void CNGameProperty::ResetToDefault(int32_t nID) {
  t_Property* p = Find(nID);
  if (!p) return;
  p->curValue = p->defValue;
  m_bModified = true;
}

void CNGameProperty::ResetAllToDefault() {
  for (auto& [id, prop] : m_mapProperty) prop.curValue = prop.defValue;
  m_bModified = true;
}

void CNGameProperty::Load(const char* pszIniFile, const char* pszSection) {
  const CIniFile ini(pszIniFile);
  const char* section = pszSection ? pszSection : DEFAULT_SECTION;
  for (auto& [id, prop] : m_mapProperty) {
    CNValue& cur = prop.curValue;
    const char* key = prop.strKey.c_str();
    // A setting without a key has nothing to read and returns to its default on every Load.
    if (prop.strKey.empty()) {
      cur = prop.defValue;
      continue;
    }
    char szValue[VALUE_CCH];
    switch (cur.GetType()) {
      case CNValue::TYPE_INT: {
        int n = 0;
        // The current value is passed as the fallback, and the setting changes only when the call
        // returns 0.
        if (ini.GetInt(section, key, &n, cur.GetInt()) == 0) cur.SetInt(n);
        break;
      }
      case CNValue::TYPE_HEX: {
        // A 32-bit value needs at most 8 hex digits and the terminator, so 16 bytes are enough.
        char szDefault[16];
        NSPrintf(szDefault, sizeof szDefault, "%x", cur.GetHex());
        if (ini.GetString(section, key, szValue, sizeof szValue, szDefault) == 0) {
          // Base 16 matches what Save writes: 255 is stored as "ff" and read back as 255. Text
          // that does not begin with a hex number gives 0.
          cur.SetHex(static_cast<uint32_t>(std::strtoul(szValue, nullptr, 16)));
        }
        break;
      }
      case CNValue::TYPE_STRING: {
        const std::string strDefault = NToString(cur.GetString());
        if (ini.GetString(section, key, szValue, sizeof szValue, strDefault.c_str()) == 0) {
          cur.SetString(NToWString(szValue).c_str());
        }
        break;
      }
      default:
        break;
    }
  }
  // The values now reflect the file, so earlier changes no longer count.
  m_bModified = false;
}

void CNGameProperty::Save(const char* pszIniFile, const char* pszSection) const {
  CIniFile ini(pszIniFile);
  // The writes below belong between BeginBatch and CommitBatch; a new one added after the commit
  // would fall outside the batch.
  ini.BeginBatch();
  const char* section = pszSection ? pszSection : DEFAULT_SECTION;
  for (const auto& [id, prop] : m_mapProperty) {
    const CNValue& cur = prop.curValue;
    const char* key = prop.strKey.c_str();
    if (prop.strKey.empty()) continue;
    switch (cur.GetType()) {
      case CNValue::TYPE_INT:
        ini.WriteInt(section, key, cur.GetInt());
        break;
      case CNValue::TYPE_HEX: {
        char szValue[16];
        NSPrintf(szValue, sizeof szValue, "%x", cur.GetHex());
        ini.WriteString(section, key, szValue);
        break;
      }
      case CNValue::TYPE_STRING:
        ini.WriteString(section, key, NToString(cur.GetString()).c_str());
        break;
      default:
        break;
    }
  }
  ini.CommitBatch();
}

}  // namespace qvk
