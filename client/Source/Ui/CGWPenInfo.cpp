/*
 * Shows a quest offer with its time limit, text and companion, takes the player's answer, and
 * afterwards serves as the running quest's window in a detailed or a minimised form. RecvQuestInfo
 * decodes the message, fills the controls and stores two values that SendAnswer returns to the
 * server. SetState decides which controls show and, outside the offer, where they stand. The line
 * count taken from the offer's text sets the height in both full forms, so the offer has to be
 * read before the details are shown.
 */
#include "CGWPenInfo.h"

#include "CGWFonts.h"
#include "CGWModelessMsgBox.h"
#include "CGWUISystem.h"

#include "CNetRequest.h"
#include "RecordFields.h"

#include <ZivA_CNFont.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t kTextFont = 10, kLineFont = 7;
constexpr uintptr_t kRightButton = 2;
constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000;
constexpr uint32_t kChildStyle = 0x10000024, kButtonStyle = 0x4;
constexpr uint32_t kIconStyle = 0x8000004, kIconExStyle = 0x20000;
constexpr uint16_t kAnswerType = 280;
constexpr size_t kAnswerSize = 36;
constexpr size_t kOfferSize = 532;
// The fields join without gaps: 32 units of two bytes from 88 end at 152, and 178 units from there
// end at 508. The last value, at 528, ends at 532, the offer's size.
constexpr size_t kTitleAt = 88, kTitleUnits = 32, kTextAt = 152, kTextUnits = 178;
constexpr size_t kLevelAt = 508, kJobAt = 512, kLimitAt = 516, kRewardsAt = 520, kValueAAt = 524, kValueBAt = 528;
constexpr const char16_t* kCaptions[CGWPenInfo::kButtonCount] = {u"受ける", u"受けない", u"最小化", u"詳細", u"放棄"};
// Starting positions only, indexed like the captions; RecvQuestInfo and SetState move the buttons
// to suit the text.
constexpr POINT kButtonAt[CGWPenInfo::kButtonCount] = {{158, 260}, {222, 260}, {160, 260}, {120, 26}, {190, 260}};
// Indexed by the offer's job number; RecvQuestInfo shows an empty name for 8 and above.
constexpr const char16_t* kJobs[] = {u"???",    u"戦士",       u"剣士",   u"聖輝素術士",
                                     u"魔輝素術士", u"格闘家", u"輝素技士", u"盗賊技士"};

// Copies byte by byte, which suits the plain ASCII that snprintf makes here but not multi-byte
// text.
std::u16string Widen(const char* text) {
  std::u16string out;
  for (const char* p = text; *p != '\0'; ++p) out += char16_t(*p);
  return out;
}

int LineHeight() {
  int w = 0, h = 0;
  if (qvk::CNFont* font = GWFontOf(kLineFont)) font->GetTextExtentW(u"0", -1, 0, &w, &h);
  // Stays 0 without the font, and the layout then keeps just its fixed offsets.
  return h;
}

}  // namespace

CGWPenInfo::~CGWPenInfo() {
  // The box goes first, as its answer is delivered to this window's OnCommand.
  CloseGiveUpBox();
  if (IsCreated()) DestroyWindow();
}

int CGWPenInfo::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left;
  // The second and third lines are placed again once the offer's text is known.
  const int separatorY[3] = {48, 84, 234};
  for (int i = 0; i < 3; ++i)
    if (!m_Separators[i].Create(ui, nullptr, 8, separatorY[i], w - 16, 1, kChildStyle, 0, this, nullptr, 0, 0, 0))
      return GW_RESULT_FAIL;
  if (!m_Title.Create(ui, u"", 0, 0, w, 40, kChildStyle, 0, this, nullptr, 0, 0, 0) ||
      !m_Time.Create(ui, u"", 0, 0, w, 40, kChildStyle, 0, this, nullptr, 0, 0, 0) ||
      !m_Companion.Create(ui, nullptr, 2, 52, w, 40, kChildStyle, 0, this, nullptr, 0, 0, 0) ||
      !m_Description.Create(ui, nullptr, 2, 88, w, 150, kChildStyle, 0, this, nullptr, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_Title.SetFontID(kTextFont);
  m_Time.SetFontID(kTextFont);
  m_Companion.SetBkColor(0);
  m_Description.SetBkColor(0);
  m_Description.SetWordWrap(true);  // drawn byte by byte: the offer's text wraps and keeps its line breaks
  for (int i = 0; i < kButtonCount; ++i)
    if (!m_Buttons[i].Create(ui, kCaptions[i], kButtonAt[i].x, kButtonAt[i].y, 62, 24, kButtonStyle, 0, this,
                             nullptr, kFirstButtonId + uint32_t(i), 0, 0))
      return GW_RESULT_FAIL;
  if (!m_Rewards.Create(ui, u"あいこんびゅ～", 2, 88, 154, 38, kIconStyle, kIconExStyle, this, nullptr, 0, 0, 0))
    return GW_RESULT_FAIL;
  const SIZE cell{38, 38}, item{36, 36}, margin{32, 32};
  m_Rewards.SetCellSize(&cell);
  m_Rewards.SetItemSize(&item);
  m_Rewards.SetIconSize(&margin);
  m_Rewards.SetViewMode(1);
  return GW_RESULT_HANDLED;
}

std::u16string CGWPenInfo::TimeText(int nState, bool bNoLimit, uint32_t dwSeconds) {
  // Two strings, not a choice between two arrays, which the optimiser takes for a copy past the shorter.
  const std::u16string prefix = nState == kOffer ? std::u16string(u"制限時間 ") : std::u16string(u"残り ");
  if (bNoLimit) return prefix + u"--:--:--";
  char text[32];
  // 3725 seconds give 01:02:05. Hours don't wrap at a day: 360000 seconds give 100:00:00.
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", dwSeconds / 3600, dwSeconds % 3600 / 60, dwSeconds % 60);
  return prefix + Widen(text);
}

void CGWPenInfo::UpdateTimeText() {
  // Without a limit the minimised form leaves the text as it is.
  if (m_bNoLimit && m_nState == kMinimised) return;
  m_Time.SetTextAndColor(TimeText(m_nState, m_bNoLimit, m_dwSeconds).c_str(), kRed);
}

int CGWPenInfo::LineBlockHeight() const {
  return m_nLines * LineHeight();
}

bool CGWPenInfo::ReadOffer(const uint8_t* pMsg, size_t uSize, t_QuestOffer* pOut) {
  // This one size test covers the number reads below, which aren't told the size. On failure the
  // output is left untouched.
  if (pMsg == nullptr || uSize < kOfferSize || pOut == nullptr) return false;
  pOut->m_Title = recfield::TextN(pMsg, uSize, kTitleAt, kTitleUnits);
  pOut->m_Text = recfield::TextN(pMsg, uSize, kTextAt, kTextUnits);
  pOut->m_dwLevel = recfield::U32(pMsg, kLevelAt);
  pOut->m_dwJob = recfield::U32(pMsg, kJobAt);
  pOut->m_dwLimitMs = recfield::U32(pMsg, kLimitAt);
  pOut->m_dwRewardLimit = recfield::U32(pMsg, kRewardsAt);
  pOut->m_dwValueA = recfield::U32(pMsg, kValueAAt);
  pOut->m_dwValueB = recfield::U32(pMsg, kValueBAt);
  return true;
}

bool CGWPenInfo::RecvQuestInfo(const uint8_t* pMsg, size_t uSize) {
  t_QuestOffer offer;
  // Decoded before anything changes, so a short message leaves the window as it was.
  if (!ReadOffer(pMsg, uSize, &offer)) return false;
  m_bNoLimit = false;
  ShowWindow(GW_SW_NORMAL);
  // For an offer SetState only shows and hides controls; the positions and the size are set below,
  // once the text is in.
  SetState(kOffer);
  const uint32_t limit = offer.m_dwLimitMs;
  m_bNoLimit = limit > kNoLimitAbove;
  // The limit comes in milliseconds and the rest is cut off: 90500 becomes 90, shown as 00:01:30.
  // Both this and m_bNoLimit must be set before UpdateTimeText reads them.
  m_dwSeconds = limit / 1000;
  UpdateTimeText();
  m_Time.SetWindowPos(0, 24, 0, 0, GW_SWP_NOSIZE);
  m_Title.SetTextAndColor((u"『" + offer.m_Title + u"』").c_str(), kBlack);
  m_Title.SetWindowPos(0, 4, 0, 0, GW_SWP_NOSIZE);
  m_Description.Clear();
  m_Description.AddColorLine(u"依頼内容", kBlack);
  m_Description.AddColorLine(offer.m_Text.c_str(), kBlack);
  m_Companion.Clear();
  m_Companion.AddColorLine(u"同伴NPC", kBlack);
  const uint32_t job = offer.m_dwJob;
  char level[32];
  std::snprintf(level, sizeof level, "LV:%d  ", int32_t(offer.m_dwLevel));
  const std::u16string jobName = job < sizeof kJobs / sizeof kJobs[0] ? kJobs[job] : u"";
  m_Companion.AddColorLine((Widen(level) + jobName).c_str(), kBlack);
  // The count includes the heading line, and short texts still get room for four lines. SetState
  // uses the same count for the details.
  m_nLines = std::max(m_Description.GetLineCount(), 4);
  const int h = LineBlockHeight();
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left;
  m_Separators[1].SetWindowPos(8, 84, w - 16, 1, 0);
  // Ten lines of 12 make h 120: the separator stands at 220, the buttons at 226, and the window is
  // 266 high.
  m_Separators[2].SetWindowPos(8, h + 100, w - 16, 1, 0);
  m_Buttons[kAccept].SetWindowPos(158, h + 106, 0, 0, GW_SWP_NOSIZE);
  m_Buttons[kDecline].SetWindowPos(222, h + 106, 0, 0, GW_SWP_NOSIZE);
  SetSize(300, h + 146);
  m_nRewardLimit = int(offer.m_dwRewardLimit);
  m_Rewards.SetMaxItemCount(m_nRewardLimit);
  // Kept unchanged for SendAnswer, which sends them back with the answer.
  m_dwValueA = offer.m_dwValueA;
  m_dwValueB = offer.m_dwValueB;
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound6();
  return true;
}

// Title, time text and first separator are not shown or hidden here, so they stay as they are
// through all three states.
void CGWPenInfo::SetState(int nState) {
  m_nState = nState;
  const bool bOffer = nState == kOffer, bDetails = nState == kDetails;
  const bool bFull = bOffer || bDetails;
  auto show = [](CGWBase& w, bool bShow) { w.ShowWindow(bShow ? GW_SW_NORMAL : GW_SW_HIDE); };
  show(m_Description, bFull);
  show(m_Companion, bFull);
  show(m_Separators[1], bFull);
  show(m_Separators[2], bFull);
  show(m_Buttons[kAccept], bOffer);
  show(m_Buttons[kDecline], bOffer);
  show(m_Buttons[kMinimise], bDetails);
  // Giving up is offered in both forms of a running quest, but not while the offer is still open.
  show(m_Buttons[kGiveUp], !bOffer);
  show(m_Buttons[kDetail], nState == kMinimised);
  // RecvQuestInfo places and sizes the offer itself.
  if (bOffer) return;
  show(m_Rewards, true);
  m_Time.SetWindowPos(0, 24, 0, 0, GW_SWP_NOSIZE);
  if (bDetails) {
    // Same block height as in the offer, with room for the reward icons: for h 120 they stand at
    // 224, the buttons at 230, and the window is 276 high.
    const int h = LineBlockHeight();
    m_Rewards.SetWindowPos(2, h + 104, 0, 0, GW_SWP_NOSIZE);
    m_Buttons[kMinimise].SetWindowPos(158, h + 110, 0, 0, GW_SWP_NOSIZE);
    m_Buttons[kGiveUp].SetWindowPos(222, h + 110, 0, 0, GW_SWP_NOSIZE);
    SetSize(300, h + 156);
    UpdateTimeText();
  } else {
    // The text block is hidden, so the buttons and rewards move up to fixed places.
    m_Buttons[kDetail].SetWindowPos(158, 58, 0, 0, GW_SWP_NOSIZE);
    m_Buttons[kGiveUp].SetWindowPos(222, 58, 0, 0, GW_SWP_NOSIZE);
    m_Rewards.SetWindowPos(2, 52, 0, 0, GW_SWP_NOSIZE);
    SetSize(300, 108);
  }
}

void CGWPenInfo::Close(bool bReset) {
  // The sound plays only if the window was showing, so closing a hidden one is silent.
  if ((GetStyle() & GWS_VISIBLE) != 0) {
    if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound7();
  }
  ShowWindow(GW_SW_HIDE);
  if (bReset) ResetPage(true);
}

void CGWPenInfo::ResetPage(bool bClear) {
  // Sets the field alone and doesn't touch the controls; the next offer calls SetState to show the
  // right ones.
  m_nState = kOffer;
  m_bQuestShown = false;
  m_dwValueA = 0;
  m_dwValueB = 0xFFFFFFFF;
  m_dwSeconds = 0;
  m_bNoLimit = false;
  m_nRewardLimit = 4;
  m_nLines = 0;
  // Without bClear just the fields go back to their defaults, and the controls keep their
  // contents.
  if (!bClear) return;
  m_Title.ClearText();
  m_Time.ClearText();
  m_Rewards.ShowWindow(GW_SW_HIDE);
  m_Rewards.SetMaxItemCount(4);
  m_Rewards.DeleteAllItems();
  m_Description.Clear();
  m_Companion.Clear();
}

bool CGWPenInfo::SendAnswer(bool bAccept) {
  t_NetSender sender;
  const bool bSent = sender.Ready();
  if (bSent) {
    uint8_t buffer[kAnswerSize];
    CNetRequest request(buffer, kAnswerType, sizeof buffer);
    // The fields run from byte 12 to 32. The two values are those of the last offer, so they must
    // not be reset before this.
    request.U64(12, sender.m_Own.m_qwId)
        .U32(20, sender.m_Own.m_dwFloorId)
        .U32(24, m_dwValueA)
        .U32(28, m_dwValueB)
        .U8(32, bAccept ? 1 : 0);
    sender.SendPlain(request);
  }
  // Hidden even if nothing could be sent, so an offer gets one answer at most; the result tells
  // the caller whether it went out.
  m_Buttons[kAccept].ShowWindow(GW_SW_HIDE);
  m_Buttons[kDecline].ShowWindow(GW_SW_HIDE);
  return bSent;
}

int CGWPenInfo::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWN_MSGBOX_ANSWER && a == kGiveUpBox) {
    // Dropped before the answer is acted on, so no pointer to the answered box remains.
    m_pGiveUpBox = nullptr;
    if (b == 1) SendGiveUp();
    return GW_RESULT_HANDLED;
  }
  // A right click on a reward is swallowed only if OnRewardRightClick takes it; otherwise it goes
  // on to the base class.
  if (code == GWIVN_OTHERDOWN && sender == &m_Rewards && a == kRightButton &&
      OnRewardRightClick(reinterpret_cast<const POINT*>(c)))
    return GW_RESULT_HANDLED;
  if (code != GWBN_CLICKED || a < kFirstButtonId || a >= kFirstButtonId + kButtonCount)
    return CGWBase::OnCommand(code, a, b, c, sender);
  CGWUISystem* ui = GetUISystem();
  switch (static_cast<int>(a - kFirstButtonId)) {
    case kAccept:
      if (ui != nullptr) ui->PlayUISound0();
      SendAnswer(true);
      // Keeps the page, as the title, texts and values are still needed for the accepted quest.
      Close(false);
      break;
    case kDecline:
      // Has to come before Close(true), which resets the two values the answer carries.
      SendAnswer(false);
      Close(true);
      break;
    case kMinimise:
      if (ui != nullptr) ui->PlayUISound0();
      SetState(kMinimised);
      break;
    case kDetail:
      if (ui != nullptr) ui->PlayUISound0();
      SetState(kDetails);
      break;
    // The range test above leaves only the give-up button for this case.
    default:
      OnGiveUp();
      break;
  }
  return GW_RESULT_HANDLED;
}
