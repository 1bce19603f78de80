// One notice of the strip: a button that plays its kind's animation for
// ever and is drawn by the strip. It deletes itself with its window.
#pragma once

#include "CGWButtonCtrl.h"
#include "CSprAnim.h"

#include <memory>

class CImageBankHandle;
class CSprAnimData;
class CSprAnimMap;

class CGWInfoIconOne : public CGWButtonCtrl {
 public:
  CGWInfoIconOne() = default;
  ~CGWInfoIconOne() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDestroy() override;
  int OnUpdate() override;
  void PostNcDestroy() override;

  // The kind's animation from the cache, over the bank (one more use of it).
  void SetKind(uint32_t dwKind, CImageBankHandle* pBank, CSprAnimMap* pCache);
  uint32_t GetKind() const { return m_dwKind; }
  CSprAnim* GetAnim() const { return m_pAnim.get(); }

 private:
  void ReleaseAnim();

  std::unique_ptr<CSprAnim> m_pAnim;
  CSprAnimData* m_pData = nullptr;
  uint32_t m_dwKind = 0;
};
