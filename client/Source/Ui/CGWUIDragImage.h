// The base of the pictures that follow the mouse while something is dragged.
#pragma once

#include "CGWDrawContext.h"

#include <win32.h>

#include <string>

class CGWUIDragImage {
 public:
  CGWUIDragImage() = default;
  virtual ~CGWUIDragImage() = default;
  virtual int Draw(CGWDrawContext*) { return 0; }

  std::string m_strKind;
};
