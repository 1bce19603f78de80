// Holds one option page and scrolls it up and down in rows of 16 pixels
// when the page is taller than the holder.
#pragma once

#include "CGWBase.h"

class CGWOptionWnd;

class CGWOptionScrollWnd : public CGWBase {
 public:
  static constexpr int kRowHeight = 16;

  CGWOptionScrollWnd() = default;

  void SetPage(CGWOptionWnd* page) { m_pPage = page; }
  CGWOptionWnd* GetPage() const { return m_pPage; }
  int GetScrollRow() const { return m_nScrollPos; }

  int OnResize(int w, int h) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  // Places the page for the holder's size and scroll position.
  void LayoutPage();

 private:
  CGWOptionWnd* m_pPage = nullptr;  // not owned
  int m_nScrollPos = 0;
};
