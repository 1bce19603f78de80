// The repair window's list of damaged items: rows of icon, name and fee in
// the icon view's cells, one of them selected by a press.
#pragma once

#include "CGWIconViewCtrl.h"
#include "CGWRepairItem.h"

#include <memory>
#include <vector>

class CItemRecordCl;

class CGWRepairItemCtrl : public CGWIconViewCtrl {
 public:
  static constexpr uint32_t kRowPressed = 117;

  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  // -1 when the index is past the rows or the view's limit is reached.
  int AddItem(int index, uint32_t kind, uint32_t icon, const char16_t* name, uint32_t count, uint32_t itemId,
              uint32_t data, int32_t fee, const CItemRecordCl* record);
  void DeleteAllItems();
  CGWRepairItem* GetItemAt(int index) const;
  int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
  int GetSelectedIndex() const;
  void SelectIndex(int index);
  // The row under a client point, -1 outside every row.
  int ItemFromPoint(POINT client) const;

 private:
  void DrawRow(CGWDrawContext* ctx, const CGWRepairItem& row, int nth, const RECT& cell, const RECT& visible);

  std::vector<std::unique_ptr<CGWRepairItem>> m_Rows;
};
