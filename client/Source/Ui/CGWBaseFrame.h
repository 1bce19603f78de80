// A top-level frame: remembers its minimised position and normal rectangle,
// toggles minimised on its minimise box and is at least 16 x 16.
#pragma once

#include "CGWBase.h"

class CGWBaseFrame : public CGWBase {
 public:
  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int GetMinMaxSize(RECT* out) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnShowWindow(int cmd, int previousState) override;
  int DrawNonClient(CGWDrawContext* ctx, uint32_t word) override;
  int GetPlacement(CGWPlacement* out) override;
  int SetPlacement(const CGWPlacement* in) override;
  bool SetMinimizedPos(int x, int y) override;

 protected:
  RECT m_rcNormal{0, 0, 0, 0};  // from the last SetPlacement, reported while minimised
  POINT m_ptMinimized{0, 0};    // where the frame sits while minimised
};
