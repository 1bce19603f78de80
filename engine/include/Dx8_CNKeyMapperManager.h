// The key mappers of the game by id, driven once per step and saved and
// loaded together.
#pragma once

#include "Dx8_CNKeyMapper.h"
#include "Sys_TNref_ptr.h"

#include <cstdint>
#include <map>

namespace qvk {

class CNKeyMapperManager {
 public:
  explicit CNKeyMapperManager(CNKeyMapManager* pKeyMapMan) : m_pKeyMapMan(pKeyMapMan) {}
  CNKeyMapperManager(const CNKeyMapperManager&) = delete;
  CNKeyMapperManager& operator=(const CNKeyMapperManager&) = delete;

  // Lets go of every mapper.
  virtual ~CNKeyMapperManager();
  // Updates every mapper in ascending id order from the key-state
  // manager's current step; nothing before its first sample.
  virtual void UpdateAll(uint32_t dwUpdateMask);

  // False when the id holds a mapper already.
  bool AddKeyMapper(uint32_t id, const TNref_ptr<CNKeyMapper>& mapper);
  CNKeyMapper* GetKeyMapper(uint32_t id) const;
  const std::map<uint32_t, TNref_ptr<CNKeyMapper>>& GetKeyMappers() const { return m_Mappers; }
  CNKeyMapManager* GetKeyMapManager() const { return m_pKeyMapMan; }
  void ResetAllKeys();
  void LoadAll(const char* pszIniFile, const char* pszSection);
  void SaveAll(const char* pszIniFile, const char* pszSection);

 private:
  CNKeyMapManager* m_pKeyMapMan;
  std::map<uint32_t, TNref_ptr<CNKeyMapper>> m_Mappers;
};

}  // namespace qvk
