/*
 * Collects choices, turns them into a centred column of buttons and passes on the value of the one
 * clicked. The choices are added first; Open then makes the buttons, and a click comes back
 * through OnCommand to Answer. Answer gives the value to the waiting script or, when none waits,
 * sends it to the server with the two reply values kept by Open.
 */
#include "CGWSelectFrame.h"

#include "CGWButtonCtrl.h"
#include "CGWFonts.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "Event/CEventExFuncCl.h"
#include "NetRequestSenders.h"

#include <ZivA_CNFont.h>

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kBackColor = 0x80000000;
constexpr uint32_t kButtonStyle = 0x24;
// The UI system's button height (24).
constexpr int kButtonHeightMetric = 47;
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// The window is destroyed before its object is deleted; the null pointer left behind marks the
// choice as having no button.
void ReleaseButton(t_SelectChoice& choice) {
  if (CGWBase::IsCreated(choice.m_pButton)) choice.m_pButton->DestroyWindow();
  delete choice.m_pButton;
  choice.m_pButton = nullptr;
}

}  // namespace

CGWSelectFrame::~CGWSelectFrame() {
  ClearChoices();
  // Another frame may have registered itself since, so the registration is taken back only while
  // it still names this one.
  if (GetEventSelectWindow() == this) SetEventSelectWindow(nullptr);
}

int CGWSelectFrame::OnCreate(const CGWCreateParams* params) {
  const int result = CGWLayoutFrame::OnCreate(params);
  if (result != GW_RESULT_HANDLED) return result;
  EnableUpdate(true);
  SetBackColor(kBackColor);
  SetEventSelectWindow(this);
  return GW_RESULT_HANDLED;
}

int CGWSelectFrame::OnUpdate() {
  return CGWLayoutFrame::OnUpdate() == GW_RESULT_FAIL ? GW_RESULT_FAIL : GW_RESULT_HANDLED;
}

void CGWSelectFrame::AddChoice(const char16_t* text, uint32_t value, bool enabled) {
  // ClearChoices also drops the waiter, so one set before the first choice of a new list would be
  // lost. OpenFor sets it once the choices are in.
  if (m_bAnswered) {
    ClearChoices();
    m_bAnswered = false;
  }
  m_Choices.push_back({text != nullptr ? text : u"", value, static_cast<uint8_t>(enabled ? 1 : 0), nullptr});
}

void CGWSelectFrame::AddChoice(const std::u16string& text, int32_t nValue) {
  AddChoice(text.c_str(), static_cast<uint32_t>(nValue), true);
}

bool CGWSelectFrame::OpenFor(CEventExFuncCl* pWaiter) {
  SetWaiter(pWaiter);
  if (!Open(0, 0xFFFFFFFF)) return false;
  CGameContextCl* game = GetGameContext();
  if (game != nullptr && game->m_pUIManager != nullptr)
    game->m_pUIManager->ShowSelectFrm(true);
  else
    ShowWindow(GW_SW_NORMAL);
  return true;
}

void CGWSelectFrame::Forget(CEventExFuncCl* pWaiter) {
  if (m_pWaiter == pWaiter) m_pWaiter = nullptr;
}

void CGWSelectFrame::ClearChoices() {
  for (t_SelectChoice& choice : m_Choices) ReleaseButton(choice);
  m_Choices.clear();
  m_pWaiter = nullptr;
}

bool CGWSelectFrame::Open(uint32_t replyA, uint32_t replyB) {
  CGWUISystem* ui = GetUISystem();
  if (ui == nullptr) return false;
  int w = kMinButtonWidth;
  int h = ui->GetMetric(kButtonHeightMetric);
  // All buttons share the size of the widest and tallest text, but not less than 256 by the metric
  // height; without a font these minimums are used.
  if (qvk::CNFont* font = GWFontOf(GetFontID())) {
    for (const t_SelectChoice& choice : m_Choices) {
      int tw = 0, th = 0;
      font->GetTextExtentW(choice.m_strText.c_str(), static_cast<int>(choice.m_strText.size()), 0, &tw, &th);
      w = std::max(w, tw);
      h = std::max(h, th);
    }
  }
  int y = 0;
  for (size_t n = 0; n < m_Choices.size(); ++n) {
    t_SelectChoice& choice = m_Choices[n];
    // Opening the same list again replaces its buttons.
    ReleaseButton(choice);
    choice.m_pButton = new (std::nothrow) CGWButtonCtrl;
    if (choice.m_pButton == nullptr ||
        !choice.m_pButton->Create(ui, choice.m_strText.c_str(), 0, y, w, h, kButtonStyle, 0, this, nullptr,
                                  kFirstChoiceId + static_cast<uint32_t>(n), 0, 0))
      return false;
    choice.m_pButton->EnableWindow(choice.m_byEnabled != 0);
    y += h + kButtonGap;
  }
  // No gap follows the last button: three choices of height 24 take 3 * 28 - 4 = 80, so the column
  // starts at y = (600 - 80) / 2 = 260. At the minimum width x is (800 - 256) / 2 = 272.
  const int t = static_cast<int>(m_Choices.size()) * (h + kButtonGap) - kButtonGap;
  RECT rc{(kScreenW - w) / 2, (kScreenH - t) / 2, 0, 0};
  rc.right = rc.left + w;
  rc.bottom = rc.top + t;
  ui->AdjustWindowRect(&rc, GetStyle(), GetExStyle(), false);
  SetWindowRect(&rc);
  m_dwReplyA = replyA;
  m_dwReplyB = replyB;
  return true;
}

int CGWSelectFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  // Button ids run from 1000 in list order, so id 1002 answers m_Choices[2]; other ids go to the
  // base class.
  if (code == GWBN_CLICKED && a >= kFirstChoiceId && a - kFirstChoiceId < m_Choices.size()) {
    Answer(m_Choices[a - kFirstChoiceId]);
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

void CGWSelectFrame::Answer(const t_SelectChoice& choice) {
  if (m_pWaiter == nullptr) {
    // Offline the answer is not sent; the frame still hides.
    NetSendSelectAnswer(m_dwReplyA, m_dwReplyB, choice.m_dwValue);
  } else {
    m_pWaiter->OnSelected(static_cast<int32_t>(choice.m_dwValue));
  }
  // The list is only marked as answered: the clicked button's command is still being handled, so
  // the button has to live on until a later AddChoice clears it.
  m_bAnswered = true;
  ShowWindow(GW_SW_HIDE);
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound0();
}
