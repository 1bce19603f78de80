/*
 * Draws the error screen's text. Exec only queues a packet on draw steps; the static Draw does the
 * work when that packet is run, reading the kind and error code from the mode data at that moment
 * and leaving out the lines that do not apply.
 */
#include "CTaskPlayErrDispDraw.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CTaskModeDataPlayErrDisp.h"
#include "DrawPackets.h"
#include "FormatWString.h"
#include "MsgText.h"

#include <DX9_CNRenderIfaceBase.h>
#include <ZivA_CNFontManager.h>

#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kLeft = 2;
constexpr int kTop = 48;

}  // namespace

void CTaskPlayErrDispDraw::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_bDraw) QueueTaskDrawPacket(Draw, this, info.m_uElapsedMs != 0);
}

int32_t CTaskPlayErrDispDraw::Draw(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload) {
  // The payload carries the task's pointer, so the task and its mode data must still exist when
  // the packet is drawn.
  const auto* pTask = reinterpret_cast<const CTaskPlayErrDispDraw*>(pPayload[0]);
  qvk::CNFontManager* pFonts = g_pGameInterface != nullptr ? g_pGameInterface->m_pFontMan : nullptr;
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  qvk::CNFont* pFont = pFonts != nullptr ? pFonts->GetFont(kFontId) : nullptr;
  if (pFont == nullptr || pDevice == nullptr) return 0;
  const int h = pFont->GetPixelHeight();
  const auto line = [&](int y, const std::u16string& text) {
    pFonts->DrawTextW(pDevice, kLeft, y, nullptr, kFontId, text.c_str(), static_cast<int>(text.size()),
                      kWhite);
  };
  line(kTop, u"Task: PlayErrDisp");
  // With a font height of 16 the explanation goes at 96, the error at 112 and the prompt at 160;
  // with neither of the first two the prompt moves up to 128.
  int y = kTop + 3 * h;
  const CTaskModeDataPlayErrDisp& data = *pTask->m_pData;
  if (data.m_nKind == 1) {
    line(y, FormatWString(GetMsgText(kKindMessage).c_str()).substr(0, 255));
    y = kTop + 4 * h;
  }
  if (data.m_nErrorCode != 0) {
    line(y, FormatWString(u"%s(%d)", CGameContextCl::GetErrorMessageText(data.m_nErrorCode).c_str(),
                          static_cast<int>(data.m_nErrorCode)));
    y += h;
  }
  line(y + 2 * h, GetMsgText(kPromptMessage));
  return 0;
}
