// A view of the party frame: it tells the frame the client size it wants.
#pragma once

#include "CGWBase.h"

class CGWPartyBaseWnd : public CGWBase {
 public:
  // {0, 0, width, height}.
  virtual void GetPreferredRect(RECT* out) = 0;
};
