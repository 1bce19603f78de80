// A typed settings store: each setting is registered once with an ID, an INI
// key and a default, read and changed by ID, and loaded and saved as one
// section of an INI file.
#pragma once

#include "Sys_CNValue.h"

#include <cstdint>
#include <map>
#include <string>

namespace qvk {

class CNGameProperty {
 public:
  CNGameProperty() = default;
  virtual ~CNGameProperty() = default;

  // Register a setting whose default and current value are the given one; an
  // ID in use is refused (reported) and keeps its setting. A null key gives an
  // empty key: such a setting is never read or written.
  void AddInt(int32_t nID, const char* pszKey, int32_t nDefault);
  void AddHex(int32_t nID, const char* pszKey, uint32_t uDefault);
  void AddString(int32_t nID, const char* pszKey, const char16_t* pszDefault);

  // The current value; 0 or the empty text (reported) for an unknown ID or
  // another type.
  int32_t GetInt(int32_t nID) const;
  uint32_t GetHex(int32_t nID) const;
  const char16_t* GetString(int32_t nID) const;

  // Stores an integer; marks the store modified when the value changed.
  void SetInt(int32_t nID, int32_t nValue);
  // Integer value XOR 1; marks the store modified.
  void Toggle(int32_t nID);
  // Current = default; marks the store modified.
  void ResetToDefault(int32_t nID);
  void ResetAllToDefault();

  // Reads every keyed setting from the section (null: "GameProperty"); a key
  // missing from the file keeps its value. Clears the modified flag.
  void Load(const char* pszIniFile, const char* pszSection = nullptr);
  // Writes every keyed setting; write failures are not reported and the
  // modified flag stays.
  void Save(const char* pszIniFile, const char* pszSection = nullptr) const;

  bool IsModified() const { return m_bModified; }
  // After a save: the file holds the values again.
  void ClearModified() { m_bModified = false; }

 private:
  struct t_Property {
    std::string strKey;
    CNValue defValue;
    CNValue curValue;
  };

  void Add(int32_t nID, const char* pszKey, const CNValue& value);
  const t_Property* Find(int32_t nID) const;
  t_Property* Find(int32_t nID);

  std::map<int32_t, t_Property> m_mapProperty;
  bool m_bModified = false;
};

}  // namespace qvk
