/*
 * Lays out a page of ten macro slots above a row of page buttons. OnCreate builds the child
 * windows and ends in SetPage, which changes the page index, the slot numbers and the label
 * together so that they agree. A click on either button comes back to OnCommand, which works out
 * the new page and hands it to SetPage.
 */
#include "CGWMacroWnd.h"

#include "CGWUISystem.h"
#include "SWPrintf32.h"

namespace {

constexpr uint32_t kSlotStyle = 0x24, kSlotExStyle = 0x100, kLabelExStyle = 0x200;
constexpr int kButtonTop = 244, kButtonMetric = 21;
constexpr int kPrevLeft = 4, kLabelLeft = 40, kNextLeft = 60, kButtonWidth = 32, kLabelWidth = 16, kLabelHeight = 12;

}  // namespace

CGWMacroWnd::~CGWMacroWnd() {
  m_Next.DestroyWindow();
  m_Label.DestroyWindow();
  m_Prev.DestroyWindow();
  for (auto& slot : m_Slots) slot.DestroyWindow();
}

int CGWMacroWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  RECT client;
  GetClientRect(&client);
  const int width = client.right - client.left;
  for (int i = 0; i < kSlots; ++i) {
    if (!m_Slots[i].Create(ui, nullptr, 0, kSlotHeight * i, width, kSlotHeight, kSlotStyle, kSlotExStyle, this, this,
                           kFirstSlotId + uint32_t(i), 0, 0))
      return GW_RESULT_FAIL;
    m_Slots[i].SetNumber(uint32_t(i + 1));
  }
  // With a height of 23, the 12-pixel label is centred at 244 + (23 - 12) / 2 = 249.
  const int h = Metric(kButtonMetric);
  if (!m_Prev.Create(ui, u"<<", kPrevLeft, kButtonTop, kButtonWidth, h, 0x24, 0, this, this, kPrevId, 0, 0) ||
      !m_Label.Create(ui, u"1", kLabelLeft, kButtonTop + (h - kLabelHeight) / 2, kLabelWidth, kLabelHeight, 0x24,
                      kLabelExStyle, this, this, kLabelId, 0, 0) ||
      !m_Next.Create(ui, u">>", kNextLeft, kButtonTop, kButtonWidth, h, 0x24, 0, this, this, kNextId, 0, 0))
    return GW_RESULT_FAIL;
  m_Prev.SetText(u"<<");
  m_Next.SetText(u">>");
  SetPage(0);
  return GW_RESULT_HANDLED;
}

// Slots that do not exist yet are skipped, so a resize before they are built does no harm; the
// buttons keep their fixed places.
int CGWMacroWnd::OnResize(int w, int h) {
  const int r = CGWBase::OnResize(w, h);
  for (int i = 0; i < kSlots; ++i)
    if (m_Slots[i].IsCreated()) m_Slots[i].SetWindowPos(0, kSlotHeight * i, w, kSlotHeight, 0);
  return r;
}

void CGWMacroWnd::SetPage(int nPage) {
  if (nPage < 0 || nPage >= kPages) return;
  m_nPage = nPage;
  // Page index 3 numbers its slots 31 to 40, and its label reads 4.
  for (int i = 0; i < kSlots; ++i) m_Slots[i].SetNumber(uint32_t(kSlots * nPage + i + 1));
  char16_t label[32];
  SWPrintf32(label, u"%d", nPage + 1);
  m_Label.SetText(label);
}

int CGWMacroWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && (a == kNextId || a == kPrevId)) {
    // Adding kPages - 1 steps back without a negative remainder: from page 0, (0 + 9) % 10 gives
    // 9.
    SetPage((m_nPage + (a == kNextId ? 1 : kPages - 1)) % kPages);
    if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound4();
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
