// The question-and-answer box of the client: a caption, a wrapped and
// centred text, up to four buttons in one centred row and an optional
// "don't show again" check box. It does not block: once a button or the
// close box is pressed it sends one answer (notification 85: a = the box's
// control id, b = the button's result, c = the check box's state) to its
// owner, hides, is destroyed at the end of the frame and deletes itself.
// Always allocated on the heap; after a failed Create the creator deletes it.
#pragma once

#include "CGWBaseFrame.h"
#include "CGWButtonCtrl.h"
#include "CGWCheckBoxCtrl.h"

#include <cstdint>
#include <string>

// The answer notification.
constexpr uint32_t GWN_MSGBOX_ANSWER = 85;

// Type bits of Create.
constexpr uint32_t GW_MB_PRESET_MASK = 0x0F;
constexpr uint32_t GW_MB_MODAL = 0x10;
constexpr uint32_t GW_MB_KEEPOBJECT = 0x100;
constexpr uint32_t GW_MB_POPUP = 0x200;
constexpr uint32_t GW_MB_CHECKBOX = 0x400;
constexpr uint32_t GW_MB_PLAINBACK = 0x800;
constexpr uint32_t GW_MB_NOCAPTION = 0x1000;
constexpr uint32_t GW_MB_TEXTLOW = 0x2000;

class CGWModelessMsgBox : public CGWBaseFrame {
 public:
  static constexpr int kButtons = 4;
  static constexpr uint32_t kCheckBoxId = 1000;
  // The close box's answer.
  static constexpr uint32_t kCloseResult = 2;

  CGWModelessMsgBox();

  // Slot 0 to 3: its caption (empty when null) and result; 0 ends the row.
  bool SetButton(int slot, const char16_t* caption, uint32_t result);
  void SetTextColor(uint32_t argb) { m_dwTextColor = argb; }
  void SetButtonTextColors(uint32_t up, uint32_t pressed, uint32_t hovered);
  // 0 to 3 the buttons, 4 the check box; null otherwise.
  CGWBase* GetButton(int index);
  // Space on each side of the text, and between the text and the buttons;
  // 0 keeps the standard 8.
  void SetTextMargins(int horizontal, int vertical) {
    m_nMarginX = horizontal;
    m_nMarginY = vertical;
  }
  void SetButtonMargin(int margin) { m_nButtonMargin = margin; }
  void SetButtonHeight(int height) { m_nButtonHeight = height; }
  uint64_t m_qwUserTag = 0;

  // The type's preset buttons, the text (kept when null) and the check
  // box's caption; the frame at (0, 0) laid out by OnCreate, centred in the
  // parent (the desktop when null); owner null = the parent.
  bool CreateEx(CGWUISystem* ui, uint32_t ctrlId, const char16_t* caption, const char16_t* text,
                uint32_t type, const char16_t* checkCaption, CGWBase* parent, CGWBase* owner, uint32_t id);
  bool Create(CGWUISystem* ui, uint32_t ctrlId, const char16_t* caption, const char16_t* text, uint32_t type,
              CGWBase* parent, CGWBase* owner, uint32_t id) {
    return CreateEx(ui, ctrlId, caption, text, type, nullptr, parent, owner, id);
  }

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  void PostNcDestroy() override;

  const std::u16string& GetMessageText() const { return m_strText; }
  const RECT& GetTextRect() const { return m_rcText; }
  uint32_t GetType() const { return m_dwType; }

 private:
  void ApplyPreset();
  int CountButtons() const;
  bool CreateControls(int clientW, int buttonW, int buttonH, int rowW);
  // Sends the answer once, hides and queues the box; false when hidden or queued.
  bool Answer(uint32_t result);

  std::u16string m_strText;
  uint32_t m_dwType = 0;
  CGWButtonCtrl m_Buttons[kButtons];
  CGWCheckBoxCtrl m_CheckBox;
  std::u16string m_strCheckCaption;
  RECT m_rcText{0, 0, 0, 0};
  uint32_t m_dwTextColor = 0xFF50463C;
  std::u16string m_strButtonCaptions[kButtons];
  uint32_t m_dwResults[kButtons] = {0, 0, 0, 0};
  int m_nButtonMargin = 0;
  int m_nButtonHeight = 0;
  int m_nMarginX = 0;
  int m_nMarginY = 0;
  int m_nCheckW = 0;
  int m_nCheckH = 0;
};
