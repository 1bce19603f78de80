// Holds the drag image that is drawn above the whole UI.
#pragma once

#include "CGWUIDragImage.h"

#include <Sys_TNref_ptr.h>

class CGWUIDragImageControl {
 public:
  CGWUIDragImageControl() = default;
  virtual ~CGWUIDragImageControl() = default;

  // Shares the image; answers 1.
  int BeginDrag(const qvk::TNref_ptr<CGWUIDragImage>& image);
  // Lets go of the current image when it is `image`, or for null.
  void EndDrag(CGWUIDragImage* image);
  // The current image's Draw, or 0 when there is none.
  virtual int Draw(CGWDrawContext* ctx);
  CGWUIDragImage* GetImage() const { return m_pImage.Get(); }

 private:
  qvk::TNref_ptr<CGWUIDragImage> m_pImage;
};
