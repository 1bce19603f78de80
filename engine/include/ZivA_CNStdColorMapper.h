// The colour mapper: a table of entries indexed by ID (index 0 never
// defined).
#pragma once

#include "ZivA_CNColorMapper.h"

#include <vector>

namespace qvk {

class CNStdColorMapper : public CNColorMapper {
 public:
  bool Create(uint32_t count, const t_NColorMapDef* pDefs) override;
  bool SetEntry(uint32_t id, uint32_t color, const char* pszName, const char16_t* pszLabel,
                uint32_t userValue) override;
  void ClearEntry(uint32_t id) override;
  void ClearAll() override;
  void ResetColors() override;
  bool IsValidID(uint32_t id) const override;
  uint32_t GetDefaultColor(uint32_t id) const override;
  uint32_t GetColor(uint32_t id) const override;
  void SetColor(uint32_t id, uint32_t color) override;
  std::u16string GetLabel(uint32_t id) const override;
  uint32_t GetUserValue(uint32_t id) const override;
  bool ForEach(ForEachFunc func, void* context) const override;
  void LoadIni(const char* pszIniFile) override;
  void SaveIni(const char* pszIniFile) const override;

 private:
  // True for an ID that SetEntry and ClearEntry may address.
  bool InRange(uint32_t id) const { return id != 0 && id < m_Entries.size(); }
  // The entry of a valid ID; null (after the report) for any other.
  const t_NColorMapEntry* Valid(uint32_t id) const;

  std::vector<t_NColorMapEntry> m_Entries;
};

}  // namespace qvk
