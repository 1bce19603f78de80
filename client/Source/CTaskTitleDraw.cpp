/*
 * Paints the title screen in two stages. On a draw step the task only queues a packet on the
 * render manager; the packet's function does the painting when it is run. That function takes the
 * title state at that moment and not when it was queued, so a missing state just leaves its part
 * out. The order of the calls is the order of the layers, back to front.
 */
#include "CTaskTitleDraw.h"

#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "CTtlState.h"
#include "DrawPackets.h"
#include "TitleScreenSteps.h"

#include <DX9_CNRenderIfaceBase.h>
#include <DX9_CNRenderManager.h>
#include <ZivA_CNFontManager.h>

#include <string>

namespace {

constexpr int kCopyrightX = 0, kCopyrightY = 524;
constexpr int kLineX = 8, kLineBottom = 596;
constexpr int kThirdTable = 2;
constexpr size_t kLineUnits = 255;

void DrawCopyrightLine(IDirect3DDevice9* pDevice) {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pFontMan == nullptr) return;
  const char16_t* pszText = g_pGameInterface->m_pStaticData != nullptr
                                ? g_pGameInterface->m_pStaticData->GetMessage(kThirdTable,
                                                                              CTaskTitleDraw::kCopyrightMsg)
                                : nullptr;
  // Without static data or without the message the line becomes empty; it is still measured and
  // drawn, with length 0.
  std::u16string line = pszText != nullptr ? pszText : u"";
  if (line.size() > kLineUnits) line.resize(kLineUnits);
  int width = 0, height = 0;
  qvk::CNFontManager* pFonts = g_pGameInterface->m_pFontMan;
  // The height must be known before drawing, because kLineBottom is the bottom edge: a height of
  // 14 puts the top at 596 - 14 = 582.
  pFonts->GetTextExtent(CTaskTitleDraw::kCopyrightFont, line.c_str(), static_cast<int>(line.size()), 0, &width,
                        &height);
  pFonts->DrawTextW(pDevice, kLineX, kLineBottom - height, nullptr, CTaskTitleDraw::kCopyrightFont, line.c_str(),
                    static_cast<int>(line.size()), 0xFFFFFFFF);
}

}  // namespace

void CTaskTitleDraw::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (!info.m_bDraw || g_pGameInterface == nullptr || g_pGameInterface->m_pRenderMan == nullptr) return;
  qvk::CNRenderManager* pMan = g_pGameInterface->m_pRenderMan;
  pMan->AddPacket(0, MakeRdPacketFunc(pMan, DrawTitle, reinterpret_cast<uintptr_t>(this),
                                      reinterpret_cast<uintptr_t>(m_pData), 0));
}

int32_t CTaskTitleDraw::DrawTitle(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t*) {
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  CTtlState* pState = GetTtlState();
  if (pState != nullptr) {
    pState->Draw(pDevice);
    if (pState->GetState() == CTtlState::kTitleMenu) {
      pState->DrawCopyright(pDevice, kCopyrightX, kCopyrightY);
      DrawCopyrightLine(pDevice);
    }
  }
  // The UI comes last so that it lies over the scene, and it is drawn even when there is no title
  // state.
  DrawTitleUI();
  return 0;
}
