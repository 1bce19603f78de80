// The element panel under the item information window: the item's name,
// icon and its eight element levels in a grid of name and level cells.
#pragma once

#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"
#include "ItemKey.h"

class CItemRecordCl;

class CGWElmRefineInfoFrame : public CGWLayoutFrame {
 public:
  static constexpr int kCellCount = 16;

  CGWElmRefineInfoFrame() = default;
  ~CGWElmRefineInfoFrame() override = default;

  int OnCreate(const CGWCreateParams* params) override;

  // Fills the panel; its visibility stays.
  void SetItem(const CItemRecordCl& item);
  bool IsShowing(const t_ItemKey& key) const { return !IsDifferentItemKey(key, m_ItemKey); }

  const CGWStaticText& Cell(int i) const { return m_CellTexts[i]; }
  const CGWStaticText& Title() const { return m_TitleText; }

 private:
  t_ItemKey m_ItemKey;
  CGWWhiteFrame m_WhiteFrame;
  CGWWhiteFrame m_CellFrames[kCellCount];
  CGWStaticText m_TitleText;
  CGWStaticText m_CellTexts[kCellCount];
  CGWIconViewCtrl m_IconView;
};
