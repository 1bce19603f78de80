// The growth transfer window (id 62): on the giving side the list of the
// giver's copies with "渡す" and "終了"; on the receiving side only its popup
// with the offered item. The server asks (413), offers the item to the
// receiver (417) and ends the exchange (415); each side answers with the
// transfer request (416). The pending question of the own character data
// keeps the decided and cancelled flags.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWGrowthItemViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "CGWTransferRecv.h"
#include "CGWWhiteFrame.h"

#include "Growth/GrowthItem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CGWGrowthTransferFrame : public CGWLayoutFrame {
 public:
  enum : uint32_t { kListId = 1001, kGiveId = 3701, kEndId = 3702, kRecvId = 6687 };
  // Flags of the pending question.
  enum : size_t { kDecided = 0, kCancelled = 1 };
  static constexpr uint32_t kChosenColor = 0xFF000000;

  int OnCreate(const CGWCreateParams* params) override;
  int OnClose() override;
  int OnDestroy() override;
  int OnResize(int w, int h) override;
  int GetMinMaxSize(RECT* out) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  void SetTransferId(uint32_t dwId) { m_dwAskedId = dwId; }
  // 413; false for a question refused or a giver's run that does not decode.
  bool RecvAsk(const uint8_t* pMsg, size_t uSize);
  // 417: the first offered item to the popup, for the transfer the UI manager opened.
  void RecvOffer(const uint8_t* pMsg, size_t uSize);
  bool Reset();

  void Give();
  void End(bool bSound);
  void SelectRow(int nRow);

  uint32_t TransferId() const { return m_dwTransferId; }
  uint32_t AskedId() const { return m_dwAskedId; }
  bool IsGiving() const { return m_bGiving; }
  const CGWGrowthItemViewCtrl& List() const { return m_List; }
  CGWTransferRecv& Popup() { return m_Recv; }

 private:
  void FillList();

  CGWGrowthItemViewCtrl m_List;
  std::vector<t_GrowthItem> m_Items;
  CGWStaticText m_Title;
  CGWWhiteFrame m_Frame;
  CGWButtonCtrl m_Give, m_End;
  uint32_t m_dwTransferId = 0;
  uint32_t m_dwAskedId = 0;
  CGWTransferRecv m_Recv;
  bool m_bGiving = false;
};
