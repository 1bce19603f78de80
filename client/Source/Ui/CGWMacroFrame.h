// The macro window of the play screen: the macro page filling it; only its
// left and right edges resize it.
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWMacroWnd.h"

class CGWMacroFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kPageId = 1000;

  CGWMacroFrame() = default;
  ~CGWMacroFrame() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int GetMinMaxSize(RECT* out) override;
  int HitTest(POINT screen) override;

  CGWMacroWnd& Page() { return m_Page; }

 private:
  CGWMacroWnd m_Page;
};
