// The battle help animation ("help_01.amd"), drawn below a point while it
// is visible; each visible draw advances it by one step.
#pragma once

#include <d3d9.h>

#include <memory>

class CImageBankHandle;
class CImageBankMap;
class CSprAnim;
class CSprAnimData;
class CSprAnimMap;
namespace qvk {
class CNFileSys;
class CNPkdFileMap;
}  // namespace qvk

class CHelpSprite {
 public:
  CHelpSprite();
  ~CHelpSprite();
  CHelpSprite(const CHelpSprite&) = delete;
  CHelpSprite& operator=(const CHelpSprite&) = delete;

  // Its own animation cache (queued loads), the animation from the battle
  // font package and the help bank (whole, with its palette, at once).
  void Load(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap);
  void SetVisible(bool bVisible) { m_bVisible = bVisible; }
  bool IsVisible() const { return m_bVisible; }
  // Drives the loading; when visible, one step on and drawn 168 pixels below the point.
  void Draw(IDirect3DDevice9* pDevice, const float pos[2]);
  const CSprAnim* GetAnim() const { return m_pAnim.get(); }

 private:
  CImageBankHandle* m_pBank = nullptr;
  CSprAnimData* m_pData = nullptr;
  std::unique_ptr<CSprAnimMap> m_pCache;
  std::unique_ptr<CSprAnim> m_pAnim;
  bool m_bVisible = false;
};

using CBtlCursorSprite = CHelpSprite;
