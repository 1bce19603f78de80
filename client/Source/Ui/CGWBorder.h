// A plain panel whose background is one of two border images of the UI image list.
#pragma once

#include "CGWBase.h"

class CGWBorder : public CGWBase {
 public:
  CGWBorder() = default;
  ~CGWBorder() override = default;

  // The client area one-to-one from image 94 (kind 0) or 95 (kind 1); other kinds draw nothing.
  /* 80 */ int DrawSkinBackground(CGWDrawContext* ctx) override;

  int m_nKind = 0;
};
