/*
 * Runs one drag at a time for a window, with or without an image, and ties it to the mouse
 * capture. Begin stores the image and takes the capture, MoveTo shifts the image, and End gives
 * both up.
 */
#include "CGWIconDrag.h"

#include "CGWBase.h"
#include "CGWUISystem.h"

qvk::TNref_ptr<CGWDragIconImage> CGWIconDrag::MakeImage(const POINT& mouse, const POINT& offset,
                                                        uint32_t iconSet, uint32_t iconId, uint32_t overlayId,
                                                        const RECT& iconRect, int count, uint32_t color) {
  qvk::TNref_ptr<CGWDragIconImage> image(new CGWDragIconImage);
  image->m_strKind = "DragIcon";
  const SIZE size{iconRect.right - iconRect.left, iconRect.bottom - iconRect.top};
  image->Setup(&mouse, &offset, iconSet, iconId, overlayId, &size, count, color, 0);
  return image;
}

void CGWIconDrag::Begin(CGWBase* window, const qvk::TNref_ptr<CGWDragIconImage>& image, bool show) {
  CGWUISystem* ui = window->GetUISystem();
  if (m_bDragging || ui == nullptr) return;
  m_bDragNoImage = image.Get() == nullptr;
  m_pDragImage = image;
  // An image that is not to be shown is still stored, so MoveTo keeps positioning it.
  if (image.Get() != nullptr && show)
    ui->GetDragImageControl()->BeginDrag(qvk::TNref_ptr<CGWUIDragImage>(image));
  m_bDragging = true;
  ui->SetCapture(window);
}

void CGWIconDrag::MoveTo(const POINT& screen) {
  if (m_pDragImage.Get() != nullptr) m_pDragImage->SetPosition(&screen);
}

void CGWIconDrag::End(CGWBase* window) {
  // Cleared before the capture is released, so a capture-lost call caused by the release finds no
  // drag to stop.
  m_bDragging = false;
  CGWUISystem* ui = window->GetUISystem();
  if (ui == nullptr) return;
  ui->GetDragImageControl()->EndDrag(m_pDragImage.Get());
  m_pDragImage.Release();
  // Another window may hold the capture by now, and it must keep it.
  if (ui->GetCapture() == window) ui->ReleaseCapture();
}
