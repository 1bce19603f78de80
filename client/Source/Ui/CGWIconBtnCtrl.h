// A button showing one icon of the icon manager, with an overlay icon, a
// number and a label; pressing it can lift a drag image of the icon that
// follows the mouse until the button is released. Its window text is its tooltip.
#pragma once

#include "CGWBase.h"
#include "CGWIconBtnDrawInfo.h"
#include "CGWIconDrag.h"

// Ex-style bits of the icon button.
constexpr uint32_t GWIBS_EX_NODRAGQUERY = 0x20000;   // a left press does not ask the owner for a drag
constexpr uint32_t GWIBS_EX_ZEROCOUNT = 0x40000;     // a count of 0 is drawn
constexpr uint32_t GWIBS_EX_LABEL = 0x80000;         // the label is drawn
constexpr uint32_t GWIBS_EX_LABELBELOW = 0x100000;   // the label goes below the icon
constexpr uint32_t GWIBS_EX_CLICKDRAG = 0x200000;    // a press without image drag still captures for a click
constexpr uint32_t GWIBS_EX_HIDDENIMAGE = 0x400000;  // the lifted image is not shown
constexpr uint32_t GWIBS_EX_POSTDRAW = 0x800000;     // notification after the default drawing

// m_nFlags bits.
constexpr uint32_t GWIBF_ACCEPTED = 0x1;  // a left press the owner accepted
constexpr uint32_t GWIBF_IMAGEOUT = 0x2;  // a drag image is out
constexpr uint32_t GWIBF_HALFBRIGHT = 0x4;
constexpr uint32_t GWIBF_NODRAG = 0x8;

// Notification codes of the icon button.
constexpr uint32_t GWIBN_PRESS = 73;
constexpr uint32_t GWIBN_DRAGQUERY = 75;
constexpr uint32_t GWIBN_DROP = 76;  // b: the mouse is inside the button
constexpr uint32_t GWIBN_DRAGMOVE = 77;
constexpr uint32_t GWIBN_DBLCLK = 78;     // buttons, modifiers, POINT* client
constexpr uint32_t GWIBN_OTHERDOWN = 79;  // buttons, modifiers, POINT* client; 1 consumes
constexpr uint32_t GWIBN_OTHERUP = 80;    // buttons, modifiers, POINT* client; 1 consumes
constexpr uint32_t GWIBN_CLICK = 81;
constexpr uint32_t GWIBN_DRAWINFO = 82;  // b: CGWIconBtnDrawInfo*; 0x80000000 cancels drawing and tooltip
constexpr uint32_t GWIBN_PREDRAW = 83;   // a: ctx, b: CGWIconBtnDrawInfo*; non-zero: the owner drew
constexpr uint32_t GWIBN_POSTDRAW = 84;  // c: ctx

class CGWIconBtnCtrl : public CGWBase {
 public:
  CGWIconBtnCtrl() = default;
  ~CGWIconBtnCtrl() override;

  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 24 */ int OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 25 */ int OnMouseMove(uint32_t keys, int x, int y) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 45 */ int OnToolTip(int event, uint32_t time, CGWBase* window) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 99 */ virtual int DrawIcon(CGWDrawContext* ctx, CGWIconBtnDrawInfo* info);

  // Stores the icon values and the two owner words; the caption becomes the window text.
  void SetIconInfo(uint32_t iconSet, uint32_t iconId, uint32_t overlayId, const char16_t* caption, int count,
                   uint32_t user0, uint32_t user1);
  // Null clears the label.
  void SetLabel(const char16_t* text) { m_strLabel = text != nullptr ? text : u""; }
  bool IsDragging() const { return m_Drag.IsDragging(); }
  CGWDragIconImage* GetDragImage() const { return m_Drag.GetImage(); }

  uint32_t m_dwIconSet = 0;
  uint32_t m_dwIconId = 0;
  uint32_t m_dwOverlayId = 0;
  int m_nCount = 0;
  std::u16string m_strLabel;
  uint32_t m_dwIconColor = 0xFFFFFFFF;
  uint32_t m_dwColor2 = 0xFFFFFFFF;  // carried in the draw record only
  uint32_t m_dwLabelColor = 0xFFFFFFFF;
  uint32_t m_dwCountColor = 0xFFFFFFFF;
  uint32_t m_nFlags = 0;
  uint32_t m_dwUser[2] = {0, 0};
  SIZE m_szIcon{32, 32};
  POINT m_ptIconOffset{0, 0};
  uint32_t m_nLabelFont = 0;
  uint32_t m_nCountFont = 0;
  uint32_t m_dwCountBackColor = 0x80000000;
  bool m_bCountBack = true;
  bool m_bFrame = false;  // image 20 of the UI image list behind the icon

 protected:
  // Owner answer of a notification; 0 without an owner.
  int Notify(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c);

 private:
  // The record with the window text and the label in the two buffers; the owner's answer to 82.
  int FillDrawInfo(CGWIconBtnDrawInfo* info, char16_t (&caption)[512], char16_t (&label)[512]);
  void PressLeft();
  void StartDrag(bool withImage);
  // Ends the drag: image put away, capture released; the caller notifies.
  void StopDrag();
  void Drop();

  CGWIconDrag m_Drag;
};
