// The macro page: ten slots of one of ten pages of macros 1 to 100, with
// buttons to step through the pages.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWMacroOneWnd.h"
#include "CGWStaticText.h"

class CGWMacroWnd : public CGWBase {
 public:
  static constexpr int kSlots = 10, kPages = 10, kSlotHeight = 24;
  static constexpr uint32_t kFirstSlotId = 1000, kNextId = 2000, kPrevId = 2001, kLabelId = 2002;

  CGWMacroWnd() = default;
  ~CGWMacroWnd() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // Slot i shows macro 10 * page + i + 1; pages outside 0..9 are ignored.
  void SetPage(int nPage);
  int Page() const { return m_nPage; }
  CGWMacroOneWnd& Slot(int i) { return m_Slots[i]; }
  const std::u16string& Label() const { return m_Label.Text(); }

 private:
  CGWMacroOneWnd m_Slots[kSlots];
  CGWButtonCtrl m_Prev, m_Next;
  CGWStaticText m_Label;
  int m_nPage = 0;
};
