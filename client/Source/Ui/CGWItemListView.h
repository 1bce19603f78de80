// What the shop list and the basket list share: records owned by the view,
// row windows bound to the records in every draw from the scroll position,
// and the rows' notifications passed to the owner with list indexes.
#pragma once

#include "CGWBase.h"
#include "CGWButtonCtrl.h"
#include "CGWIconViewCtrl.h"
#include "CGWUISystem.h"

#include <memory>
#include <vector>

template <typename Record, typename Row, int RowHeight = 41>
class CGWItemListView : public CGWBase {
 public:
  static constexpr int kRowHeight = RowHeight;

  ~CGWItemListView() override { DestroyRows(); }

  int OnCreate(const CGWCreateParams* params) override {
    if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
    SetBackColor(0);
    RECT rc;
    GetClientRect(&rc);
    CountRows(rc.bottom - rc.top);
    return GW_RESULT_HANDLED;
  }

  // The rows go with the view's window and delete themselves.
  int OnDestroy() override {
    m_Rows.clear();
    return CGWBase::OnDestroy();
  }

  int OnDraw(CGWDrawContext* /*ctx*/, uint32_t /*value*/) override {
    const size_t first = static_cast<size_t>(std::max(0, ScrollTop()));
    for (size_t i = 0; i < m_Rows.size(); ++i) {
      const Record* record = first + i < m_Items.size() ? m_Items[first + i].get() : nullptr;
      m_Rows[i]->SetItem(record);
      m_Rows[i]->m_bSelected = record != nullptr && record->m_bSelected != 0;
    }
    return GW_RESULT_HANDLED;
  }

  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override {
    switch (code) {
      case GWIVN_PRESS:
      case GWIVN_DROP:
        return PostNotify(GetOwner(), code, (sender != nullptr ? sender->GetCtrlID() : 0) + ScrollTop(), b, c,
                          this);
      case GWIVN_DBLCLK:
      case GWIVN_OTHERDOWN: {
        const POINT* in = reinterpret_cast<const POINT*>(c);
        if (in == nullptr || sender == nullptr) break;
        POINT pt = *in;
        sender->ClientToScreen(&pt);
        ScreenToClient(&pt);
        return PostNotify(GetOwner(), code, a, b, reinterpret_cast<uintptr_t>(&pt), this);
      }
      case GWIVN_DRAGQUERY:
        return 0;
      case GWBN_CLICKED:
        if (m_bPassButtons) return PostNotify(GetOwner(), code, a, b, c, this);
        break;
      default:
        break;
    }
    return CGWBase::OnCommand(code, a, b, c, sender);
  }

  // The list index under a client point; -1 outside the rows or the records.
  int ItemFromPoint(const POINT* pt) const {
    RECT rc;
    GetClientRect(&rc);
    if (pt == nullptr || pt->x < 0 || pt->x > rc.right - rc.left || pt->y < 0) return -1;
    const int row = pt->y / kRowHeight;
    if (row >= m_nVisibleRows) return -1;
    const int index = row + std::max(0, ScrollTop());
    return index < static_cast<int>(m_Items.size()) ? index : -1;
  }

  int GetItemCount() const { return static_cast<int>(m_Items.size()); }
  Record* GetItem(int index) const {
    return index >= 0 && index < GetItemCount() ? m_Items[size_t(index)].get() : nullptr;
  }
  int RowCount() const { return static_cast<int>(m_Rows.size()); }
  Row* GetRow(int index) const { return index >= 0 && index < RowCount() ? m_Rows[size_t(index)] : nullptr; }
  int VisibleRows() const { return m_nVisibleRows; }
  // Rows that fit wholly.
  int FullRows() const { return m_nFullRows; }
  // The row windows go (deferred while they exist as windows).
  void DestroyRows() {
    while (!m_Rows.empty()) DestroyLastRow();
  }

 protected:
  // The rows that cover the height and those that fit wholly.
  void CountRows(int h) {
    m_nVisibleRows = (h + kRowHeight - 1) / kRowHeight;
    m_nFullRows = h / kRowHeight;
  }
  int ScrollTop() const { return HasScrollBar(1) ? GetScrollPos(1) : 0; }
  uint32_t RowStyle() const { return (GetStyle() & 0x8000000) != 0 ? 0x8000024 : 0x24; }
  bool AddRow(int width) {
    auto row = std::make_unique<Row>();
    const int n = RowCount();
    if (!row->Create(GetUISystem(), nullptr, 0, n * kRowHeight, width, kRowHeight, RowStyle(), 0, this, this,
                     uint32_t(n), 0, 0))
      return false;
    m_Rows.push_back(row.release());
    return true;
  }
  void DestroyLastRow() {
    Row* row = m_Rows.back();
    m_Rows.pop_back();
    CGWUISystem* ui = GetUISystem();
    if (row->IsCreated() && ui != nullptr) {
      ui->DestroyWindowLater(row);
    } else {
      delete row;
    }
  }

  std::vector<std::unique_ptr<Record>> m_Items;
  std::vector<Row*> m_Rows;
  int m_nVisibleRows = 0;
  int m_nFullRows = 0;
  bool m_bPassButtons = false;
};
