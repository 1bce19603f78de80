// A text of the guide balloon: a marked-up text revealed a piece every
// other frame once the balloon turns its reveal on.
#pragma once

#include "CGWBase.h"
#include "Guide/CVimmickTextManager.h"

class CGWVMBFText : public CGWBase {
 public:
  CGWVMBFText() = default;
  ~CGWVMBFText() override;

  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnUpdate() override;

  CVimmickTextManager& Manager() { return m_Text; }
  void SetReveal(bool bOn) { m_bReveal = bOn; }
  bool IsRevealing() const { return m_bReveal; }

 private:
  CVimmickTextManager m_Text;
  bool m_bReveal = false;
};
