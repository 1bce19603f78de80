// The client's field map: the map data (a MAPD file) and the map image info
// (a MAPI file) of the base field map, and the image bank of its tiles. A
// floor loads it with the three file names, polls it every frame until it is
// ready or in error, then builds it; the build gives every object layer its
// buckets. The error mark, once set, stays until the next load or clear.
#pragma once

#include "CFieldMap.h"

#include <cstdint>

class CImageBankHandle;

class CFieldMapCl : public CFieldMap {
 public:
  CFieldMapCl() = default;
  ~CFieldMapCl() override { Clear(); }

  // Clears, then requests the image info, the map data and the shared bank
  // of the game's image bank map (all three read at once). False with the error
  // mark when a request is refused or no bank is obtained.
  bool Load(qvk::CNSharedFileMap* pMap, const char* pszMapData, const char* pszImageInfo, const char* pszBank,
            uint32_t dwOwner);
  // Deletes both parts, releases the bank and clears the marks.
  void Clear();
  // Latches an error of either part or of the bank.
  bool IsError() override;
  int32_t PollLoad() override;
  // The base build, then the buckets of every object layer.
  bool Build() override;

  CImageBankHandle* GetBank() const { return m_pBank; }
  uint32_t GetOwner() const { return m_dwOwner; }

 private:
  uint32_t m_dwOwner = 0;
  CImageBankHandle* m_pBank = nullptr;  // one use held
};
