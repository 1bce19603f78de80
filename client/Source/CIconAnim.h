// The animation data of one status icon animation, loaded once from the
// package "resource/buffamd.pkd" through the status draw's animation cache
// and shared by name by the whole program.
#pragma once

#include <memory>

class CImageBankMap;
class CSprAnim;
class CSprAnimData;
class CSprAnimMap;

class CIconAnim {
 public:
  static constexpr char kPackage[] = "resource/buffamd.pkd";
  static constexpr char kBank[] = "resource/battleeff.bnd";

  explicit CIconAnim(CSprAnimMap* pCache) : m_pCache(pCache) {}
  // Drops the data.
  ~CIconAnim();
  CIconAnim(const CIconAnim&) = delete;
  CIconAnim& operator=(const CIconAnim&) = delete;

  // The named member of the package; false when it cannot be had.
  bool Load(const char* pszName);
  // A new animation of the data drawn from the bank "resource/battleeff.bnd"
  // (opened through the map), at time 0, looping for ever.
  std::unique_ptr<CSprAnim> CreateSprAnim(CImageBankMap* pBankMap) const;

 private:
  CSprAnimData* m_pData = nullptr;
  CSprAnimMap* m_pCache;
};
