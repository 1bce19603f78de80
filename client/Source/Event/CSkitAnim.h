// One animation of the skit stage, a sprite or the background: an image bank
// and an animation taken from a package, played from time 0. It advances only
// when its part is asked whether it is busy.
#pragma once

#include "CSprAnim.h"

#include <d3d9.h>

#include <cstdint>
#include <memory>
#include <string>

class CImageBankHandle;
class CSprAnimData;
class CSprAnimMap;

class CSkitAnim {
 public:
  // An animation map over the game's file system and packages.
  static std::unique_ptr<CSprAnimMap> MakeMap();

  CSkitAnim() = default;
  ~CSkitAnim();
  CSkitAnim(const CSkitAnim&) = delete;
  CSkitAnim& operator=(const CSkitAnim&) = delete;

  // The bank "resource/<bank>" (shared) and the animation "<name>.amd" of the
  // package "resource/<package>", looping without end; false when either
  // cannot be had.
  bool Load(CSprAnimMap& map, const std::string& bank, const std::string& name, const char* pszPackage);
  // 0 plays once, -1 for ever, -2 holds the last frame.
  void SetLoop(int32_t nCount);
  // One step; true while loading or playing a finite count.
  bool Step();
  bool IsFailed() const { return m_bFailed; }
  void Draw(IDirect3DDevice9* pDevice, float x, float y, float scaleX = 1.0f, float scaleY = 1.0f);

 private:
  CImageBankHandle* m_pBank = nullptr;
  CSprAnimData* m_pData = nullptr;
  CSprAnim m_Anim;
  bool m_bFinite = false;
  bool m_bEnded = false;
  bool m_bFailed = false;
};
