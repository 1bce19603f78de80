// The one window that shows tooltips: a box of text lines next to the point
// where the hover began, shown after the record's delay and ended when its
// time is up. Visible only while the UI system's tooltip is shown.
#pragma once

#include "CGWBase.h"
#include "CGWToolTipInfo.h"

class CGWToolTipCtrl : public CGWBase {
 public:
  CGWToolTipCtrl() = default;
  ~CGWToolTipCtrl() override = default;

  int GetControlType() override { return 16; }
  bool PreCreateWindow(CGWCreateParams* params) override;
  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t param) override;
  int OnUpdate() override;

  // Takes the record (zero colours and timings keep the current ones) and starts its timing now.
  void SetInfo(const CGWToolTipInfo* info);
  void Hide();
  const CGWToolTipInfo& GetInfo() const { return m_Info; }
  bool IsShown() const { return m_bVisible; }

 private:
  CGWToolTipInfo m_Info;
  bool m_bVisible = false;
};
