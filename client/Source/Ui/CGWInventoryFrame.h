// The player's item window: the carried items as icons on five tabbed pages
// (all items and four kind filters) and the utility strip with the money and
// the trash area. Items are used with a double click and moved by dragging;
// every change is a request, and the pages change with the server's answer.
#pragma once

#include "CGWBorder.h"
#include "CGWEquipFrame.h"
#include "CGWIconViewCtrl.h"
#include "CGWInventoryUtlWnd.h"
#include "CGWLayoutFrame.h"
#include "CGWTabCtrl.h"
#include "CGWWhiteFrame.h"
#include "ItemKey.h"

#include <win32.h>

#include <cstdint>

class CGWNumInputFrame;
class CItemDataCl;
class CItemListCl;
class CItemRecordCl;

class CGWInventoryFrame : public CGWLayoutFrame {
 public:
  static constexpr int kPageCount = 5;
  static constexpr uint32_t kItemIconSet = 1;
  // Control ids.
  static constexpr uint32_t kTabId = 100, kPageId = 101, kStripId = 105, kEquipId = 3;

  CGWInventoryFrame() = default;
  ~CGWInventoryFrame() override;

  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 50 */ int OnResize(int, int) override { return GW_RESULT_HANDLED; }
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 56 */ int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  /* 58 */ int OnShowWindow(int cmd, int previousState) override;
  /* 80 */ int DrawSkinBackground(CGWDrawContext* ctx) override;

  // ---- filled by the own-data refresh ----
  bool UpdateItem(const t_ItemKey& key, int32_t index, uint32_t icon, int32_t count, bool showCount,
                  const t_ItemKey& nextKey);
  bool RemoveItem(const t_ItemKey& key);
  void SetMaxItemCount(int32_t max);
  void DeleteAllItems();
  void SetMoney(int32_t amount) { m_Strip.SetMoney(amount); }
  // Empties the filter pages and fills them again from the own item list.
  void RebuildFilterPages();
  // The whole window again from the own item list, equipment and purse.
  void RefreshFromOwnItems();
  // The equipment slots again from the own equipment.
  void RefreshEquipment();
  bool IsActivePageDragging() const { return m_Pages[m_nCurPage].IsDragging(); }
  void CancelActivePageDrag() { m_Pages[m_nCurPage].CancelDrag(); }

  // ---- for the drop rules ----
  // Confirmation boxes: destroy and drop onto the field.
  static constexpr uint32_t kDestroyBox = 106, kDropBox = 107;
  // No count keypad or confirmation box open.
  bool IsIdle() const { return m_pKeypad == nullptr && m_pConfirmBox == nullptr; }
  int ItemFromScreenPoint(const POINT& screen) const;
  bool IsOverTrashArea(const POINT& screen) const { return m_Strip.IsOverTrashArea(screen); }
  bool IsOverEquipFrame(const POINT& screen) const;
  void ClearPageSelection();

  // Which filter pages an item of that kind word stands on (bit n: page n; page 0 always).
  static uint32_t PagesOfKind(uint32_t kind);

  int CurrentPage() const { return m_nCurPage; }
  CGWIconViewCtrl& Page(int n) { return m_Pages[n]; }
  CGWInventoryUtlWnd& Strip() { return m_Strip; }
  CGWEquipFrame& Equipment() { return m_Equip; }
  CGWNumInputFrame* CountKeypad() const { return m_pKeypad; }
  CGWBase* ConfirmBox() const { return m_pConfirmBox; }

 private:
  struct PendingDrop {
    t_ItemKey key;
    uint32_t action = 0;
    int32_t slot = 0;
    int32_t sourceIndex = -1;
  };

  bool CreatePages();
  void SelectPage(int page);
  // The all-items index of the item at `index` of the current page; the end stays the end.
  int MapToAllPage(int index) const;
  t_ItemKey KeyAt(int page, int index) const;
  const CItemRecordCl* RecordOf(const t_ItemKey& key) const;
  bool IsUsable() const;
  int OnItemMoved(int from, int to);
  int OnItemDropped(int index, bool inside);
  int OnDoubleClick(uint32_t buttons, int index);
  int OnRightPress(uint32_t buttons, const POINT* point);
  // Asks for the count of a drop (box, keypad) or executes it at once.
  int AskCount(const PendingDrop& drop, const POINT& at, const CItemRecordCl* record, int32_t count);
  void OpenConfirmBox(const PendingDrop& drop, const POINT& at, int32_t count, uint32_t boxId);
  int OnConfirmAnswer(uint32_t boxId, uint32_t result, uint32_t checked);
  void CloseConfirmBox();
  void OpenCountKeypad(const PendingDrop& drop, const POINT& at, int32_t count);
  void CloseCountKeypad();
  void ExecuteDrop(const PendingDrop& drop, int32_t count);
  static void AddEquipmentSlots(CGWEquipWnd& panel, const CItemDataCl& equipment);

  CGWTabCtrl m_Tab;
  CGWIconViewCtrl m_Pages[kPageCount];
  CGWInventoryUtlWnd m_Strip;
  CGWEquipFrame m_Equip;
  CGWWhiteFrame m_WhiteFrame;
  int m_nCurPage = 0;
  PendingDrop m_Pending;
  CGWNumInputFrame* m_pKeypad = nullptr;
  CGWBase* m_pConfirmBox = nullptr;
  POINT m_PendingPoint{0, 0};
  int32_t m_nPendingCount = 0;
  CGWBorder m_Separators[8];
};
