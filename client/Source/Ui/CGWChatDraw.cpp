// The chat window's drawing: the frame and the input bar from the skin, the
// mode icon and the buttons, the input-mode mark, the label's colour and the
// face chat.
#include "CGWChat.h"

#include "CGWChatRoomMainWnd.h"
#include "CGWChatWndManager.h"
#include "CGWEditCtrl.h"
#include "CGWIconBtnDrawInfo.h"
#include "CGWImageSrcManager.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "CGameInterfaceCl.h"
#include "Chat/CFaceChatManager.h"

#include <Win_CWindowsIme.h>

#include <iterator>

namespace {

// These widths match the positions in Layout: the left cap ends at 40 where the name input begins,
// the name field's 88 covers that input (72) and its menu button (16), and the right cap takes the
// 28 left free behind the message input.
constexpr int kBarH = 24, kBarLeftW = 40, kBarRightW = 28, kBarNameW = 88, kFieldTop = 3, kFieldH = 18;

}  // namespace

uint32_t CGWChat::ModeImage() const {
  // The icons follow each other as say, party, whisper, shout, circle, so shout gives 3603. The
  // commands mode has no icon of its own and shows the one for say.
  switch (m_nMode) {
    case kModeParty:
      return kImgModeSay + 1;
    case kModeWhisper:
      return kImgModeSay + 2;
    case kModeShout:
      return kImgModeSay + 3;
    case kModeCircle:
      return kImgModeSay + 4;
    default:
      return kImgModeSay;
  }
}

// Left cap, middle, the inner field (in whisper mode first the name field), right cap.
void CGWChat::DrawInputBar(CGWDrawContext* ctx) {
  CGWImageSrcManager* pImages = GetImageSrc();
  if (pImages == nullptr) return;
  const RECT& c = ClientRectScreen();
  const LONG top = c.bottom - kBarH;
  const RECT left{c.left, top, c.left + kBarLeftW, c.bottom};
  // For a client area from 0 to 340 the middle runs from 40 to 312. In whisper mode the name field
  // takes 40 to 128 and the text field 128 to 312, otherwise the text field fills it all. The
  // fields are drawn after the middle because they lie on top of it.
  const RECT middle{c.left + kBarLeftW, top, c.right - kBarRightW, c.bottom};
  const RECT right{c.right - kBarRightW, top, c.right, c.bottom};
  pImages->DrawImage(ctx, kImgBarLeft, &left, nullptr);
  pImages->DrawImage(ctx, kImgBarMiddle, &middle, nullptr);
  LONG fieldLeft = middle.left;
  if (m_nMode == kModeWhisper) {
    const RECT name{fieldLeft, top + kFieldTop, fieldLeft + kBarNameW, top + kFieldTop + kFieldH};
    pImages->DrawImage(ctx, kImgBarName, &name, nullptr);
    fieldLeft = name.right;
  }
  const RECT field{fieldLeft, top + kFieldTop, middle.right, top + kFieldTop + kFieldH};
  pImages->DrawImage(ctx, kImgBarField, &field, nullptr);
  pImages->DrawImage(ctx, kImgBarRight, &right, nullptr);
}

int CGWChat::DrawSkinBackground(CGWDrawContext* ctx) {
  CGWImageSrcManager* pImages = GetImageSrc();
  // The first frame image stands for the whole set: without it the skin did not load and the base
  // background is used.
  if (ctx == nullptr || pImages == nullptr || !pImages->HasImage(kImgFrameFirst) || IsVisibleRectEmpty())
    return CGWBase::DrawSkinBackground(ctx);
  CGWNinePartIDs frame;
  // The order must be that of the frame images in the skin table, since the loop numbers them in
  // sequence from 3614 for the top left to 3623 for the centre.
  uint32_t* const apIds[] = {&frame.m_nTopLeft,     &frame.m_nTop,         &frame.m_nTopRight,
                             &frame.m_nLeft,        &frame.m_nRight,       &frame.m_nBottomLeft,
                             &frame.m_nBottom,      &frame.m_nBottomRight, &frame.m_nBottomRightNoGrip,
                             &frame.m_nCenter};
  for (uint32_t i = 0; i < std::size(apIds); ++i) *apIds[i] = kImgFrameFirst + i;
  RECT visible, rc;
  GetVisibleRect(&visible);
  CGWViewportScope scope(ctx, visible);
  GetWindowRect(&rc);
  // The frame is laid out over the full window rectangle, while the viewport is set from the
  // visible part. The last argument asks for the grip only while GWS_MOVELOCK is not set.
  CGWEditCtrl::DrawNinePart(ctx, &rc, pImages, &frame, (GetStyle() & GWS_MOVELOCK) == 0);
  return GW_RESULT_HANDLED;
}

int CGWChat::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (ctx != nullptr) DrawInputBar(ctx);
  const qvk::CNWindowsIME* pIme = g_pGameInterface != nullptr ? g_pGameInterface->m_pWindowsIME : nullptr;
  if (pIme != nullptr)
    if (const char16_t* pszMark = CGWChatRoomMainWnd::ImeModeMark(pIme->IsOpen(), pIme->GetConversionMode()))
      m_ImeLabel.SetText(pszMark);
  const bool bActive = GetUISystem() != nullptr && GetUISystem()->GetActiveWindow() == this;
  m_Label.SetTextColor(bActive ? kLabelActiveColor : kLabelColor);
  if (ctx != nullptr && m_pManager != nullptr) {
    RECT rc;
    GetWindowRect(&rc);
    // The window number is passed along because all chat windows share one face chat.
    m_pManager->GetFaceChat().Draw(ctx, rc.left, rc.top, m_nNumber);
  }
  return CGWBase::OnDraw(ctx, value);
}

void CGWChat::DrawButton(CGWDrawContext* ctx, CGWBase* pButton) {
  CGWImageSrcManager* pImages = GetImageSrc();
  if (ctx == nullptr || pImages == nullptr) return;
  // Stays 0 for a button that is not one of the three, and nothing is drawn; pButton is followed
  // only after it matched a member.
  uint32_t dwImage = 0;
  if (pButton == &m_CloseBtn) dwImage = kImgClose;
  if (pButton == &m_NameMenuBtn) dwImage = kImgNameMenu;
  if (pButton == &m_FilterBtn) dwImage = kImgFilter;
  if (dwImage != 0) pImages->DrawImage(ctx, dwImage, &pButton->ClientRectScreen(), nullptr);
}

bool CGWChat::DrawModeButton(CGWDrawContext* ctx, const CGWIconBtnDrawInfo* pInfo) {
  CGWImageSrcManager* pImages = GetImageSrc();
  // False tells OnCommand that nothing was drawn, so the event takes its ordinary way to the base
  // class.
  if (ctx == nullptr || pInfo == nullptr || pImages == nullptr) return false;
  // The button counts as pressed while it holds the mouse capture, and the pressed image then
  // replaces the icon of the mode.
  const bool bPressed = GetUISystem() != nullptr && GetUISystem()->GetCapture() == &m_ModeBtn;
  pImages->DrawImage(ctx, bPressed ? kImgModePressed : ModeImage(), &pInfo->rect, nullptr);
  return true;
}
