/*
 * Turns clicks on the character slots and buttons into title requests. Slots, buttons and the
 * option window all report to OnCommand: a slot press moves the selection, while a double click or
 * a button writes a request. SelectSlot sets m_nSelected, and the buttons act on that slot.
 * OpenTutorialOptions fills m_abyChoices, the confirmed window overwrites them, and
 * GetTutorialOptions hands them out. Slot 0 counts as selected from the start, yet make and delete
 * stay hidden until the first SelectSlot call.
 */
#include "CGWndTtlCharaSelFrame.h"

#include "CGWTitleAllFrame.h"
#include "CGWUISystem.h"
#include "CGWndTtlTutorOptWnd.h"

#include <new>

int CGWndTtlCharaSelFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlFrameBack);
  const RECT rc = ClientRectOf(*this);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (!CreateTtlButton(m_MakeButton, this, kMakeButton, 1915, w - 132, 488, 100, 24, kTtlButtonSkin) ||
      !CreateTtlButton(m_DeleteButton, this, kDeleteButton, 1916, w - 132, 512, 100, 24, kTtlButtonSkin) ||
      !CreateTtlButton(m_BackButton, this, kBackButton, 1917, w - 132, 448, 100, 24, kTtlButtonSkin) ||
      !CreateTtlButton(m_StartButton, this, kStartButton, 1918, w - 178, 400, 146, 32, "ui/btn05.bcv") ||
      !CreateTtlButton(m_WebButton, this, kWebButton, 1900, w - 160, h - 36, 128, 24, kTtlButtonSkin))
    return GW_RESULT_FAIL;
  // Make and delete wait for a selected slot.
  m_MakeButton.ShowWindow(0);
  m_DeleteButton.ShowWindow(0);
  m_StartButton.SetFontID(10);
  // Slots are 186 high at a step of 194, so they start at y 16, 210 and 404 with 8 pixels between
  // them.
  for (int i = 0; i < kSlots; ++i)
    if (!m_aSlots[i].Create(GetUISystem(), nullptr, 48, 16 + 194 * i, 484, 186, 0x100124, 0, this, nullptr,
                            kFirstSlot + static_cast<uint32_t>(i), 0, 0))
      return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

bool CGWndTtlCharaSelFrame::HasChara(int nSlot) const {
  return nSlot >= 0 && nSlot < kSlots && m_aSlots[nSlot].HasChara();
}

// An index outside 0 to 2 changes nothing. The old slot is reset before the new one is set, so
// choosing the same slot again first moves it back to x 48 and then out to 100, and it ends up
// selected.
void CGWndTtlCharaSelFrame::SelectSlot(int nSlot) {
  if (nSlot < 0 || nSlot >= kSlots) return;
  CGWndTtlCharaOneWnd& old = m_aSlots[m_nSelected];
  RECT r;
  old.SetSelected(false);
  old.GetWindowRect(&r);
  RECT client = ClientRectOf(*this);
  // GetWindowRect and the client rectangle share one origin, so the difference of their tops keeps
  // the slot's own row while only x changes.
  old.SetWindowPos(48, r.top - client.top, 0, 0, 2);
  m_nSelected = nSlot;
  CGWndTtlCharaOneWnd& now = m_aSlots[nSlot];
  now.SetSelected(true);
  now.GetWindowRect(&r);
  now.SetWindowPos(100, r.top - client.top, 0, 0, 2);
  m_MakeButton.ShowWindow(HasChara(nSlot) ? 0 : 1);
  m_DeleteButton.ShowWindow(HasChara(nSlot) ? 1 : 0);
}

// Leaves make and delete as they are; after changing the selected slot, call SelectSlot again to
// match them to it.
void CGWndTtlCharaSelFrame::SetSlotChara(int nSlot, const CCharaSelSlot* pSlot, const char16_t* pszText) {
  if (nSlot >= 0 && nSlot < kSlots) m_aSlots[nSlot].SetChara(pSlot, pszText);
}

// True means the choices are settled or the window is open. A non-zero bySkip opens nothing,
// writes no request and leaves the choices as 0, 0 and bySkip.
bool CGWndTtlCharaSelFrame::OpenTutorialOptions(uint8_t byChoice1, uint8_t byChoice2, uint8_t bySkip) {
  m_abyChoices[0] = byChoice1;
  m_abyChoices[1] = byChoice2;
  m_abyChoices[2] = bySkip;
  if (bySkip != 0) {
    m_abyChoices[0] = m_abyChoices[1] = 0;
    return true;
  }
  auto* pWnd = new (std::nothrow) CGWndTtlTutorOptWnd;
  const RECT rc = ClientRectOf(*this);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (pWnd == nullptr || !pWnd->Create(GetUISystem(), nullptr, (w - 215) / 2, (h - 133) / 2, 215, 133,
                                       0x80000028, 0, this, this, CGWndTtlTutorOptWnd::kCtrlId, 0, 0)) {
    delete pWnd;
    return false;
  }
  pWnd->SetChoices(byChoice1, byChoice2, 0);
  // A borrowed pointer: the window deletes itself after its confirm, so this one is dropped in
  // OnCommand and not deleted here.
  m_pTutorial = pWnd;
  return true;
}

// Writes through all three pointers unchecked, so none may be null. Before any OpenTutorialOptions
// call the values are 1, 1 and 0.
bool CGWndTtlCharaSelFrame::GetTutorialOptions(uint8_t* pChoice1, uint8_t* pChoice2,
                                               uint8_t* pChoice3) const {
  *pChoice1 = m_abyChoices[0];
  *pChoice2 = m_abyChoices[1];
  *pChoice3 = m_abyChoices[2];
  return true;
}

int CGWndTtlCharaSelFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  const bool bSlot = a >= kFirstSlot && a < kFirstSlot + kSlots;
  const int slot = static_cast<int>(a) - static_cast<int>(kFirstSlot);
  if (code == GWCS_NOTIFY_PRESS && bSlot) {
    GetUISystem()->PlayUISound4();
    SelectSlot(slot);
    return GW_RESULT_HANDLED;
  }
  if (code == GWCS_NOTIFY_DBLCLK && bSlot) {
    SelectSlot(slot);
    // SelectSlot has just run, so the request concerns the slot that was double-clicked. An empty
    // slot leads to make, whereas the start button ignores it.
    WriteTitleRequest(HasChara(slot) ? kTtlReqStartChara : kTtlReqMake);
    return GW_RESULT_HANDLED;
  }
  if (code == GWCS_NOTIFY_TUTORIAL) {
    if (m_pTutorial != nullptr) {
      // The choices must be copied while the window still exists. Clearing the pointer afterwards
      // makes a repeated notification write no second request.
      for (int i = 0; i < 3; ++i) m_abyChoices[i] = m_pTutorial->GetChoice(i);
      m_pTutorial = nullptr;
      WriteTitleRequest(kTtlReqConfirmStart);
    }
    return GW_RESULT_HANDLED;
  }
  if (OpenTtlWebPage(code, a, kWebPage)) return GW_RESULT_HANDLED;
  if (code == GWBN_CLICKED) {
    const bool bHas = HasChara(m_nSelected);
    switch (a) {
      case kBackButton:
        WriteTitleRequest(kTtlReqCharaBack);
        return GW_RESULT_HANDLED;
      case kMakeButton:
        if (!bHas) WriteTitleRequest(kTtlReqMake);
        return GW_RESULT_HANDLED;
      case kDeleteButton:
        if (bHas) WriteTitleRequest(kTtlReqDelete);
        return GW_RESULT_HANDLED;
      case kStartButton:
        if (bHas) WriteTitleRequest(kTtlReqStartChara);
        return GW_RESULT_HANDLED;
      default:
        break;
    }
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
