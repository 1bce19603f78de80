// The push button: follows the mouse with a pressed state, tells its owner
// of clicks, wheel turns and ENTER, and repeats the click while held.
#pragma once

#include "CGWBase.h"
#include "CGWRepeatTimer.h"
#include "CGWSkinPartName.h"

// Ex-style bits of the button.
constexpr uint32_t GWBS_EX_OWNSKIN = 0x1000;     // no default skin; ENTER clicks without the focus
constexpr uint32_t GWBS_EX_AUTOREPEAT = 0x2000;  // click repeats while held inside

// Notification codes of the button.
constexpr uint32_t GWBN_CLICKED = 4;
constexpr uint32_t GWBN_WHEEL = 5;
constexpr uint32_t GWBN_OWNERDRAW = 103;  // draw context, the drawing's value, the button

class CGWButtonCtrl : public CGWBase {
 public:
  enum State { kUp = 0, kPressedIn = 1, kPressedOut = 2 };
  enum Kind { kNormal = 0, kNumInput = 1, kArrowUp = 2, kArrowDown = 3 };

  // The up, down, pressed-out and hover faces, whole and in three parts:
  // the rows every button skin holds.
  static constexpr CGWSkinPartName kFaceParts[] = {
      {"GW_IMG_ID_BTN_UP", 144},
      {"GW_IMG_ID_BTN_DOWN", 145},
      {"GW_IMG_ID_BTN_DOWNRESUME", 146},
      {"GW_IMG_ID_BTN_HOVER", 147},
      {"GW_IMG_ID_BTN_UP_3_L", 148},
      {"GW_IMG_ID_BTN_UP_3_C", 149},
      {"GW_IMG_ID_BTN_UP_3_R", 150},
      {"GW_IMG_ID_BTN_DOWN_3_L", 151},
      {"GW_IMG_ID_BTN_DOWN_3_C", 152},
      {"GW_IMG_ID_BTN_DOWN_3_R", 153},
      {"GW_IMG_ID_BTN_DOWNRESUME_3_L", 154},
      {"GW_IMG_ID_BTN_DOWNRESUME_3_C", 155},
      {"GW_IMG_ID_BTN_DOWNRESUME_3_R", 156},
      {"GW_IMG_ID_BTN_HOVER_3_L", 157},
      {"GW_IMG_ID_BTN_HOVER_3_C", 158},
      {"GW_IMG_ID_BTN_HOVER_3_R", 159}};

  CGWButtonCtrl() = default;
  ~CGWButtonCtrl() override = default;

  /* 3 */ int GetControlType() override { return 1; }
  /* 6 */ int LoadSkin(const char* bcvFile) override;
  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 25 */ int OnMouseMove(uint32_t keys, int x, int y) override;
  /* 26 */ int OnMouseWheel(uint32_t keys, int x, int y, int delta) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 34 */ int OnKeyDown(int key, uint32_t mods) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 63 */ int OnCancelMode() override;

  void SetCaption(const char16_t* text) { SetText(text); }
  // The caption colours when up, pressed and hovered.
  void SetTextColors(uint32_t up, uint32_t pressed, uint32_t hovered);
  int GetState() const { return m_nState; }
  bool IsCaptured() const { return m_bCaptured; }

  int m_nBtnKind = kNormal;  // set by the creating window right after Create
  uint32_t m_dwTextColor[3] = {0xFF404040, 0xFF404040, 0xFF404040};  // up, pressed, hovered
  uint32_t m_dwDisableTextColor = 0xFF808080;
  uint32_t m_dwFaceColor[3] = {0xFFC8C8C8, 0xFFC8FFC8, 0xFFC8C8FF};  // plain face: up, pressed, hovered

 private:
  // The face state: the press state, or 3 for an up, usable button under the pointer.
  int FaceState() const;
  // The images of the special kinds: on, off, and whether off is greyed while disabled.
  void DrawKindImage(CGWDrawContext* ctx, int faceState);
  void TrackPointer(int x, int y);
  void RepeatClicks();
  void PostClick();

  int m_nState = kUp;
  bool m_bCaptured = false;
  int m_nRepeatBtn = 0;
  CGWRepeatTimer m_Repeat;
};
