// A plain panel whose background is a nine-piece frame of the UI image list.
#pragma once

#include "CGWBase.h"

class CGWWhiteFrame : public CGWBase {
 public:
  CGWWhiteFrame() = default;
  ~CGWWhiteFrame() override = default;

  // Nothing and 0x80000000 for a client area under 16 pixels either way.
  int DrawSkinBackground(CGWDrawContext* ctx) override;

  // 0 status-bar pieces, 1 white frame, 2 white frame with the frame fill over it, other values nothing.
  int m_nLook = 1;
};
