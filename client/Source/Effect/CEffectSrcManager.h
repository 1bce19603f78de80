// Every effect of the effect file by id: the element entries with their
// source parameters, for the whole run.
#pragma once

#include "t_EffectElemEntry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CEffectSrcManager {
 public:
  CEffectSrcManager() = default;
  virtual ~CEffectSrcManager() = default;
  CEffectSrcManager(const CEffectSrcManager&) = delete;
  CEffectSrcManager& operator=(const CEffectSrcManager&) = delete;

  // The list of an id; null when absent.
  const EffectElemList* Find(uint32_t uId) const;
  // Frees the id's list; nothing for an absent id.
  void Erase(uint32_t uId);
  // False for a null list or an id that already holds one.
  bool Insert(uint32_t uId, std::unique_ptr<EffectElemList> pList);
  // The effect's class 0 to 7 (0 for an absent id) from its elements' flags.
  int32_t GetEffectClass(uint32_t uId) const;
  size_t GetCount() const { return m_Effects.size(); }

  int32_t m_nBankMode = 0;     // 1: images come from the effect's bank, names as stored
  uint8_t m_bLightLoad = 0;    // the loader drops purely decorative elements
  std::string m_strBasePath0;  // the effect file and, outside bank mode 1, image names
  std::string m_strBasePath1;  // animation names
  std::string m_strBasePath2;  // the effects' image banks

 private:
  std::map<uint32_t, std::unique_ptr<EffectElemList>> m_Effects;
};
