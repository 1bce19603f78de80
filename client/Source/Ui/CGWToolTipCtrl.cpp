/*
 * Times, measures and draws the one tooltip box. SetInfo takes a record and stamps its start time;
 * OnUpdate then waits out the delay, turns the box on while the UI system reports the tooltip as
 * shown, and reports back when the time is up. OnDraw paints only when m_bVisible and that state
 * agree. A start time of 0 means idle.
 */
#include "CGWToolTipCtrl.h"

#include "CGWUISystem.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <ZivA_CNFont.h>

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kNever = 0x7FFFFFFF;
constexpr int kMargin = 5, kTextInset = 3;
constexpr int kBoxLeft = 4, kBoxTop = 2;
constexpr uint32_t kOutline = 0xFF000000;
constexpr int kOffsetX = 31, kOffsetY = 32;  // metric indexes

// The non-empty lines between line feeds and carriage-return line feeds.
std::vector<std::u16string> SplitLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  // Runs one step past the last character, so that text without a closing line break still yields
  // its last line.
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size();
    const bool crlf = !end && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    if (!end && text[i] != u'\n' && !crlf) continue;
    if (i > start) lines.push_back(text.substr(start, i - start));
    // Skips the line feed of the pair: in "ab\r\ncd" the break is at 2, i becomes 3 and the next
    // line starts at 4.
    if (crlf) ++i;
    start = i + 1;
  }
  return lines;
}

}  // namespace

bool CGWToolTipCtrl::PreCreateWindow(CGWCreateParams* params) {
  params->m_dwStyle |= GWS_INPUTPASS;
  return true;
}

int CGWToolTipCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

void CGWToolTipCtrl::SetInfo(const CGWToolTipInfo* info) {
  if (info == nullptr) return;
  // The 0 keeps the old start time, which the next statement replaces. Zero colours or timings
  // keep what the previous tooltip left, not the defaults.
  m_Info.Set(info->m_nParam, info->m_rcText.left, info->m_rcText.top, info->m_rcText.right,
             info->m_rcText.bottom, info->m_strText.c_str(), info->m_dwBackColor, info->m_dwTextColor,
             info->m_dwDelay, info->m_dwDuration, 0);
  m_Info.m_dwStartTime = timeGetTime();
  int w = 0, h = 0;
  if (qvk::CNFont* font = GetWindowFont())
    font->GetTextExtentW(m_Info.m_strText.c_str(), int(m_Info.m_strText.size()), 0, &w, &h);
  m_Info.m_rcText = RECT{kBoxLeft, kBoxTop, w + kBoxLeft, h + kBoxTop};
}

void CGWToolTipCtrl::Hide() {
  m_Info.m_dwStartTime = 0;
  m_bVisible = false;
}

int CGWToolTipCtrl::OnUpdate() {
  CGWUISystem* ui = GetUISystem();
  const uint32_t start = m_Info.m_dwStartTime;
  // With a start of 10000 and a delay of 250, nothing happens up to 10250.
  if (ui == nullptr || start == 0 || start >= kNever || timeGetTime() <= start + m_Info.m_dwDelay)
    return GW_RESULT_HANDLED;
  if (ui->GetToolTipState() == CGWUISystem::kToolTipShown) {
    m_bVisible = true;
    if (!ui->IsShowElapsed(m_Info.m_dwDelay + m_Info.m_dwDuration)) return GW_RESULT_HANDLED;
    m_bVisible = false;
    POINT at = ui->GetToolTipPoint();
    ui->SetToolTipState(this, &at, CGWUISystem::kToolTipExpire);
  } else {
    m_bVisible = false;
    ui->SetToolTipState(this, nullptr, CGWUISystem::kToolTipHide);
  }
  // Ends the timing on both paths, so the state is reported once per SetInfo.
  m_Info.m_dwStartTime = 0;
  return GW_RESULT_HANDLED;
}

int CGWToolTipCtrl::OnDraw(CGWDrawContext* ctx, uint32_t) {
  CGWUISystem* ui = GetUISystem();
  qvk::CNFont* font = GetWindowFont();
  if (ui == nullptr || ctx == nullptr || font == nullptr || !m_bVisible ||
      ui->GetToolTipState() != CGWUISystem::kToolTipShown)
    return GW_RESULT_HANDLED;
  const std::vector<std::u16string> lines = SplitLines(m_Info.m_strText);
  std::vector<int> heights;
  int widest = 0, total = 0;
  for (const std::u16string& line : lines) {
    int w = 0, h = 0;
    font->GetTextExtentW(line.c_str(), int(line.size()), 0, &w, &h);
    widest = std::max(widest, w);
    total += h;
    heights.push_back(h);
  }
  // A widest line of 100 gives a box of 105: 3 before the text and 2 after it.
  const int w = widest + kMargin, h = total + kMargin;
  const POINT at = ui->GetToolTipPoint();
  const int dx = ui->GetMetric(kOffsetX), dy = ui->GetMetric(kOffsetY);
  RECT screen;
  ui->GetScreenRect(&screen);
  RECT box;
  // Flips to the left of the point when the box would pass the screen's right edge. With at.x
  // 1000, dx 16, w 105 and an edge at 1100, 1121 is too far and left becomes 895.
  box.left = at.x + dx + w > screen.right ? at.x - w : at.x + dx;
  box.right = box.left + w;
  box.top = at.y + dy + h > screen.bottom ? at.y - h : at.y + dy;
  box.bottom = box.top + h;
  ui->GetRenderSet()->FillRect(ctx, &box, m_Info.m_dwBackColor);
  qvk::NDxFrameRect(ctx->m_pd3dDevice, &box, 1.0f, kOutline);
  for (size_t i = 0; i < lines.size(); ++i)
    ui->GetRenderSet()->DrawText(ctx, box.left + kTextInset, box.top + kTextInset + int(i) * heights[i],
                                 GetFontID(), lines[i].c_str(), m_Info.m_dwTextColor);
  return GW_RESULT_HANDLED;
}
