/*
 * Draws a column of image buttons from one skin and turns a click into showing or hiding a
 * play-screen window. The skin's image ids tie everything together: an id less the base is the
 * index used for hover, tint, tooltip and window lookup. HitTest sets the hover index and tints;
 * OnDraw, OnButtonUp and OnToolTip read them, so they act on the button found by the last hit
 * test. A press takes the capture, and the release toggles the window.
 */
#include "CGWSystemMenu.h"

#include "CGWImageSrcManager.h"
#include "CGWPlayWindows.h"
#include "CGWToolTipInfo.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"

#include <Sys_CNRect.h>

#include <algorithm>
#include <array>

namespace {

constexpr char kSkinFile[] = "ui\\systemmenu.bcv";
// The image id less this is the button index.
constexpr uint32_t kIndexBase = 146;
constexpr uint32_t kBackColor = 0x00808080;

struct t_SysMenuButton {
  CGWSkinPartName part;
  uint32_t window;
  const char16_t* tip;
};

// Each image id must lie between 146 and 162, because its index is used unchecked on the 17
// entries of m_PartColor when drawing. Id 149 gives index 3, and the highest one here, 162, gives
// 16, the last entry.
constexpr t_SysMenuButton kButtons[] = {
    {{"GW_IMG_SYSMENU_STATUS", 147}, kWndStatus, u"ステータスウィンドウを表示する／表示しない"},
    {{"GW_IMG_SYSMENU_OPTION", 155}, kWndOption, u"オプションウィンドウを表示する／表示しない"},
    {{"GW_IMG_SYSMENU_EMOTE", 156}, kWndEmotePalette, u"エモートパレットウィンドウを表示する／表示しない"},
    {{"GW_IMG_SYSMENU_HELP", 157}, kWndVimmick, u"ゔぃみっくヘルプを表示する／表示しない"},
    {{"GW_IMG_SYSMENU_SKIL", 152}, kWndTech, u"スキルデッキウィンドウを表示する／表示しない"},
    {{"GW_IMG_SYSMENU_ITEM", 149}, kWndInventory, u"インベントリウィンドウを表示する／表示しない"},
    {{"GW_IMG_SYSMENU_FRIEND", 153}, kWndFriend, u"フレンドウィンドウを表示する／表示しない"},
    {{"GW_IMG_SYSMENU_PARTY", 154}, kWndParty, u"パーティウィンドウを表示する／表示しない"},
    {{"GW_IMG_SYSMENU_COOK", 158}, kWndCooking, u"料理ウィンドウを表示する／表示しない"},
    {{"GW_IMG_SYSMENU_LOGOUT", 159}, kWndLogout, u"ログアウトウィンドウを表示する／表示しない"},
    {{"GW_IMG_SYSMENU_CHATFILTER", 162}, kWndChatFilter, u"チャットフィルタウィンドウを表示する／表示しない"},
};
constexpr size_t kButtonCount = sizeof kButtons / sizeof kButtons[0];

// Built from kButtons so that the two lists can't drift apart. The extra entry marks the end,
// since the loader gets a pointer without a count.
constexpr auto kSkinParts = [] {
  std::array<CGWSkinPartName, kButtonCount + 1> table{};
  for (size_t i = 0; i < kButtonCount; ++i) table[i] = kButtons[i].part;
  table[kButtonCount] = {"dummy", CGWSkinPartName::kEnd};
  return table;
}();

int IndexOf(const t_SysMenuButton& button) {
  return button.part.m_nID - static_cast<int>(kIndexBase);
}

// Null for the gaps in the ids, such as index 2 (id 148), and for -1, the value for no hover.
const t_SysMenuButton* ButtonOfIndex(int index) {
  for (const t_SysMenuButton& button : kButtons)
    if (IndexOf(button) == index) return &button;
  return nullptr;
}

}  // namespace

CGWSystemMenu::CGWSystemMenu() {
  std::fill(std::begin(m_PartColor), std::end(m_PartColor), kNormalColor);
}

uint32_t CGWSystemMenu::WindowOfIndex(int index) {
  const t_SysMenuButton* button = ButtonOfIndex(index);
  return button != nullptr ? button->window : 0;
}

int CGWSystemMenu::OnCreate(const CGWCreateParams* params) {
  const int result = CGWLayoutFrame::OnCreate(params);
  if (result == GW_RESULT_FAIL) return result;
  SetBackColor(kBackColor);
  // A missing skin leaves the buttons undrawn and without hit areas.
  LoadSkinImages(kSkinFile, kSkinParts.data(), &m_Skin);
  GetWindowRect(&m_rcRemembered);
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

// Starts from a clean state on each point in the client area, so at most one button is lit. The
// first matching part wins.
int CGWSystemMenu::HitTest(POINT screen) {
  if (HitTestPoint(&screen) != GW_HT_CLIENT) return GW_HT_NONE;
  m_nHoverIndex = -1;
  std::fill(std::begin(m_PartColor), std::end(m_PartColor), kNormalColor);
  const RECT& client = ClientRectScreen();
  for (int i = 0; i < m_Skin.GetPartCount(); ++i) {
    if (!m_Skin.PtInPart(i, screen.x, screen.y, client)) continue;
    const int index = static_cast<int>(m_Skin.Parts().GetID(i)) - static_cast<int>(kIndexBase);
    // Keeps a skin part with a foreign id from writing outside m_PartColor.
    if (index < 0 || index >= kColors) continue;
    m_nHoverIndex = index;
    m_PartColor[index] = kHoverColor;
    return GW_HT_CLIENT;
  }
  // Client area between the buttons answers as caption, with the hover index left at -1.
  return GW_HT_CAPTION;
}

int CGWSystemMenu::OnDraw(CGWDrawContext* ctx, uint32_t) {
  RECT visible;
  GetVisibleClientRect(&visible);
  if (qvk::CNRect(visible).IsRectEmpty() || (GetStyle() & GWS_MINIMIZED) != 0) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  CGWImageSrcManager* images = GetImageSrc();
  for (const t_SysMenuButton& button : kButtons) {
    const uint32_t id = static_cast<uint32_t>(button.part.m_nID);
    // The tint is stored per image id in the image source, so it is set right before the part is
    // drawn.
    images->SetImageColor(id, m_PartColor[IndexOf(button)]);
    m_Skin.DrawPart(images, id, ClientRectScreen(), ctx);
  }
  return GW_RESULT_HANDLED;
}

int CGWSystemMenu::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  // Refuses while any window holds the capture, so a press can't break into another one's drag.
  if (buttons != 1 || ui == nullptr || ui->GetCapture() != nullptr || m_bPressed != 0)
    return CGWLayoutFrame::OnButtonDown(buttons, keys, x, y);
  m_bPressed = 1;
  ui->SetCapture(this);
  return GW_RESULT_HANDLED;
}

int CGWSystemMenu::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if ((buttons & 1) == 0 || ui == nullptr || ui->GetCapture() != this || m_bPressed != 1)
    return CGWLayoutFrame::OnButtonUp(buttons, keys, x, y);
  m_bPressed = 0;
  ui->ReleaseCapture();
  // The press records no button; the hover index at release decides. Index -1 or a gap yields
  // window 0, and nothing is toggled.
  if (const uint32_t window = WindowOfIndex(m_nHoverIndex)) ToggleWindow(window);
  return GW_RESULT_HANDLED;
}

void CGWSystemMenu::OnCaptureLost(CGWBase*) {
  m_bPressed = 0;
}

void CGWSystemMenu::ToggleWindow(uint32_t windowId) {
  // The UI manager's windows are the UI system's top-level windows by id.
  CGWUISystem* ui = GetUISystem();
  CGWBase* window = ui != nullptr ? ui->FindTopLevelByCtrlID(windowId) : nullptr;
  if (window == nullptr) return;
  if ((window->GetStyle() & GWS_VISIBLE) != 0) {
    // The visible window gets a notification and does the hiding itself; the sound and ShowWindow
    // below belong to opening.
    PostNotify(window, 1, 0, 0, 0, window);
    return;
  }
  ui->PlayUISound6();
  window->ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
}

int CGWSystemMenu::OnToolTip(int event, uint32_t time, CGWBase* window) {
  CGWUISystem* ui = GetUISystem();
  if (window != this || ui == nullptr) return CGWLayoutFrame::OnToolTip(event, time, window);
  // A tip is wanted when a button is hovered whose tip isn't already up.
  if (event == CGWUISystem::kToolTipQuery)
    return m_nHoverIndex != -1 && m_nHoverIndex != m_nTipIndex ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
  if (event == CGWUISystem::kToolTipShow) {
    if (const t_SysMenuButton* button = ButtonOfIndex(m_nHoverIndex)) {
      m_nTipIndex = m_nHoverIndex;
      const RECT& c = ClientRectScreen();
      CGWToolTipInfo tip;
      tip.Set(0, c.left, c.top, c.right, c.bottom, button->tip, 0, 0, 0, 0, 0);
      ui->ShowToolTip(&tip);
    }
  } else if (event == CGWUISystem::kToolTipShown && m_nHoverIndex != m_nTipIndex) {
    // The pointer moved to another button while a tip was up: hide it, then show the new one at
    // the same point. Target and point come from the UI system, and the target is read before the
    // hide passes null for it.
    CGWBase* had = ui->GetToolTipTarget();
    ui->SetToolTipState(nullptr, nullptr, CGWUISystem::kToolTipHide);
    if (m_nHoverIndex != -1 && had != nullptr) {
      const POINT at = ui->GetToolTipPoint();
      ui->SetToolTipState(had, &at, CGWUISystem::kToolTipShow);
    }
  } else if (event == CGWUISystem::kToolTipHide) {
    // Forgetting the index lets the same button show its tip again.
    m_nTipIndex = -1;
  }
  return CGWLayoutFrame::OnToolTip(event, time, window);
}

void CGWSystemMenu::UpdatePosition() {
  CGameContextCl* context = GetGameContext();
  if (context == nullptr || context->m_pMyCharaData == nullptr) return;
  const CMyCharaDataCl& own = *context->m_pMyCharaData;
  SetWindowPos(own.m_nViewX, own.m_nViewY, 0, 0, 2);
}
