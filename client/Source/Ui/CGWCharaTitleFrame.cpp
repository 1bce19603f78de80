/*
 * Lists the character's titles and lets the player wear one or delete the personal one. SetData
 * fills the list and the current-title line; a press on a row decides whether the set button is
 * enabled, and its click sends the selected title. Deleting goes in steps that each come back to
 * OnCommand: right click, menu, message box, then the clear request. Both requests first pass
 * TitlesIdle, so nothing is sent while the request object refuses new ones.
 */
#include "CGWCharaTitleFrame.h"

#include "CGWImageSrcManager.h"
#include "CGWListBoxItem.h"
#include "CGWMenu.h"
#include "CGWModelessMsgBox.h"
#include "CGWPopupMenu.h"
#include "CGWUISystem.h"

#include "CCharaTitleDataCl.h"
#include "CCharaTitleReqCl.h"
#include "CCharaTitleStateCl.h"
#include "CGameContextCl.h"
#include "FormatWString.h"
#include "MsgText.h"
#include "SysMsgOutput.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kButtonHeightMetric = 47;
constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kLabelStyle = 0x24, kLabelExStyle = 0x100;
constexpr int kLabelWidth = 128;
constexpr uint32_t kCaptionMessage = 7513, kSetMessage = 7515;
constexpr uint32_t kMenuDeleteText = 7519, kMenuCancelText = 7520;
constexpr uint32_t kBoxCaption = 7521, kBoxText = 7522, kBoxType = 531;
constexpr uint32_t kBusyMessage = 7518, kBusyColor = 33;
constexpr int kChatSystem = 14;
constexpr uint32_t kRightButton = 2;
constexpr int kSetWidth = 80, kSetRight = 88;
constexpr uint32_t kLineImage = 94;
constexpr uint32_t kMenuItemFlags = 0x400, kMenuTrackFlags = 0x10000005;
constexpr uint32_t kPersonalTip = 7517;

CCharaTitleReqCl* TitleRequests() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pTitleRequest : nullptr;
}

// True implies that TitleRequests() is not null, which SendSelected and AnswerDelete rely on when
// they call through it unchecked.
bool TitlesIdle() {
  const CCharaTitleReqCl* requests = TitleRequests();
  return requests != nullptr && requests->CanRequest();
}

}  // namespace

int CGWCharaTitleFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) != GW_RESULT_HANDLED) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  const int f = GetFontHeight();
  const std::u16string caption = GetMsgText(kCaptionMessage);
  if (!m_Texts[0].Create(ui, caption.c_str(), 4, 4, kLabelWidth, f, kLabelStyle, kLabelExStyle, this, this,
                         kCaptionId, 0, 0) ||
      !m_Texts[1].Create(ui, u"", 20, f + 8, kLabelWidth, f, kLabelStyle, kLabelExStyle, this, this, kCurrentId, 0, 0))
    return GW_RESULT_FAIL;
  for (CGWStaticText& text : m_Texts) text.SetTextColor(kTextColor);
  // With a font height of 12 the caption stands at 4, the current title at 20 and the list at 42.
  // Layout reads this value, so it is set before the call below.
  m_nListTop = 2 * f + 18;
  const std::u16string set = GetMsgText(kSetMessage);
  if (!m_Back.Create(ui, nullptr, 4, m_nListTop, 8, 8, 0x10000024, 0, this, this, 0, 0, 0) ||
      !m_List.Create(ui, u"TitleList", 4, m_nListTop, 8, 8, 0x08000024, 0x104, this, this, kListId, 0, 0) ||
      !m_Buttons[0].Create(ui, set.c_str(), 0, 0, kSetWidth, 16, 0x24, 0, this, this, kSetId, 0, 0))
    return GW_RESULT_FAIL;
  RECT c;
  GetClientRect(&c);
  Layout(c.right - c.left, c.bottom - c.top);
  // Stays off until SetData brings at least one title.
  m_Buttons[0].EnableWindow(false);
  return GW_RESULT_HANDLED;
}

void CGWCharaTitleFrame::Layout(int w, int h) {
  // The button is the last child made, so once it exists the others do too; a resize that arrives
  // earlier is ignored.
  if (!m_Buttons[0].IsCreated()) return;
  const int m = GetUISystem() != nullptr ? GetUISystem()->GetMetric(kButtonHeightMetric) : 16;
  // For w = 200, h = 300, m = 20 and a list top of 42, the list is 192 by 230 and the button sits
  // at (112, 280). The lower bounds keep a small window from giving the list a negative size.
  const int listW = std::max(w - 8, 8), listH = std::max(h - m_nListTop - m - 8, 0);
  m_Back.SetWindowPos(4, m_nListTop, listW, listH, 0);
  m_List.SetWindowPos(4, m_nListTop, listW, listH, 0);
  m_Buttons[0].SetWindowPos(w - kSetRight, h - m, kSetWidth, m, 0);
}

int CGWCharaTitleFrame::OnResize(int w, int h) {
  const int result = CGWBase::OnResize(w, h);
  RECT c;
  GetClientRect(&c);
  Layout(c.right - c.left, c.bottom - c.top);
  return result;
}

void CGWCharaTitleFrame::SetData(const CCharaTitleStateCl* titles, const std::u16string& current) {
  m_List.Fill(titles);
  m_Texts[1].SetText(current.c_str());
  EnableSetButton(m_List.TitleCount() > 0);
}

uint32_t CGWCharaTitleFrame::SelectedTitle() const {
  const CGWListBoxItem* item = m_List.GetItem(m_List.GetCurSel());
  return item != nullptr ? item->m_dwWord1 : 0;
}

void CGWCharaTitleFrame::SendSelected() {
  const uint32_t id = SelectedTitle();
  // Nothing goes out for a row without a title or for the title already worn; the sound plays only
  // when the send succeeded.
  if (id == 0 || id == m_List.WornTitle() || !TitlesIdle()) return;
  if (TitleRequests()->SendTitleSelect(id) && GetUISystem() != nullptr) GetUISystem()->PlayUISound0();
}

void CGWCharaTitleFrame::OpenDeleteMenu(const POINT& at) {
  CGWUISystem* ui = GetUISystem();
  CGWMenu menu;
  if (ui == nullptr || !menu.Create(ui)) return;
  menu.AppendItem(kMenuItemFlags, kMenuDelete, GetMsgText(kMenuDeleteText).c_str(), 0, 0, nullptr);
  menu.AppendItem(kMenuItemFlags, kMenuCancel, GetMsgText(kMenuCancelText).c_str(), 0, 0, nullptr);
  ui->TrackPopupMenu(ui->CreateContextPopup(), &menu, kMenuTrackFlags, at.x, at.y, 0, this);
}

void CGWCharaTitleFrame::OpenDeleteBox() {
  auto* box = new (std::nothrow) CGWModelessMsgBox;
  if (box == nullptr) return;
  if (!box->Create(GetUISystem(), kDeleteBoxId, GetMsgText(kBoxCaption).c_str(), GetMsgText(kBoxText).c_str(),
                   kBoxType, this, this, 0)) {
    // A box that could not be created is freed here; after success no pointer is kept, and the
    // answer arrives through OnCommand under kDeleteBoxId.
    delete box;
    return;
  }
  if (GetUISystem() != nullptr) GetUISystem()->PlayUISound5();
}

void CGWCharaTitleFrame::AnswerDelete() {
  // Checked only now, as the box is modeless and the request state can change while it is open; if
  // busy, the player gets a message and has to start again.
  if (TitlesIdle()) {
    TitleRequests()->SendTitleClear();
    return;
  }
  PutSysMsg(kChatSystem, kBusyColor, kBusyMessage);
  if (GetUISystem() != nullptr) GetUISystem()->PlayUISound5();
}

// Three sources in order: the two personal texts, the title's definition with its second text on a
// new line, and last the row's own text without leading spaces, so "  Hero" gives "Hero". An empty
// result means no tip.
std::u16string CGWCharaTitleFrame::TitleTip(const CGWListBoxDrawInfo& record) const {
  if (record.m_dwWord1 == CCharaTitleStateCl::kPersonalTitle) {
    if (m_List.PersonalText(0).empty()) return u"";
    return FormatWString(GetMsgText(kPersonalTip).c_str(), m_List.PersonalText(0).c_str(),
                         m_List.PersonalText(1).c_str());
  }
  const CGameContextCl* context = GetGameContext();
  const CCharaTitleDataCl* defs = context != nullptr ? context->m_pCharaTitles : nullptr;
  if (const t_CharaTitle* def = defs != nullptr ? defs->Find(record.m_dwWord1) : nullptr)
    return def->m_Text2.empty() ? def->m_Text1 : def->m_Text1 + u"\n" + def->m_Text2;
  const std::u16string line = record.m_szText;
  const size_t first = line.find_first_not_of(u' ');
  return first == std::u16string::npos ? u"" : line.substr(first);
}

// Serves two kinds of calls told apart by the tooltip flag, and edits the list's record in place.
// A row with title id 0 refuses a tip and loses its hot flag when drawn.
int CGWCharaTitleFrame::OfferRow(CGWListBoxDrawInfo& record) const {
  const bool tip = (record.m_dwFlags & GWLB_ITEM_TOOLTIP) != 0;
  if (record.m_dwWord1 == 0) {
    if (tip) return GW_RESULT_FAIL;
    record.m_dwFlags &= ~GWLB_ITEM_HOT;
    return 0;
  }
  if (!tip) return 0;
  const std::u16string text = TitleTip(record);
  if (text.empty()) return GW_RESULT_FAIL;
  // One place is kept for the terminating zero; a longer tip is cut.
  const size_t n = std::min(text.size(), size_t(CGWListBoxDrawInfo::kTextMax - 1));
  std::copy_n(text.c_str(), n, record.m_szText);
  record.m_szText[n] = 0;
  return 0;
}

int CGWCharaTitleFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CGWUISystem* ui = GetUISystem();
  if (code == GWLBN_DRAWITEM && sender == &m_List && b != 0)
    return OfferRow(*reinterpret_cast<CGWListBoxDrawInfo*>(b));
  if (code == GWBN_CLICKED && a == kSetId) {
    SendSelected();
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kCloseId) {
    if (ui != nullptr) ui->PlayUISound3();
    PostNotify(this, 1, 0, 0, 0, nullptr);
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == 1003) return GW_RESULT_HANDLED;
  if (code == GWLBN_PRESS && sender == &m_List) {
    const CGWListBoxItem* item = m_List.GetItem(int(a));
    // Rows without a title id leave the button as it was.
    if (item != nullptr && item->m_dwWord1 != 0) EnableSetButton(item->m_dwWord1 != m_List.WornTitle());
    return CGWBase::OnCommand(code, a, b, c, sender);
  }
  if (code == GWLBN_OTHERDOWN && sender == &m_List && a == kRightButton && c != 0) {
    const POINT at = *reinterpret_cast<const POINT*>(c);
    // ItemFromPoint takes the address of a changeable point, so it gets a copy; the original is
    // still needed for the screen position.
    POINT client = at;
    const int row = m_List.ItemFromPoint(&client);
    const CGWListBoxItem* item = m_List.GetItem(row);
    if (item != nullptr && item->m_dwWord1 == CCharaTitleStateCl::kPersonalTitle) {
      POINT screen;
      m_List.ClientToScreenPt(&screen, &at);
      OpenDeleteMenu(screen);
      return GW_RESULT_HANDLED;
    }
  }
  if (code == GWPMN_CHOSEN && a == kMenuDelete) {
    OpenDeleteBox();
    return GW_RESULT_HANDLED;
  }
  if (code == GWN_MSGBOX_ANSWER && a == kDeleteBoxId) {
    // Any answer but 1 ends the matter without a request.
    if (b == 1) AnswerDelete();
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

int CGWCharaTitleFrame::DrawSkinBackground(CGWDrawContext* ctx) {
  const int result = CGWBase::DrawSkinBackground(ctx);
  if (GetUISystem() == nullptr || !m_Texts[1].IsCreated()) return result;
  RECT label;
  m_Texts[1].GetWindowRect(&label);
  // A line one pixel high under the current title, 4 pixels longer at each end; the part outside
  // the visible client area is cut off, and nothing is drawn if none is left.
  const RECT line{label.left - 4, label.bottom, label.right + 4, label.bottom + 1};
  RECT clipped;
  const RECT& visible = VisibleClientRect();
  clipped.left = std::max(line.left, visible.left);
  clipped.right = std::min(line.right, visible.right);
  clipped.top = std::max(line.top, visible.top);
  clipped.bottom = std::min(line.bottom, visible.bottom);
  if (clipped.left < clipped.right && clipped.top < clipped.bottom)
    GetUISystem()->GetImageSrc()->DrawImage(ctx, kLineImage, &line, &clipped);
  return result;
}
