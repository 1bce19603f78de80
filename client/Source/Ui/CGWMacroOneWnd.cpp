/*
 * Draws one macro as a slot with icon and name, and turns mouse input into actions: a click notice
 * to the owner, a drag to a shortcut bar, a double click that runs the macro, and a context menu.
 * The slot looks its macro up by number each time it needs it, so a saved change shows at the next
 * draw. A press starts capture and drag together; the release finishes the drag first and then
 * decides whether it was a click. Losing the capture cancels both.
 */
#include "CGWMacroOneWnd.h"

#include "CGWButtonCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWIconPainter.h"
#include "CGWImageSrcManager.h"
#include "CGWMenu.h"
#include "CGWMenuItem.h"
#include "CGWPtInRect.h"
#include "CGWRenderSet.h"
#include "CGWUIDragImageControl.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "CGameContextCl.h"
#include "CMacroDataCl.h"
#include "CMacroStateCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CUIRequestCl.h"
#include "FormatWString.h"
#include "ItemMarkIcons.h"
#include "SysMsgOutput.h"

#include <ZivA_CNFont.h>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr uint32_t kMenuChoice = 6;
constexpr uint32_t kPressColor = 0x64C8FFC8, kNameColor = 0xFFFFFFFF, kNameShadow = 0xFF404040;
constexpr uint32_t kIconSet = 1;
constexpr uint32_t kFromMacro = kWndMacro;
constexpr uint32_t kShortcutSource = 0x10000;
constexpr SIZE kDragSize{32, 32};
constexpr uint32_t kBusyMsg = 1500, kBusyColor = 65;
constexpr int kBusyChatType = 14;
constexpr RECT kIconRect{2, 2, 22, 22};
constexpr int kNameLeft = 22;
// The slot frame: corners, edges and centre from the UI image list.
constexpr uint32_t kF = CGWMacroOneWnd::kFrameFirstImage;
constexpr CGWNinePartIDs kFrame{kF, kF + 1, kF + 2, kF + 3, kF + 4, kF + 5, kF + 6, kF + 7, kF + 7, kF + 8};

CMacroDataCl* OwnMacros() {
  CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
  // The manager set keeps ownership; callers get a plain pointer, or null when there is no set.
  return pSet != nullptr ? pSet->m_pMacros.get() : nullptr;
}

CMacroStateCl* MacroState() {
  CGameContextCl* pGame = GetGameContext();
  return pGame != nullptr ? pGame->m_pMacroState : nullptr;
}

// The macro of that number, or a new one when it does not exist.
t_MacroData MacroOrDefault(uint32_t dwNumber) {
  // Returned by value, so callers can change the result without touching the stored macro.
  if (const t_MacroData* pMacro = FindMacroData(dwNumber)) return *pMacro;
  t_MacroData macro;
  CMacroDataCl::InitNewMacro(macro, dwNumber);
  return macro;
}

}  // namespace

CGWMacroOneWnd::~CGWMacroOneWnd() {
  // Ends a drag still under way, so the drag image does not outlive its slot.
  StopDrag();
}

bool CGWMacroOneWnd::Inside(int x, int y) const {
  RECT rc;
  // The visible rectangle is in screen coordinates while x and y are client ones, so it is
  // converted before the test. Parts of the slot that are clipped away count as outside.
  GetVisibleClientRect(&rc);
  ScreenToClientRect(&rc);
  return GWPtInRect(rc, POINT{x, y});
}

int CGWMacroOneWnd::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (ctx == nullptr || GetUISystem() == nullptr) return CGWBase::OnDraw(ctx, value);
  CGWViewportScope scope(ctx, VisibleClientRect());
  const RECT r = ClientRectScreen();
  CGWEditCtrl::DrawNinePart(ctx, &r, GetUISystem()->GetImageSrc(), &kFrame, false);
  // Any press state tints the slot, so it stays tinted while the held pointer is outside.
  if (m_nPress != 0) CGWRenderSet::FillRect(ctx, &r, kPressColor);
  const t_MacroData macro = MacroOrDefault(m_dwNumber);
  // The icon is 20 by 20, set in by 2: a slot at (100, 50) draws it from (102, 52) to (122, 72).
  const RECT icon{r.left + kIconRect.left, r.top + kIconRect.top, r.left + kIconRect.right, r.top + kIconRect.bottom};
  CGWIconPainter::DrawIcons(ctx, kIconSet, macro.m_dwIconIndex, MacroIconOverlay(macro.m_dwIconIndex), icon,
                            0xFFFFFFFF);
  // The name over its own shadow, centred in the slot's height.
  const int y = r.top + ((r.bottom - r.top) - GetFontHeight()) / 2;
  if (qvk::CNFont* font = GetWindowFont()) {
    font->DrawTextW(ctx->m_pd3dDevice, r.left + kNameLeft + 1, y + 1, nullptr, macro.m_Title.c_str(), -1,
                    kNameShadow);
    font->DrawTextW(ctx->m_pd3dDevice, r.left + kNameLeft, y, nullptr, macro.m_Title.c_str(), -1, kNameColor);
  }
  return GW_RESULT_HANDLED;
}

int CGWMacroOneWnd::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  // A new press is taken only when no window holds the capture and no earlier press is open;
  // everything else goes to the base class.
  if ((buttons & kLeftButton) == 0 || ui == nullptr || ui->GetCapture() != nullptr || m_bTracking ||
      !IsEnabledAndVisible() || m_nPress != 0)
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  // Press states: 0 is none, 1 is held with the pointer inside, 2 is held with it outside.
  m_nPress = 1;
  m_bTracking = true;
  // With the capture, moves and the release still reach this slot after the pointer has left it.
  ui->SetCapture(this);
  BeginDragMacro();
  return GW_RESULT_HANDLED;
}

int CGWMacroOneWnd::OnMouseMove(uint32_t keys, int x, int y) {
  // Coming back inside restores 1, so a press that wandered out can still end as a click.
  if (m_nPress != 0) m_nPress = Inside(x, y) ? 1 : 2;
  if (m_pDragImage.Get() != nullptr && GetUISystem() != nullptr) {
    const POINT at = GetUISystem()->GetMousePos();
    m_pDragImage->SetPosition(&at);
  }
  return CGWBase::OnMouseMove(keys, x, y);
}

int CGWMacroOneWnd::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if ((buttons & kLeftButton) == 0 || ui == nullptr || ui->GetCapture() != this || !m_bTracking)
    return CGWBase::OnButtonUp(buttons, keys, x, y);
  // Must come before ReleaseCapture: OnCaptureLost calls StopDrag, which would end the drag
  // without a drop.
  EndDragMacro();
  m_bTracking = false;
  // Saved before the state is cleared, here and again by OnCaptureLost.
  const bool bClick = m_nPress == 1;
  m_nPress = 0;
  // Asked again because the drop above may have changed the capture.
  if (ui->GetCapture() == this) ui->ReleaseCapture();
  if (bClick && GetOwner() != nullptr) PostNotify(GetOwner(), GWBN_CLICKED, GetCtrlID(), 0, 0, this);
  return GW_RESULT_HANDLED;
}

void CGWMacroOneWnd::OnCaptureLost(CGWBase* window) {
  // StopDrag and not EndDragMacro: a lost capture cancels the drag and drops nothing. With the
  // press state cleared, no click follows either.
  StopDrag();
  m_nPress = 0;
  m_bTracking = false;
  CGWBase::OnCaptureLost(window);
}

void CGWMacroOneWnd::BeginDragMacro() {
  CGWUISystem* ui = GetUISystem();
  if (ui == nullptr || m_bDragging) return;
  const t_MacroData macro = MacroOrDefault(m_dwNumber);
  const POINT at = ui->GetMousePos();
  // Half of 32 in each direction, (-16, -16), centres the icon on the pointer.
  const POINT offset{-kDragSize.cx / 2, -kDragSize.cy / 2};
  m_pDragImage = qvk::TNref_ptr<CGWDragIconImage>(new CGWDragIconImage);
  m_pDragImage->m_strKind = "DragMacro";
  m_pDragImage->Setup(&at, &offset, kIconSet, macro.m_dwIconIndex, MacroIconOverlay(macro.m_dwIconIndex), &kDragSize,
                      0, 0xFFFFFFFF, 0);
  // The slot keeps its own reference, which OnMouseMove uses to move the image and StopDrag to end
  // it.
  ui->GetDragImageControl()->BeginDrag(qvk::TNref_ptr<CGWUIDragImage>(m_pDragImage));
  m_bDragging = true;
}

void CGWMacroOneWnd::StopDrag() {
  if (!m_bDragging) return;
  // Cleared first, so a nested call returns at once. The image is released last, since EndDrag
  // still needs it.
  m_bDragging = false;
  if (CGWUISystem* ui = GetUISystem()) ui->GetDragImageControl()->EndDrag(m_pDragImage.Get());
  m_pDragImage.Release();
}

void CGWMacroOneWnd::EndDragMacro() {
  if (!m_bDragging) return;
  StopDrag();
  if (GetUISystem() == nullptr) return;
  const POINT at = GetUISystem()->GetMousePos();
  RECT rc;
  GetVisibleClientRect(&rc);
  // A release over the slot itself is left to the click; only one outside its visible part is a
  // drop.
  if (!GWPtInRect(rc, at)) DropOnBar();
}

void CGWMacroOneWnd::DropOnBar() const {
  CGameContextCl* pGame = GetGameContext();
  if (pGame == nullptr || pGame->m_pUIManager == nullptr || pGame->m_pUIRequest == nullptr) return;
  const POINT at = GetUISystem()->GetMousePos();
  const int32_t nTarget = pGame->m_pUIManager->GetMacroDropTarget(&at, kFromMacro);
  uint32_t dwAction = 0;
  int32_t nSlot = -1;
  // A negative target ends the test before the second call, which fills dwAction and nSlot.
  // Nothing is sent when it refuses the spot.
  if (nTarget < 0 || !pGame->m_pUIManager->GetMacroDropAction(m_dwNumber, kFromMacro, nTarget, &at, &dwAction, &nSlot))
    return;
  pGame->m_pUIRequest->SendMacroToShortcut(m_dwNumber, kShortcutSource, -1, dwAction, nSlot);
}

int CGWMacroOneWnd::OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) {
  if ((buttons & kLeftButton) == 0) return CGWBase::OnButtonDblClk(buttons, keys, x, y);
  Run();
  return GW_RESULT_HANDLED;
}

void CGWMacroOneWnd::Run() const {
  const CMacroStateCl* pState = MacroState();
  // While a macro is running, the double click only puts out a system message and sends no
  // request.
  if (pState != nullptr && pState->IsRunning()) {
    PutSysMsg(kBusyChatType, kBusyColor, kBusyMsg);
    return;
  }
  CGameContextCl* pGame = GetGameContext();
  if (pGame != nullptr && pGame->m_pUIRequest != nullptr) pGame->m_pUIRequest->SendMacroRun(m_dwNumber);
}

int CGWMacroOneWnd::OnContextMenu(uint32_t, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  CGameContextCl* pGame = GetGameContext();
  if (ui == nullptr) return GW_RESULT_FAIL;
  if (pGame != nullptr && pGame->m_pUIManager != nullptr) {
    const CGWBase* pEdit = pGame->m_pUIManager->GetPlayWindow(kWndMacroEdit);
    // No menu opens while the macro editor is visible; the click still counts as handled.
    if (pEdit != nullptr && pEdit->IsWindowVisible(false)) return GW_RESULT_HANDLED;
  }
  const CMacroStateCl* pState = MacroState();
  const bool bCopied = pState != nullptr && pState->GetCopy() != nullptr;
  CGWMenu menu;
  if (!menu.Create(ui)) return GW_RESULT_HANDLED;
  menu.AppendItem(0, kMenuEdit, u"編集する", 0, 0, nullptr);
  menu.AppendItem(0, kMenuCopy, u"コピー", 0, 0, nullptr);
  // Greyed until a macro has been copied.
  menu.AppendItem(bCopied ? 0 : GWMF_GREYED, kMenuPaste, u"貼り付け", 0, 0, nullptr);
  menu.AppendItem(0, kMenuDelete, u"削除", 0, 0, nullptr);
  menu.AppendItem(0, kMenuCancel, u"キャンセル", 0, 0, nullptr);
  // The slot is passed as the window to tell; the choice comes back through OnCommand with
  // kMenuChoice.
  if (CGWPopupMenu* pPopup = ui->CreateContextPopup()) ui->TrackPopupMenu(pPopup, &menu, 5, x, y, 0, this);
  return GW_RESULT_HANDLED;
}

void CGWMacroOneWnd::RunMenu(uint32_t dwCommand) {
  CGameContextCl* pGame = GetGameContext();
  CMacroStateCl* pState = MacroState();
  CMacroDataCl* pMacros = OwnMacros();
  switch (dwCommand) {
    case kMenuEdit:
      if (pGame != nullptr && pGame->m_pUIManager != nullptr) pGame->m_pUIManager->ShowMacroEditFrm(int(m_dwNumber));
      return;
    case kMenuCopy:
      // Copies the macro as it is now, so later edits do not change the copy. A macro that does
      // not exist is copied with its default values.
      if (pState != nullptr) pState->SetCopy(MacroOrDefault(m_dwNumber));
      return;
    case kMenuPaste:
      if (pState != nullptr && pState->GetCopy() != nullptr && pMacros != nullptr && m_dwNumber != 0) {
        t_MacroData macro = *pState->GetCopy();
        // The copy still has its source's number: copying macro 3 and pasting on 7 must save it as
        // 7.
        macro.m_dwNumber = m_dwNumber;
        pMacros->SaveMacro(m_dwNumber, macro);
      }
      return;
    case kMenuDelete:
      if (pMacros != nullptr) {
        t_MacroData macro;
        // Deleting overwrites the macro with a new one's defaults under the same number; the entry
        // itself is not removed.
        CMacroDataCl::InitNewMacro(macro, m_dwNumber);
        pMacros->SaveMacro(m_dwNumber, macro);
      }
      return;
    default:
      return;
  }
}

int CGWMacroOneWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == kMenuChoice) {
    // Commands that RunMenu does not know, Cancel among them, do nothing but still count as
    // handled.
    RunMenu(uint32_t(a));
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
