/*
 * Keeps one shared drag image for drawing; EndDrag ignores an image that a later BeginDrag has
 * replaced, so the newer one stays.
 */
#include "CGWUIDragImageControl.h"

int CGWUIDragImageControl::BeginDrag(const qvk::TNref_ptr<CGWUIDragImage>& image) {
  m_pImage = image;
  return 1;
}

void CGWUIDragImageControl::EndDrag(CGWUIDragImage* image) {
  if (image == nullptr || image == m_pImage.Get()) m_pImage = qvk::TNref_ptr<CGWUIDragImage>();
}

int CGWUIDragImageControl::Draw(CGWDrawContext* ctx) {
  return m_pImage.Get() != nullptr ? m_pImage.Get()->Draw(ctx) : 0;
}
