// The drag an icon button or an icon view runs: the mouse capture and, for an
// image drag, the lifted drag image shared with the UI system's drag image control.
#pragma once

#include "CGWDragIconImage.h"

#include <Sys_TNref_ptr.h>

class CGWBase;

class CGWIconDrag {
 public:
  // A drag image named "DragIcon" at the mouse, set up as given, without a box behind it.
  static qvk::TNref_ptr<CGWDragIconImage> MakeImage(const POINT& mouse, const POINT& offset, uint32_t iconSet,
                                                    uint32_t iconId, uint32_t overlayId, const RECT& iconRect,
                                                    int count, uint32_t color);

  // Starts a drag with the image (empty: a drag without image) and takes the capture for window;
  // show hands the image to the UI system to draw.
  void Begin(CGWBase* window, const qvk::TNref_ptr<CGWDragIconImage>& image, bool show);
  // Moves the image, when there is one, to the screen point.
  void MoveTo(const POINT& screen);
  // Ends the drag: the image put away and let go, the capture released.
  void End(CGWBase* window);
  bool IsDragging() const { return m_bDragging; }
  bool HasImage() const { return !m_bDragNoImage; }
  CGWDragIconImage* GetImage() const { return m_pDragImage.Get(); }

 private:
  bool m_bDragging = false;
  bool m_bDragNoImage = false;
  qvk::TNref_ptr<CGWDragIconImage> m_pDragImage;
};
