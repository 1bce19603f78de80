// The letter-boxed background of the skit stage (only id 0 is used).
#pragma once

#include "CSkitAnim.h"

#include <d3d9.h>

#include <cstdint>
#include <memory>
#include <string>

class CSprAnimMap;

class CSkitBgPart {
 public:
  CSkitBgPart();
  ~CSkitBgPart();
  CSkitBgPart(const CSkitBgPart&) = delete;
  CSkitBgPart& operator=(const CSkitBgPart&) = delete;

  bool Create();
  // Record 223: only when no background is shown.
  void Show(const std::string& name);
  // Record 224: goes the next time the part is asked.
  void Remove() { m_bRemove = true; }
  bool IsBusy();
  void Clear();
  // The black bands over the screen's top and bottom and the background between.
  void Draw(IDirect3DDevice9* pDevice, int32_t nOriginX, int32_t nOriginY);
  bool IsShown() const { return m_pAnim != nullptr; }

 private:
  std::unique_ptr<CSprAnimMap> m_pMap;
  std::unique_ptr<CSkitAnim> m_pAnim;
  bool m_bRemove = false;
};
