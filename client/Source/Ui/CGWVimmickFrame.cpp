/*
 * Runs the guide figure's window: two animation layers are drawn one over the other, and a pose
 * change is a fade of their alpha values. Each update runs the timers, then the layers, then the
 * page logic, and last moves the colours by one step, so a fade begun by a timer or a command
 * takes its first step in the same update. Once the overlay is opaque it trades places with the
 * main layer. Moving, hiding and clicking depend on the page state and on whether the balloon is
 * visible.
 */
#include "CGWVimmickFrame.h"

#include <DX9_CNDxGraphics.h>

#include "CGWUISystem.h"
#include "CGWVimmickBalloonFrame.h"
#include "CGameInterfaceCl.h"
#include "Guide/CVimmickHost.h"
#include "Guide/CVimmickManager.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr int kMain = 0;
constexpr int kOverlay = 1;
constexpr int kAlpha = 3;
// Colours are floats from 0 to 255, so that uneven fade steps such as 4.25 add up without
// rounding.
constexpr float kFull = 255.0f;
constexpr LONG kFigureX = 56;
constexpr LONG kFigureY = 128;
constexpr int kDrawFailed = static_cast<int>(0x80000000u);

// Packs red, green, blue and alpha with alpha in the top byte: {255, 255, 255, 127.5} gives
// 0x7FFFFFFF.
uint32_t Argb(const std::array<float, 4>& c) {
  auto byte = [](float v) { return uint32_t(std::clamp(int(v), 0, 255)); };
  return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

}  // namespace

CGWBase* NewVimmickFrame() {
  return new (std::nothrow) CGWVimmickFrame;
}

CGWVimmickFrame::CGWVimmickFrame(std::unique_ptr<CVimmickHost> pHost)
    : m_pHost(pHost != nullptr ? std::move(pHost) : std::make_unique<CVimmickHost>()) {
  for (auto& colour : m_Colour) colour.fill(kFull);
}

CGWVimmickFrame::~CGWVimmickFrame() {
  if (IsCreated()) DestroyWindow();
  m_pBalloon.reset();
}

int CGWVimmickFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  EnableUpdate(true);
  SetBackColor(0);
  const CGameInterfaceCl* game = g_pGameInterface;
  for (auto& layer : m_pLayers) {
    layer = std::make_unique<CVimmickManager>();
    if (game == nullptr || !layer->Init(game->m_pFileSys, game->m_pPkdFileMap, game->m_pImageBankMap))
      return GW_RESULT_FAIL;
    RegisterVimmickAnims(*layer);
  }
  m_pLayers[kOverlay]->SetAnim(0);
  m_nPendingConfirm = 0;
  RegisterVimmickCmdChecks(*this);
  m_ClickRegion.AddRectXYWH(37, 19, 38, 87);
  ShowPage(0, -1, 0);
  return GW_RESULT_HANDLED;
}

// Stops both fades and leaves the main layer opaque over an empty, fully transparent overlay.
void CGWVimmickFrame::ResetPose(int32_t nPose) {
  if (m_pLayers[kMain] != nullptr) m_pLayers[kMain]->SetAnim(nPose);
  if (m_pLayers[kOverlay] != nullptr) m_pLayers[kOverlay]->SetAnim(0);
  m_nPose = nPose;
  m_Colour[kMain] = {kFull, kFull, kFull, kFull};
  m_Colour[kOverlay] = {kFull, kFull, kFull, 0.0f};
  for (auto& change : m_Change) change.fill(0.0f);
}

// The alpha step is 255 / fFrames, 4.25 for 60 frames, so fFrames must not be zero. m_nPose stays
// unchanged until OnUpdate swaps the finished overlay in.
void CGWVimmickFrame::FadeInPose(int32_t nPose, float fFrames) {
  if (m_pLayers[kOverlay] != nullptr) m_pLayers[kOverlay]->SetAnim(nPose);
  m_Colour[kOverlay][kAlpha] = 0.0f;
  m_Change[kOverlay][kAlpha] = kFull / fFrames;
}

void CGWVimmickFrame::FadeOutMain(float fFrames) {
  m_Colour[kMain][kAlpha] = kFull;
  m_Change[kMain][kAlpha] = -kFull / fFrames;
}

int CGWVimmickFrame::OnUpdate() {
  const int result = CGWLayoutFrame::OnUpdate();
  RunTimers();
  CVimmickManager* main = m_pLayers[kMain].get();
  CVimmickManager* overlay = m_pLayers[kOverlay].get();
  if (main != nullptr && overlay != nullptr) {
    main->Update();
    // A main layer that has faded out is emptied, so its old pose cannot come back when the alpha
    // is raised.
    if (main->GetCurrentId() != 0 && m_Colour[kMain][kAlpha] <= 0.0f) main->SetAnim(0);
    overlay->Update();
    // Layer, colour and step are swapped together; ResetPose then records the new pose and empties
    // the layer that is now the overlay.
    if (m_Colour[kOverlay][kAlpha] >= kFull) {
      std::swap(m_pLayers[kMain], m_pLayers[kOverlay]);
      std::swap(m_Colour[kMain], m_Colour[kOverlay]);
      std::swap(m_Change[kMain], m_Change[kOverlay]);
      ResetPose(m_pLayers[kMain]->GetCurrentId());
    }
  }
  RunPage();
  for (int n = 0; n < 2; ++n)
    for (int c = 0; c < 4; ++c) m_Colour[n][c] = std::clamp(m_Colour[n][c] + m_Change[n][c], 0.0f, kFull);
  return result;
}

int CGWVimmickFrame::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  const int result = CGWLayoutFrame::OnDraw(ctx, value);
  const POINT at{WindowRect().left + kFigureX, WindowRect().top + kFigureY};
  for (int n : {kMain, kOverlay})
    if (m_pLayers[n] != nullptr && m_Colour[n][kAlpha] > 0.0f &&
        m_pLayers[n]->Draw(ctx, at, Argb(m_Colour[n])) == kDrawFailed)
      return kDrawFailed;
  return result;
}

int CGWVimmickFrame::HitTest(POINT screen) {
  return CGWLayoutFrame::HitTest(screen) == GW_HT_CLIENT ? GW_HT_CAPTION : GW_HT_NONE;
}

int CGWVimmickFrame::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if (buttons == kLeftButton && ui != nullptr && ui->GetCapture() == nullptr && !m_bPressed) {
    m_bPressed = true;
    ui->SetCapture(this);
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnButtonDown(buttons, keys, x, y);
}

int CGWVimmickFrame::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if ((buttons & kLeftButton) && ui != nullptr && ui->GetCapture() == this && m_bPressed) {
    m_bPressed = false;
    ui->ReleaseCapture();
    return GW_RESULT_HANDLED;
  }
  const POINT pt{x, y};
  const POINT origin{ClientRectScreen().left, ClientRectScreen().top};
  if (m_ClickRegion.PtIn(&pt, &origin)) {
    if (m_nPageState == kNoPage) {
      m_Listed = m_pHost->ListPageFiles();
      QueueHelpRequest(1, kMenuPage, 0);
    } else if (m_nPageState == kPageMinimised && m_pBalloon != nullptr) {
      m_nPageState = kPageShown;
      m_pBalloon->CGWBase::ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
      SetWindowPosScreen(WindowRect().left, WindowRect().top, 0, 0, GW_SWP_NOSIZE);
    }
  }
  return CGWLayoutFrame::OnButtonUp(buttons, keys, x, y);
}

void CGWVimmickFrame::OnCaptureLost(CGWBase* window) {
  // Without this, a capture lost before the button comes up would leave m_bPressed set, and
  // OnButtonDown would take no later press.
  m_bPressed = false;
  CGWLayoutFrame::OnCaptureLost(window);
}

// Keeps room for a visible balloon, which stands left of the figure with its bottom at the
// figure's. With a balloon of 320 by 200 and a figure 150 high, x is at least 320 and y at least
// 50.
int CGWVimmickFrame::OnMoveTo(int x, int y) {
  if (m_pBalloon != nullptr && (m_pBalloon->GetStyle() & GWS_VISIBLE)) {
    const RECT& b = m_pBalloon->WindowRect();
    const int bw = b.right - b.left, bh = b.bottom - b.top;
    const int fh = WindowRect().bottom - WindowRect().top;
    x = std::max(x, bw);
    y = std::max(y, bh - fh);
  }
  return CGWLayoutFrame::OnMoveTo(x, y);
}

void CGWVimmickFrame::PlaceBalloon() {
  SetWindowPosScreen(WindowRect().left, WindowRect().top, 0, 0, GW_SWP_NOSIZE);
  if (m_pBalloon == nullptr || !(m_pBalloon->GetStyle() & GWS_VISIBLE)) return;
  const RECT& b = m_pBalloon->WindowRect();
  const int fh = WindowRect().bottom - WindowRect().top;
  m_pBalloon->SetWindowPosScreen(WindowRect().left - (b.right - b.left), WindowRect().top + fh - (b.bottom - b.top),
                                 0, 0, GW_SWP_NOSIZE | GW_SWP_NOKEEPONSCREEN);
}

// Hiding with a page open only hides the balloon and marks the page minimised; the figure stays.
// Without a page the figure hides only if no request is waiting.
void CGWVimmickFrame::ShowWindow(int state) {
  if (state == GW_SW_HIDE) {
    if (m_nPageState == kPageShown || m_nPageState == kPageMinimised) {
      m_nPageState = kPageMinimised;
      if (m_pBalloon != nullptr) m_pBalloon->CGWBase::ShowWindow(GW_SW_HIDE);
    } else if (m_Queue.empty()) {
      CGWLayoutFrame::ShowWindow(GW_SW_HIDE);
    }
    return;
  }
  // The activate flag is masked out, so both forms of a normal show start the idle routine.
  if ((state & ~GW_SW_ACTIVATE) == GW_SW_NORMAL && m_nPageState == kNoPage && m_Queue.empty()) StartIdle();
  CGWLayoutFrame::ShowWindow(state);
}
