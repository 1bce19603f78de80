// The receiving side of a growth transfer: a popup owned by the transfer
// window that shows the offered item with "はい" and "いいえ"; either answer
// sends the transfer request (416) and hides the popup.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWGrowthItemViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include "CItemRecordCl.h"

#include <memory>

class CGWTransferRecv : public CGWLayoutFrame {
 public:
  enum : uint32_t { kRowId = 19992, kYesId = 84979, kNoId = 199934 };

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // A copy of the item's record without its texts; nothing for null.
  void SetItem(const CItemRecordCl* pItem);
  void Hide();
  void ShowEmpty();
  // "はい": answer 1 when an item is offered; "いいえ": answer 0. Hides after a request.
  void Answer(bool bYes);

  const CItemRecordCl* Offered() const { return m_pOffered.get(); }
  const CGWGrowthItemViewCtrl& Row() const { return m_Row; }

 private:
  void Empty();

  std::unique_ptr<CItemRecordCl> m_pOffered;
  CGWGrowthItemViewCtrl m_Row;
  CGWStaticText m_Title;
  CGWWhiteFrame m_Frame;
  CGWButtonCtrl m_Yes, m_No;
};
