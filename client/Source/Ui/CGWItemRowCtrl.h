// What the rows of the shop and basket lists share: a line under the row,
// one icon at its left, and the icon's notifications passed up to the list.
#pragma once

#include "CGWBorder.h"
#include "CGWIconViewCtrl.h"

class CGWItemRowCtrl : public CGWBase {
 public:
  static constexpr int kIconSize = 38;

  // Rows are made and dropped by their list, which may drop one from inside its own notification.
  CGWItemRowCtrl() { m_bAutoDelete = 1; }

  int OnMouseWheel(uint32_t keys, int x, int y, int delta) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  CGWIconViewCtrl& IconView() { return m_IconView; }
  bool m_bSelected = false;

 protected:
  // The line and the icon view of a W x H row.
  bool CreateIconRow(int w, int h);
  // The one icon replaced.
  void ShowIcon(uint32_t iconFlag, uint32_t iconIndex, const std::u16string& name, int count);

  CGWBorder m_Border;
  CGWIconViewCtrl m_IconView;
};
