// The growth creator a creator NPC opens (398): the player picks a service
// from the menu, an item the service takes and, for copies, a count (on the
// keypad) and a promise message; the confirmation shows the price and its
// yes sends the check request (396). The server answers with a result
// (403), a refusal (405, 407) or a state line (408) and ends the visit
// (400); the player's close asks for that end (397).
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWGCCheckDialog.h"
#include "CGWGrowthDialog.h"
#include "CGWGrowthItemViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWMoneyBoxCtrl.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include "Growth/GrowthItem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CGWNumInputFrame;

class CGWGrowthCreatorMainFrame : public CGWLayoutFrame {
 public:
  enum : uint32_t { kListId = 1001, kActionId = 5759, kCloseId = 5758, kMenuId = 0xFFFE, kCheckId = 6794 };
  static constexpr int kMaxCopies = 10;

  int OnCreate(const CGWCreateParams* params) override;
  int OnClose() override;
  int OnDestroy() override;
  int OnResize(int w, int h) override;
  int GetMinMaxSize(RECT* out) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  bool RecvOpen(const uint8_t* pMsg, size_t uSize);
  void ShowMenu();
  bool RecvCloseAsk();
  void RecvResult(const uint8_t* pMsg, size_t uSize);
  void RecvRefused();
  void RecvState(const uint8_t* pMsg, size_t uSize);

  void SetMode(int nMode);
  void UpdateItemList();
  void SelectRow(int nRow);
  void SetCopyCount(int nCount);
  void SetPromise(const std::u16string& promise);
  // The own money in the lower price row.
  void RefreshMoney();
  void Layout();
  // The keypad for the copy count (one at a time).
  void OpenKeypad();
  // 0 (the confirmation opens), or -1 busy, -3 no rows, -5 nothing chosen,
  // -6 a promise message the word check refuses.
  int OpenCheck();

  uint64_t NpcId() const { return m_Check.m_qwNpcId; }
  int Mode() const { return m_Check.m_nMode; }
  int CopyCount() const { return m_nCopyCount; }
  const std::vector<t_GrowthItem>& Items() const { return m_Items; }
  // The items of the list's rows, in row order.
  const std::vector<const t_GrowthItem*>& Rows() const { return m_Rows; }
  const CGWGrowthItemViewCtrl& List() const { return m_List; }
  CGWGCCheckDialog& Check() { return m_Check; }
  CGWGrowthDialog& Menu() { return m_Menu; }
  const CGWMoneyBoxCtrl& PriceBox() const { return m_aPrice[0].m_Money; }
  const CGWMoneyBoxCtrl& MoneyBox() const { return m_aPrice[1].m_Money; }
  CGWNumInputFrame* Keypad() const { return m_pKeypad; }

 private:
  // One price row: label, money box, right-aligned text.
  struct t_PriceRow {
    CGWStaticText m_Label;
    CGWMoneyBoxCtrl m_Money;
    CGWStaticText m_Text;
  };

  bool CreatePriceRows(int W);
  void ShowModeControls(int nMode);
  void ResetVisit();
  void CloseKeypad();

  CGWGrowthItemViewCtrl m_List;
  std::vector<t_GrowthItem> m_Items;
  std::vector<const t_GrowthItem*> m_Rows;
  int m_nSelected = -1;
  CGWStaticText m_Title;
  CGWWhiteFrame m_ListFrame;
  t_PriceRow m_aPrice[2];
  CGWButtonCtrl m_Action;
  CGWButtonCtrl m_Close;
  CGWStaticText m_PromiseLabel;
  CGWEditCtrl m_PromiseEdit;
  CGWWhiteFrame m_PromiseFrame;
  CGWButtonCtrl m_KeypadButton;
  CGWStaticText m_CountLabel, m_CountText;
  CGWWhiteFrame m_CountFrame;
  CGWGrowthDialog m_Menu;
  CGWGCCheckDialog m_Check;
  CGWNumInputFrame* m_pKeypad = nullptr;
  int m_nCopyCount = 1;
};
