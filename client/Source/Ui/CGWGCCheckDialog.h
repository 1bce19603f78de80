// The growth creator's confirmation: the chosen item, the promise message
// and the price, with "はい" (sends the growth check, 396) and "いいえ". It
// holds the state of the current visit to the creator, which the creator's
// window reads and writes: the creator NPC, the service and the check.
#pragma once

#include "CGWBorder.h"
#include "CGWButtonCtrl.h"
#include "CGWGrowthItemViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include "Growth/GrowthItem.h"

#include <cstdint>
#include <string>

class CGWGCCheckDialog : public CGWLayoutFrame {
 public:
  enum : uint32_t {
    kRowId = 19992,
    kPromiseLabelId = 19876,
    kPromiseId = 19877,
    kPriceLabelId = 19878,
    kNoticeId = 19879,
    kYesId = 84979,
    kNoId = 199934,
  };
  static constexpr size_t kPromiseMax = 17;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // Shows the item's check (nothing for null): its row, the promise and
  // the price of the service times the count.
  void Open(const t_GrowthItem* pItem, int nCount, const std::u16string& promise);
  // Hides the popup and forgets the check.
  void Close();
  // The yes: sends the check (at most 17 characters of the promise) when
  // one waits, then closes; false when nothing was sent.
  bool Confirm();

  const CGWStaticText& PromiseText() const { return m_Promise; }
  const CGWStaticText& PriceText() const { return m_Price; }
  const CGWGrowthItemViewCtrl& Row() const { return m_Row; }

  // The visit: 0 when no creator is open.
  uint64_t m_qwNpcId = 0;
  int m_nMode = kGrowthClosed;
  // The check waiting for the yes.
  const t_GrowthItem* m_pItem = nullptr;
  std::u16string m_PromiseText;
  int m_nCount = 0;

 private:
  void Forget();

  CGWGrowthItemViewCtrl m_Row;
  CGWStaticText m_PromiseLabel, m_Promise, m_PriceLabel, m_Price, m_Notice;
  CGWWhiteFrame m_PromiseFrame;
  CGWBorder m_Border;
  CGWButtonCtrl m_Yes, m_No;
};
