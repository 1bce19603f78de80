/*
 * Stacks choices as text blocks, tracks which one the cursor is on and tells the owner when it is
 * clicked. OnMouseMove sets m_nHovered, and OnButtonDown and OnDraw use that index, so a press
 * counts for the choice last moved over.
 */
#include "CGWVMBFSelectMenu.h"

#include "CGWUISystem.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>

#include <cmath>

namespace {
constexpr uint32_t kChoiceCode = 4;
}  // namespace

CGWVMBFSelectMenu::~CGWVMBFSelectMenu() {
  if (IsCreated()) DestroyWindow();
}

// Text wraps to the current client width, so that must be set before choices are added. Each box
// starts where the last ended: heights 24 and 48 give 0 to 24 and 24 to 72, and the menu becomes
// 72 high.
bool CGWVMBFSelectMenu::AddChoice(const std::u16string& text) {
  RECT client;
  GetClientRect(&client);
  auto manager = std::make_unique<CVimmickTextManager>();
  manager->SetWrapWidth(client.right);
  manager->SetLineHeight(kLineHeight);
  manager->SetLineBoxHeight(kLineHeight);
  manager->Parse(text.c_str());
  manager->RevealAll();
  const LONG top = m_Choices.empty() ? 0 : m_Choices.back().m_Box.bottom;
  const RECT box{0, top, client.right, top + manager->GetHeight()};
  m_Choices.push_back({std::move(manager), box});
  SetSize(client.right, box.bottom);
  m_nCount = int32_t(m_Choices.size());
  return true;
}

void CGWVMBFSelectMenu::ClearChoices() {
  m_Choices.clear();
  m_nCount = 0;
  m_nHovered = -1;
}

int32_t CGWVMBFSelectMenu::ChoiceAt(int x, int y) const {
  POINT pt{x, y};
  ScreenToClient(&pt);
  RECT client;
  GetClientRect(&client);
  if (pt.x < 0 || pt.x >= client.right) return -1;
  for (size_t n = 0; n < m_Choices.size(); ++n)
    if (pt.y >= m_Choices[n].m_Box.top && pt.y < m_Choices[n].m_Box.bottom) return int32_t(n);
  return -1;
}

int CGWVMBFSelectMenu::OnMouseMove(uint32_t keys, int x, int y) {
  if (!m_Choices.empty()) {
    const int32_t hovered = ChoiceAt(x, y);
    // Leaving the choices, which gives -1, plays the sound as well as entering one.
    if (hovered != m_nHovered && GetUISystem() != nullptr) GetUISystem()->PlayUISound4();
    m_nHovered = hovered;
  }
  return CGWBase::OnMouseMove(keys, x, y);
}

int CGWVMBFSelectMenu::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  if (!m_Choices.empty() && m_nHovered >= 0 && GetOwner() != nullptr)
    PostNotify(GetOwner(), kChoiceCode, GetCtrlID(), uintptr_t(m_nHovered), 0, this);
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

// 0.18 degrees a millisecond makes half a sine wave each second: 0 gives alpha 0, 500 gives 90
// degrees and 128, and 999 is back at 0. The input must stay below 1000, since past 180 degrees
// the sine turns negative.
uint32_t CGWVMBFSelectMenu::CoverColor(uint32_t dwMillisecond) {
  const double degrees = double(dwMillisecond) * 0.18;
  const uint32_t alpha = uint32_t(int(std::sin(degrees * M_PI / 180.0) * 128.0));
  return alpha << 24 | 0x8000FF;
}

int CGWVMBFSelectMenu::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if (!ClientShown(ctx)) return GW_RESULT_HANDLED;
  const RECT& c = ClientRectScreen();
  for (const t_Choice& choice : m_Choices)
    choice.m_pText->Draw(ctx, c.left + choice.m_Box.left, c.top + choice.m_Box.top, true);
  if (m_nHovered >= 0 && size_t(m_nHovered) < m_Choices.size()) {
    SYSTEMTIME now;
    GetSystemTime(&now);
    RECT box = m_Choices[size_t(m_nHovered)].m_Box;
    box = {box.left + c.left, box.top + c.top, box.right + c.left, box.bottom + c.top};
    qvk::NDxFillRectR(ctx->GetD3DDevice(), &box, 1.0f, CoverColor(now.wMilliseconds));
  }
  return GW_RESULT_HANDLED;
}

int CGWVMBFSelectMenu::OnUpdate() {
  for (t_Choice& choice : m_Choices) choice.m_pText->Tick();
  return CGWBase::OnUpdate();
}
