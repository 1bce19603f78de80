// The one question-and-answer box of the client: a caption, a wrapped and
// centred text, up to four buttons in a row and an optional "do not show
// again" check box. It does not block: the answer goes to the owner as
// notification 85 (a = the box's control id, b = the button's result, c = the
// check box), then the box hides, is destroyed at the end of the frame and
// deletes itself (unless type bit 0x100 keeps it for its creator).
#pragma once

#include "CGWBaseFrame.h"
#include "CGWButtonCtrl.h"
#include "CGWCheckBoxCtrl.h"

#include <cstdint>
#include <string>

constexpr uint32_t GWMB_NOTIFY_ANSWER = 85;
// Type bits.
constexpr uint32_t GWMB_PRESET_MASK = 0x0F;
constexpr uint32_t GWMB_MODAL = 0x10;
constexpr uint32_t GWMB_KEEP_OBJECT = 0x100;
constexpr uint32_t GWMB_POPUP = 0x200;
constexpr uint32_t GWMB_CHECKBOX = 0x400;
constexpr uint32_t GWMB_PLAIN_FACE = 0x800;
constexpr uint32_t GWMB_NO_CAPTION = 0x1000;
constexpr uint32_t GWMB_LOW_TEXT = 0x2000;

class CGWModelessMsgBox : public CGWBaseFrame {
 public:
  static constexpr int kButtonCount = 4;
  static constexpr uint32_t kCheckBoxId = 1000;

  CGWModelessMsgBox() = default;
  ~CGWModelessMsgBox() override = default;

  // Slot 0-3 gets the caption (empty when null) and its result (0 ends the row).
  bool SetButton(int nSlot, const char16_t* pszCaption, uint32_t dwResult);
  void SetTextColor(uint32_t dwArgb) { m_dwTextColor = dwArgb; }
  void SetButtonTextColors(uint32_t dwUp, uint32_t dwPressed, uint32_t dwHovered);
  // 0-3 the buttons, 4 the check box, null otherwise.
  CGWBase* GetButton(int nIndex);

  bool CreateEx(CGWUISystem* pUI, uint32_t dwCtrlId, const char16_t* pszCaption, const char16_t* pszText,
                uint32_t dwType, const char16_t* pszCheckCaption, CGWBase* pParent, CGWBase* pOwner,
                uint32_t dwId);
  bool Create(CGWUISystem* pUI, uint32_t dwCtrlId, const char16_t* pszCaption, const char16_t* pszText,
              uint32_t dwType, CGWBase* pParent, CGWBase* pOwner, uint32_t dwId) {
    return CreateEx(pUI, dwCtrlId, pszCaption, pszText, dwType, nullptr, pParent, pOwner, dwId);
  }

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  void PostNcDestroy() override;

  const std::u16string& GetMessageText() const { return m_strMessage; }
  const RECT& GetTextRect() const { return m_rcText; }

  uint64_t m_qwUserTag = 0;
  int32_t m_nTextMarginX = 0;  // 0: the default
  int32_t m_nTextMarginY = 0;
  int32_t m_nButtonMargin = 0;  // 0 or less: 8
  int32_t m_nButtonHeight = 0;  // 0 or less: the UI system's standard control height

 private:
  void ApplyPreset();
  uint32_t FrameStyle() const;
  int CountButtons() const;
  // Sends the answer once, hides the box and queues its destruction.
  bool Answer(uint32_t dwResult);

  std::u16string m_strMessage;
  uint32_t m_dwType = 0;
  CGWButtonCtrl m_aButtons[kButtonCount];
  CGWCheckBoxCtrl m_CheckBox;
  std::u16string m_strCheckCaption;
  RECT m_rcText{0, 0, 0, 0};
  uint32_t m_dwTextColor = 0xFF50463C;
  std::u16string m_astrCaptions[kButtonCount];
  uint32_t m_adwResults[kButtonCount] = {};
};
