// The growth creator a creator NPC opens (398): the player picks a service
// from the menu, an item the service takes and, for copies, a count and a
// promise message; the check request (396) goes out after the player's yes.
// The server answers with a result (403), a refusal (405, 407) or a state
// line (408) and ends the visit (400); the player's close asks for that
// end (397).
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWGrowthDialog.h"
#include "CGWLayoutFrame.h"
#include "CGWShopItemViewCtrl.h"
#include "CGWStaticText.h"

#include "Growth/GrowthItem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CGWGrowthCreatorMainFrame : public CGWLayoutFrame {
 public:
  enum : uint32_t { kListId = 1001, kActionId = 5759, kCloseId = 5758, kMenuId = 0xFFFE };
  static constexpr size_t kPromiseMax = 17;

  // The check waiting for the player's yes.
  struct t_Check {
    const t_GrowthItem* m_pItem = nullptr;
    int m_nCount = 0;
    std::u16string m_Promise;
  };

  int OnCreate(const CGWCreateParams* params) override;
  int OnClose() override;
  int OnDestroy() override;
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
  // 0, or -1 busy, -3 no rows, -5 nothing chosen.
  int OpenCheck();
  // The yes of the confirmation: sends the check when one waits.
  bool ConfirmCheck();
  void CancelCheck() { m_Check = t_Check{}; }

  uint64_t NpcId() const { return m_qwNpcId; }
  int Mode() const { return m_nMode; }
  int CopyCount() const { return m_nCopyCount; }
  const std::vector<t_GrowthItem>& Items() const { return m_Items; }
  // The items of the list's rows, in row order.
  const std::vector<const t_GrowthItem*>& Rows() const { return m_Rows; }
  const t_Check& PendingCheck() const { return m_Check; }

 private:
  void ResetVisit();

  std::vector<t_GrowthItem> m_Items;
  std::vector<const t_GrowthItem*> m_Rows;
  int m_nSelected = -1;
  CGWShopItemViewCtrl m_List;
  CGWStaticText m_Title;
  CGWStaticText m_CountText;
  CGWEditCtrl m_PromiseEdit;
  CGWButtonCtrl m_Action;
  CGWButtonCtrl m_Close;
  CGWGrowthDialog m_Menu;
  uint64_t m_qwNpcId = 0;
  int m_nMode = kGrowthClosed;
  int m_nCopyCount = 1;
  t_Check m_Check;
};
