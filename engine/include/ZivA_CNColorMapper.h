// Colours of the kinds of text by a small ID: a default fixed by the game and
// a current colour, named IDs kept in the INI section "Color".
#pragma once

#include <cstdint>
#include <string>

namespace qvk {

// One ID's colours; an undefined entry holds ID 0 and colours 0xFFFFFFFF.
struct t_NColorMapEntry {
  uint32_t m_dwID = 0;
  uint32_t m_dwDefaultColor = 0xFFFFFFFF;
  uint32_t m_dwColor = 0xFFFFFFFF;
  std::string m_strName;       // INI key; empty when not kept in the file
  std::u16string m_strLabel;   // readable name
  uint32_t m_dwUserValue = 0;  // the caller's, not interpreted
};

// A definition handed to Create; a table ends with ID 0.
struct t_NColorMapDef {
  uint32_t m_dwID;
  uint32_t m_dwColor;
  const char* m_pszName;
  const char16_t* m_pszLabel;
  uint32_t m_dwUserValue;
};

class CNColorMapper {
 public:
  using ForEachFunc = bool (*)(uint32_t id, uint32_t color, uint32_t defaultColor, void* context);

  virtual ~CNColorMapper() = default;
  // Sizes the table to `count` entries and defines the table's IDs.
  virtual bool Create(uint32_t count, const t_NColorMapDef* pDefs) = 0;
  // Defines an ID: both colours, name, label, user value.
  virtual bool SetEntry(uint32_t id, uint32_t color, const char* pszName, const char16_t* pszLabel,
                        uint32_t userValue) = 0;
  // Makes an ID undefined.
  virtual void ClearEntry(uint32_t id) = 0;
  // Makes every entry undefined; the count stays.
  virtual void ClearAll() = 0;
  // Every current colour back to its default.
  virtual void ResetColors() = 0;
  virtual bool IsValidID(uint32_t id) const = 0;
  virtual uint32_t GetDefaultColor(uint32_t id) const = 0;
  virtual uint32_t GetColor(uint32_t id) const = 0;
  virtual void SetColor(uint32_t id, uint32_t color) = 0;
  virtual std::u16string GetLabel(uint32_t id) const = 0;
  virtual uint32_t GetUserValue(uint32_t id) const = 0;
  // Calls func for every entry in index order until it returns false.
  virtual bool ForEach(ForEachFunc func, void* context) const = 0;
  // Current colours of the named IDs from the INI section "Color".
  virtual void LoadIni(const char* pszIniFile) = 0;
  // Current colours of the named IDs to the INI section "Color" as "0x%08X".
  virtual void SaveIni(const char* pszIniFile) const = 0;
};

}  // namespace qvk
