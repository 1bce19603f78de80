// The lottery frame's scrolling list: one row per lottery in number order,
// five at a time, one of them selected.
#pragma once

#include "CGWLotItemWnd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CGWLotItemListWnd : public CGWBase {
 public:
  static constexpr uint32_t kSelectionChanged = 2050;
  static constexpr int kShownRows = 5;

  // False when the number has a row already or the row cannot be made.
  bool AddRow(uint32_t dwNumber, const std::u16string& itemName, uint32_t dwIcon);
  void RemoveRow(uint32_t dwNumber);
  void RemoveAll();
  CGWLotItemWnd* Row(uint32_t dwNumber) const;
  size_t RowCount() const { return m_Rows.size(); }
  void Select(uint32_t dwNumber);
  uint32_t GetSelected() const { return m_dwSelected; }
  void Layout();

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

 private:
  std::map<uint32_t, std::unique_ptr<CGWLotItemWnd>> m_Rows;
  uint32_t m_dwSelected = 0;
};
