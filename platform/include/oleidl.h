// The in-place active object of an embedded control: the host gives it the
// keys it should handle as accelerators (Tab, Enter, Delete, clipboard keys).
#pragma once

#include <unknwn.h>

extern const IID IID_IOleInPlaceActiveObject;

struct IOleInPlaceActiveObject : IUnknown {
  // S_OK when the control handled the key, S_FALSE when the host should.
  STDMETHOD(TranslateAccelerator)(LPMSG lpmsg) = 0;
};
