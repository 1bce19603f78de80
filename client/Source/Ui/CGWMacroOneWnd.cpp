#include "CGWMacroOneWnd.h"

#include "CGWButtonCtrl.h"
#include "CGWIconPainter.h"
#include "CGWMenu.h"
#include "CGWMenuItem.h"
#include "CGWPtInRect.h"
#include "CGWRenderSet.h"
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

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr uint32_t kMenuChoice = 6;
constexpr uint32_t kPressColor = 0x64C8FFC8, kNameColor = 0xFFFFFFFF;
constexpr uint32_t kIconSet = 1;
constexpr uint32_t kBusyMsg = 1500, kBusyColor = 65;
constexpr int kBusyChatType = 14;
constexpr RECT kIconRect{2, 2, 22, 22};
constexpr int kNameLeft = 22, kNameTop = 6;

CMacroDataCl* OwnMacros() {
  CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
  return pSet != nullptr ? pSet->m_pMacros.get() : nullptr;
}

CMacroStateCl* MacroState() {
  CGameContextCl* pGame = GetGameContext();
  return pGame != nullptr ? pGame->m_pMacroState : nullptr;
}

// The macro of that number, or a new one when it does not exist.
t_MacroData MacroOrDefault(uint32_t dwNumber) {
  if (const t_MacroData* pMacro = FindMacroData(dwNumber)) return *pMacro;
  t_MacroData macro;
  CMacroDataCl::InitNewMacro(macro, dwNumber);
  return macro;
}

}  // namespace

bool CGWMacroOneWnd::Inside(int x, int y) const {
  RECT rc;
  GetVisibleClientRect(&rc);
  ScreenToClientRect(&rc);
  return GWPtInRect(rc, POINT{x, y});
}

int CGWMacroOneWnd::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (ctx == nullptr || GetUISystem() == nullptr) return CGWBase::OnDraw(ctx, value);
  CGWViewportScope scope(ctx, VisibleClientRect());
  const RECT r = ClientRectScreen();
  if (m_nPress != 0) CGWRenderSet::FillRect(ctx, &r, kPressColor);
  const t_MacroData macro = MacroOrDefault(m_dwNumber);
  const RECT icon{r.left + kIconRect.left, r.top + kIconRect.top, r.left + kIconRect.right, r.top + kIconRect.bottom};
  const uint32_t dwBadge = IsMacroIcon(macro.m_dwIconIndex) ? 0 : MacroIconDefault();
  CGWIconPainter::DrawIcons(ctx, kIconSet, macro.m_dwIconIndex, dwBadge, icon, 0xFFFFFFFF);
  GetUISystem()->GetRenderSet()->DrawText(ctx, r.left + kNameLeft, r.top + kNameTop, 0, macro.m_Title.c_str(),
                                          kNameColor);
  return GW_RESULT_HANDLED;
}

int CGWMacroOneWnd::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if ((buttons & kLeftButton) == 0 || ui == nullptr || ui->GetCapture() != nullptr || m_bTracking ||
      !IsEnabledAndVisible() || m_nPress != 0)
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  m_nPress = 1;
  m_bTracking = true;
  ui->SetCapture(this);
  return GW_RESULT_HANDLED;
}

int CGWMacroOneWnd::OnMouseMove(uint32_t keys, int x, int y) {
  if (m_nPress != 0) m_nPress = Inside(x, y) ? 1 : 2;
  return CGWBase::OnMouseMove(keys, x, y);
}

int CGWMacroOneWnd::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if ((buttons & kLeftButton) == 0 || ui == nullptr || ui->GetCapture() != this || !m_bTracking)
    return CGWBase::OnButtonUp(buttons, keys, x, y);
  m_bTracking = false;
  const bool bClick = m_nPress == 1;
  m_nPress = 0;
  ui->ReleaseCapture();
  if (bClick && GetOwner() != nullptr) PostNotify(GetOwner(), GWBN_CLICKED, GetCtrlID(), 0, 0, this);
  return GW_RESULT_HANDLED;
}

void CGWMacroOneWnd::OnCaptureLost(CGWBase* window) {
  m_nPress = 0;
  m_bTracking = false;
  CGWBase::OnCaptureLost(window);
}

int CGWMacroOneWnd::OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) {
  if ((buttons & kLeftButton) == 0) return CGWBase::OnButtonDblClk(buttons, keys, x, y);
  Run();
  return GW_RESULT_HANDLED;
}

void CGWMacroOneWnd::Run() const {
  const CMacroStateCl* pState = MacroState();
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
    if (pEdit != nullptr && pEdit->IsWindowVisible(false)) return GW_RESULT_HANDLED;
  }
  const CMacroStateCl* pState = MacroState();
  const bool bCopied = pState != nullptr && pState->GetCopy() != nullptr;
  CGWMenu menu;
  if (!menu.Create(ui)) return GW_RESULT_HANDLED;
  menu.AppendItem(0, kMenuEdit, u"編集する", 0, 0, nullptr);
  menu.AppendItem(0, kMenuCopy, u"コピー", 0, 0, nullptr);
  menu.AppendItem(bCopied ? 0 : GWMF_GREYED, kMenuPaste, u"貼り付け", 0, 0, nullptr);
  menu.AppendItem(0, kMenuDelete, u"削除", 0, 0, nullptr);
  menu.AppendItem(0, kMenuCancel, u"キャンセル", 0, 0, nullptr);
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
      if (pState != nullptr) pState->SetCopy(MacroOrDefault(m_dwNumber));
      return;
    case kMenuPaste:
      if (pState != nullptr && pState->GetCopy() != nullptr && pMacros != nullptr && m_dwNumber != 0) {
        t_MacroData macro = *pState->GetCopy();
        macro.m_dwNumber = m_dwNumber;
        pMacros->SaveMacro(m_dwNumber, macro);
      }
      return;
    case kMenuDelete:
      if (pMacros != nullptr) {
        t_MacroData macro;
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
    RunMenu(uint32_t(a));
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
