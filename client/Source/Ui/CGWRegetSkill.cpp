/*
 * Runs the re-learn window: a skill list above two buttons, filled from the own actor's m_pTechs2.
 * Button clicks and context-menu choices meet in OnCommand, which leads them to Relearn, ShowInfo
 * or the close message. Relearn and ShowInfo use the row selected at that moment and do nothing
 * without one. Fill only copies what the client already holds, while RequestList asks the server;
 * neither calls the other.
 */
#include "CGWRegetSkill.h"

#include "CGWMenu.h"
#include "CGWModelessMsgBox.h"
#include "CGWPopupMenu.h"
#include "CGWSkillInfo.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "CTechListCl.h"
#include "CUIRequestCl.h"

namespace {

constexpr int kViewHeight = 272, kButtonTop = 276, kButtonWidth = 74, kButtonHeight = 24;
constexpr uint32_t kCloseMessage = 2;
constexpr uint32_t kRightButton = 2;
constexpr int kRelearnList = 1;


}  // namespace

int CGWRegetSkill::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  RECT client;
  GetClientRect(&client);
  if (!m_View.Create(ui, u"", 0, 0, client.right - client.left, kViewHeight, 0x24, 0, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_View.SetCellSize(SIZE{160, 34});
  m_View.m_ptIconOffset = POINT{1, 1};
  m_View.m_ptTextOffset = POINT{2, 2};
  const struct {
    uint32_t id;
    int x;
    const char16_t* caption;
  } kButtons[] = {{kRelearnId, 0, u"再習得"}, {kCloseId, 86, u"閉じる"}};
  for (int i = 0; i < 2; ++i) {
    if (!m_Buttons[i].Create(ui, u"button", kButtons[i].x, kButtonTop, kButtonWidth, kButtonHeight, 0x24, 0, this,
                             this, kButtons[i].id, 0, 0))
      return GW_RESULT_FAIL;
    m_Buttons[i].SetText(kButtons[i].caption);
  }
  return GW_RESULT_HANDLED;
}

int CGWRegetSkill::OnResize(int w, int h) {
  CGWLayoutFrame::OnResize(w, h);
  RECT client;
  GetClientRect(&client);
  // The check covers a resize that comes before OnCreate has made the list. Only the width follows
  // the window; the height stays 272, clear of the buttons at 276.
  if (m_View.IsCreated()) m_View.SetWindowPos(0, 0, client.right - client.left, kViewHeight, 0);
  return GW_RESULT_HANDLED;
}

// False means id 0 only. A battle command gets no row but still returns true, so true does not
// prove that a row was added.
bool CGWRegetSkill::AddRow(uint32_t techId, int index, uint32_t iconIndex, int32_t cost) {
  if (techId == 0) return false;
  if (!IsBattleCommand(techId)) m_View.InsertItem(index, 1, iconIndex, u"tech", 0, techId, 0, cost, kRelearnList);
  return true;
}

void CGWRegetSkill::Fill() {
  // Comes before the checks, so a missing actor or list leaves the window empty and not with old
  // rows.
  ClearRows();
  const CActorCl* own = GsOwnActor();
  if (own == nullptr || own->m_pTechs2 == nullptr) return;
  for (size_t i = 0; i < own->m_pTechs2->Count(); ++i) {
    const t_TechRecord* tech = own->m_pTechs2->GetAt(i);
    AddRow(tech->m_dwId, -1, tech->m_dwIconIndex, tech->m_nDeckSlots);
  }
}

bool CGWRegetSkill::RequestList() { return SendSkillRelearnList(); }

// The choice comes back to OnCommand as code 6 with the menu id in a.
void CGWRegetSkill::TrackContextMenu(int x, int y) {
  CGWUISystem* ui = GetUISystem();
  CGWMenu menu;
  if (ui == nullptr || !menu.Create(ui)) return;
  menu.AppendItem(0, kMenuInfo, u"スキル情報", 0, 0, nullptr);
  menu.AppendItem(0, kMenuRelearn, u"再習得", 0, 0, nullptr);
  if (CGWPopupMenu* popup = ui->CreateContextPopup()) ui->TrackPopupMenu(popup, &menu, 5, x, y, 0, this);
}

// The allocation gives null on failure and does not throw. The box is deleted here only if its
// Create fails; after success no pointer to it is kept.
void CGWRegetSkill::ShowSkillFull() {
  CGWUISystem* ui = GetUISystem();
  auto* box = ui != nullptr ? new (std::nothrow) CGWModelessMsgBox : nullptr;
  if (box == nullptr) return;
  if (!box->Create(ui, kFullBoxId, u"スキル超過",
                   u"習得スキルがいっぱいです。\nスキルはこれ以上習得することができません。\n"
                   u"新規にスキルを習得するためには、習得済みス\nキルを削除する必要があります。",
                   0x211, this, this, 0))
    delete box;
}

void CGWRegetSkill::ShowInfo() {
  const CGWSkillViewItem* row = m_View.GetItem(m_View.GetSelectedIndex());
  const CGameContextCl* context = GetGameContext();
  CGWSkillInfo* info =
      context != nullptr && context->m_pUIManager != nullptr ? context->m_pUIManager->GetSkillInfoFrm() : nullptr;
  if (row != nullptr && info != nullptr) info->ShowSkill(row->m_dwId0, 0, true, kRelearnList);
}

void CGWRegetSkill::Relearn() {
  const CGWSkillViewItem* row = m_View.GetItem(m_View.GetSelectedIndex());
  if (row == nullptr) return;
  const CActorCl* own = GsOwnActor();
  // The limit applies to the known techniques in m_pTechs, not to the list shown here: with 52 the
  // request is sent, with 53 the box appears. A missing actor or list does not hold the request
  // back.
  if (own != nullptr && own->m_pTechs != nullptr && own->m_pTechs->Count() >= kMaxTechs)
    ShowSkillFull();
  else
    SendSkillRelearn(row->m_dwId0);
}

// The tests are separate and none returns early, so the base class gets every command, handled or
// not.
int CGWRegetSkill::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && a == kCloseId) SendMessage(this, kCloseMessage, 0, 0, 0);
  if ((code == GWBN_CLICKED && a == kRelearnId) || (code == 6 && a == kMenuRelearn)) Relearn();
  if (code == 6 && a == kMenuInfo) ShowInfo();
  // For this code a holds mouse-button bits, so the right button is tested with a mask and not by
  // equality.
  if (code == GWSVN_OTHERUP && sender == &m_View && (a & kRightButton) && GetUISystem() != nullptr) {
    const POINT at = GetUISystem()->GetMousePos();
    TrackContextMenu(at.x, at.y);
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

int CGWRegetSkill::OnShowWindow(int cmd, int previousState) {
  const int result = CGWLayoutFrame::OnShowWindow(cmd, previousState);
  // Deck editing ends only if the base class did not fail and the command is 0; other show
  // commands leave it running.
  if (result != int(GW_RESULT_FAIL) && cmd == 0) EndDeckEditing();
  return result;
}
