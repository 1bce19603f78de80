// The growth item information window (id 60): one growth item's icon, name
// and growth level, its attribute table, the growth-point meter and the
// promise message, effect and hint boxes. Showing an item asks the server
// for its growth data (409); the answer (410) fills the window. Icon, name,
// effect and hint come from the item's definition, asked for while missing.
// The window is sized only vertically and scrolls its contents by rows of
// two font heights.
#pragma once

#include "CGWGrowthMeter.h"
#include "CGWHeaderListCtrl.h"
#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWMsgTextListCtrl.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include "CItemRecordCl.h"
#include "Growth/GrowthInfo.h"
#include "ItemKey.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CGWGrowthItemInfoFrame : public CGWLayoutFrame {
 public:
  static constexpr uint64_t kNoOwner = ~uint64_t{0};
  static constexpr int kRows = 6;

  // Made hidden, caption "グロウアイテム", 248 x 180, no parent.
  bool Create(CGWUISystem* pUI, int x, int y, CGWBase* pOwner, uint32_t dwId);

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int GetMinMaxSize(RECT* out) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int HitTest(POINT screen) override;

  // 0 when the window is not created, else 1. The same item asked for again
  // while shown closes the window.
  int ShowItem(const CItemRecordCl* pItem, uint32_t dwOwnerLow, uint32_t dwOwnerHigh, uint32_t dwValue);
  // Message 410, for whatever item is shown.
  void RecvInfo(const uint8_t* pMsg, size_t uSize);
  void Reset();
  // The icon, name, effect and hint from the definition; nothing until it is cached.
  void FillDefinition();
  // -1 keeps the current row.
  void UpdateScroll(int nRow);

  bool IsFilled() const { return m_bFilled; }
  const CItemRecordCl& Item() const { return *m_pItem; }
  uint64_t OwnerId() const { return m_qwOwner; }
  float Points() const { return m_fPoints; }
  int ScrollRow() const { return m_nScrollRow; }
  const CGWIconViewCtrl& Icon() const { return m_IconView; }
  const CGWStaticText& NameText() const { return m_Name; }
  const CGWStaticText& LevelText() const { return m_LevelValue; }
  const CGWHeaderListCtrl& Table() const { return m_Table; }
  const CGWMsgTextListCtrl& PromiseBox() const { return m_aBoxes[0]; }
  const CGWMsgTextListCtrl& EffectBox() const { return m_aBoxes[1]; }
  const CGWMsgTextListCtrl& HintBox() const { return m_aBoxes[2]; }
  const CGWGrowthMeter& Meter() const { return m_Meter; }

 private:
  bool CreateControls();
  void ScrollContents(int nRow);
  int RowHeight() const;

  CGWIconViewCtrl m_IconView;
  std::unique_ptr<CItemRecordCl> m_pItem = std::make_unique<CItemRecordCl>();
  t_ItemKey m_Key;
  uint32_t m_dwItemId = 0;
  bool m_bFilled = false;
  uint32_t m_dwValue = 0;
  uint64_t m_qwOwner = kNoOwner;
  CGWStaticText m_Name, m_LevelLabel, m_LevelValue;
  CGWHeaderListCtrl m_Table;
  CGWStaticText m_aLabels[3];
  CGWWhiteFrame m_aFrames[3];
  CGWMsgTextListCtrl m_aBoxes[3];
  CGWGrowthMeter m_Meter;
  uint32_t m_dwIconIndex = 0;
  float m_fPoints = 0.0f;
  int m_nScrollRow = 0;
  int m_nContentHeight = 0;
};
