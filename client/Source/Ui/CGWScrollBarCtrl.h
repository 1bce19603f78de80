// The scroll bar: two arrows, a track and a thumb holding a position within a
// range; every change of the position is told to the owner. It draws itself
// from pieces of the UI texture kept in its own image source.
#pragma once

#include "CGWBase.h"
#include "CGWRepeatTimer.h"

// Notification code of the scroll bar: a = new position, c = the part that moved it.
constexpr uint32_t GWSBN_POSCHANGED = 7;

class CGWScrollBarCtrl : public CGWBase {
 public:
  // Parts under a held button; the outside codes while the pointer is off the pressed part.
  enum Part {
    kNone = 0,
    kArrowFirst = 1,
    kArrowLast = 2,
    kTrackBefore = 3,
    kTrackAfter = 4,
    kArrowLastOut = 7,
    kArrowFirstOut = 8,
    kTrackAfterOut = 9,
    kTrackBeforeOut = 10,
    kThumb = 11,
  };

  /* 3 */ int GetControlType() override { return 7; }
  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 25 */ int OnMouseMove(uint32_t keys, int x, int y) override;
  /* 26 */ int OnMouseWheel(uint32_t keys, int x, int y, int delta) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 50 */ int OnResize(int w, int h) override;
  /* 51 */ int OnMoveTo(int x, int y) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  // The bar's pieces (ids 37-46 and 48-55) cut from the UI texture, as every bar registers them.
  static void RegisterImages(CGWImageSrcManager* src);

  void SetPos(int pos);
  void SetRange(int min, int max);
  void SetPage(int page);
  void LineBack(int n);
  void LineForward(int n);
  int GetPos() const { return m_nPos; }
  int GetMin() const { return m_nMin; }
  int GetMax() const { return m_nMax; }
  int GetPage() const { return m_nPage; }
  int GetPart() const { return m_nPart; }
  const RECT& ThumbRect() const { return m_rcThumb; }
  const RECT& ArrowFirstRect() const { return m_rcArrowFirst; }
  const RECT& ArrowLastRect() const { return m_rcArrowLast; }

 private:
  bool IsVertical() const { return (GetStyle() & GWS_VSCROLL) != 0; }
  int Range() const { return m_nMax - m_nMin; }
  // Along the bar: the track's ends and the thumb's near edge and length.
  int TrackStart() const { return IsVertical() ? m_rcArrowFirst.bottom : m_rcArrowFirst.right; }
  int TrackEnd() const { return IsVertical() ? m_rcArrowLast.top : m_rcArrowLast.left; }
  int ThumbStart() const { return IsVertical() ? m_rcThumb.top : m_rcThumb.left; }
  int ThumbEnd() const { return IsVertical() ? m_rcThumb.bottom : m_rcThumb.right; }
  void LayoutArrows();
  void LayoutThumb();
  void Recalc(bool fromThumb);
  void PosFromThumb();
  int PartAt(POINT pt) const;
  bool InPressedPart(POINT pt) const;
  // Moves by the part's step; false for the thumb.
  bool Step(int part);
  void Notify(int part);
  void DragThumb(POINT pt);
  void TrackHeldPart(POINT pt);

  int m_nPart = kNone;
  RECT m_rcArrowFirst{0, 0, 0, 0};
  RECT m_rcArrowLast{0, 0, 0, 0};
  RECT m_rcThumb{0, 0, 0, 0};
  POINT m_ptThumbStart{0, 0};
  POINT m_ptDragStart{0, 0};
  int m_nPos = 0;
  int m_nPage = 0;
  int m_nMin = 0;
  int m_nMax = 0;
  bool m_bHeld = false;
  int m_nPressedPart = kNone;
  CGWRepeatTimer m_Repeat;
};
