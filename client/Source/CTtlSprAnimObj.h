// A sprite animation of the title scene: its frame follows the scene clock.
#pragma once

#include "CSprAnim.h"
#include "CTtlImageObj.h"

#include <string>

class CImageBankHandle;
class CImageBankMap;
class CSprAnimData;
class CSprAnimMap;
namespace qvk {
class CNPkdFileMap;
}

class CTtlSprAnimObj : public CTtlImageObj {
 public:
  static constexpr int kClipWidth = 800;
  static constexpr int kClipHeight = 600;

  CTtlSprAnimObj(qvk::CNPkdFileMap* pPkdMap, CSprAnimMap* pAnimCache, CImageBankMap* pBankMap)
      : m_pPkdMap(pPkdMap), m_pAnimCache(pAnimCache), m_pBankMap(pBankMap) {}
  ~CTtlSprAnimObj() override;

  int GetType() const override { return kTypeSprAnim; }
  // Once: the animation data from the scene's cache and the bank (b: read
  // at once), then the instance loaded now.
  void Start(int a, int b) override;
  void Update(int time) override;
  void Draw(IDirect3DDevice9* pDevice, const float origin[3], const RECT& clip, float alpha) override;
  bool IsLoaded() override;

  void SetPackage(const std::string& strPackage) { m_strPackage = strPackage; }
  void SetAnimation(const std::string& strAnim) { m_strAnim = strAnim; }
  void SetBank(const std::string& strBank) { m_strBank = strBank; }
  const std::string& GetPackage() const { return m_strPackage; }
  const std::string& GetAnimation() const { return m_strAnim; }
  const std::string& GetBank() const { return m_strBank; }

 private:
  std::string m_strPackage;
  std::string m_strAnim;
  std::string m_strBank;
  CSprAnim m_Anim;
  CSprAnimData* m_pHeldData = nullptr;
  CImageBankHandle* m_pHeldBank = nullptr;
  bool m_bStarted = false;
  qvk::CNPkdFileMap* m_pPkdMap;
  CSprAnimMap* m_pAnimCache;
  CImageBankMap* m_pBankMap;
};
