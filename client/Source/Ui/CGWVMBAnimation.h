// An animation of the guide balloon: a sprite animation played for ever at
// the control's centre.
#pragma once

#include "CGWBase.h"
#include "CSprAnim.h"

#include <memory>

class CImageBankHandle;
class CSprAnimData;

class CGWVMBAnimation : public CGWBase {
 public:
  CGWVMBAnimation() = default;
  ~CGWVMBAnimation() override;

  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnUpdate() override;

  // A new player of the data and bank (the control takes their uses); false,
  // and no player, when either is missing.
  bool SetPlayer(CSprAnimData* pData, CImageBankHandle* pBank);
  void ClearPlayer();
  bool HasPlayer() const { return m_pPlayer != nullptr; }

 private:
  std::unique_ptr<CSprAnim> m_pPlayer;
  CSprAnimData* m_pData = nullptr;
  CImageBankHandle* m_pBank = nullptr;
  bool m_bStarted = false;
};
