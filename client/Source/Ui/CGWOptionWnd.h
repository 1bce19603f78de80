// The base of the option pages: each page sets its controls from the
// settings stores, puts its settings back to their defaults, and tells its
// scroll holder how tall its content is.
#pragma once

#include "CGWBase.h"

class CGWOptionWnd : public CGWBase {
 public:
  // Defaults registered with the stores, applied; nothing before creation.
  virtual void ResetToDefault() = 0;
  // Every control from the stores; nothing before creation.
  virtual void LoadSettings() = 0;
  // true when the content has a height of its own (then it may scroll).
  virtual bool HasFixedHeight() { return false; }
  virtual int GetContentHeight() {
    RECT rc;
    GetWindowRect(&rc);
    return rc.bottom - rc.top;
  }

 protected:
  CGWOptionWnd() = default;
};

// Heights of the toolkit's controls, as the pages lay them out.
enum EOptionMetric {
  kMetricButtonHeight = 47,
  kMetricCheckHeight = 49,
  kMetricRadioHeight = 50,
  kMetricSliderHeight = 52,
  kMetricComboHeight = 56,
};
