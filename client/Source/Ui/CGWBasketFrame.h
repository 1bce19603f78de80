// The basket of a shop page: merchandise to buy (mode 0) or own items to
// sell (mode 1), at most four entries. It decides how many pieces may go
// in (inventory space and money when buying, the owned count when
// selling), shows the total and the own money, and sends the buy (222) or
// sell (223) request, emptying itself as it does.
#pragma once

#include "CGWBaseFrame.h"
#include "CGWBasketItemViewCtrl.h"
#include "CGWButtonCtrl.h"
#include "CGWMoneyBoxCtrl.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include "CItemListCl.h"

#include <cstdint>
#include <vector>

class CGWShopFrame;

class CGWBasketFrame : public CGWBaseFrame {
 public:
  enum : uint32_t { kExecId = 1, kCloseId = 2, kViewId = 777, kConfirmBoxId = 4649, kNumInputId = 79 };
  enum EMode { kBuy = 0, kSell = 1 };
  static constexpr int kMaxEntries = 4;

  CGWBasketFrame() = default;
  ~CGWBasketFrame() override = default;

  bool Create(CGWUISystem* ui, int x, int y, int w, int h, CGWBase* parent, CGWBase* owner, uint32_t ctrlID);
  int OnCreate(const CGWCreateParams* params) override;
  int OnDestroy() override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  bool Start(uint64_t qwShopActor, int mode);
  void Reset();
  // How many of the wanted pieces of the record may go in (0 and false when none).
  bool GetAddableCount(const CItemRecordCl* record, int32_t wanted, int32_t* allowed) const;
  // Takes the copy (its count the wanted number); false, with the copy
  // deleted, when nothing may go in.
  bool Add(std::unique_ptr<CItemRecordCl> copy);
  bool IsFull() const { return m_ItemView.GetItemCount() >= kMaxEntries; }
  int32_t CalcTotal() const;
  int32_t UnitPrice(const CItemRecordCl& record) const;
  bool SetEntryCount(int index, int32_t count);
  void CountUp(int row);
  void CountDown(int row);
  void BeginCountInput(int row);
  bool RemoveEntry(int index);
  bool Execute();
  void SendSell();
  void RequestClose();
  // Entries, view rows and total emptied.
  void Clear();

  void SetShopFrame(CGWShopFrame* shop) { m_pShopFrame = shop; }
  const CItemListCl& Entries() const { return m_BasketList; }
  int32_t Total() const { return m_nTotal; }
  int Mode() const { return m_nMode; }
  CGWBasketItemViewCtrl& View() { return m_ItemView; }
  const CGWMoneyBoxCtrl& TotalBox() const { return m_TotalBox; }
  CGWBase* NumInput() const { return m_pNumInput; }

  // The stack merge of a buy: own items and basket entries in one list of
  // the own list's limit; false when they do not fit.
  static bool SimulateMerge(CItemListCl& out, const CItemListCl& own, const CItemListCl& basket);
  static bool SimulateAdd(CItemListCl& list, const CItemRecordCl& record);
  static int32_t GetStackRoom(const CItemListCl& list, const CItemRecordCl& record);

 private:
  bool BuyCount(const CItemRecordCl& record, int32_t& wanted) const;
  bool SellCount(const CItemRecordCl& record, int32_t& wanted) const;
  int FindEntryByKey(const t_ItemKey& key) const;
  // The entry under the view's point in the item information.
  void ShowEntryInfo(const POINT* point);
  static constexpr int32_t kInfoSource = 0x800;
  int FindEntryByRecord(const CItemRecordCl* record) const;
  int FindEntryByCount(const CItemRecordCl& record, int32_t more) const;
  void AddViewRow(int index, CItemRecordCl* entry);
  void ShowTotal();
  bool IsStackable(int row) const;
  void OnNumInputOk(int32_t value);

  CGWStaticText m_TitleText;
  CGWBasketItemViewCtrl m_ItemView;
  CGWButtonCtrl m_ExecButton, m_CloseButton;
  CGWStaticText m_TotalLabel, m_MoneyLabel, m_TotalUnit, m_MoneyUnit;
  CGWMoneyBoxCtrl m_TotalBox, m_MoneyBox;
  CGWWhiteFrame m_TotalFrame, m_MoneyFrame;
  CGWShopFrame* m_pShopFrame = nullptr;
  uint64_t m_NpcId = 0;
  int m_nMode = kBuy;
  CItemListCl m_BasketList;
  int32_t m_nTotal = 0;
  CItemRecordCl* m_pInputRecord = nullptr;
  int32_t m_nInputMin = 0, m_nInputMax = 0;
  CGWBase* m_pNumInput = nullptr;
};
