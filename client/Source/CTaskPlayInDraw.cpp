#include "CTaskPlayInDraw.h"

#include "CGameInterfaceCl.h"
#include "CTaskModeDataPlayIn.h"
#include "DrawPackets.h"
#include "FormatWString.h"
#include "MsgText.h"

#include <DX9_CNRenderIfaceBase.h>
#include <ZivA_CNFontManager.h>

#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kLeft = 48;

}  // namespace

void CTaskPlayInDraw::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_bDraw) QueueTaskDrawPacket(Draw, this, info.m_uElapsedMs != 0);
}

int32_t CTaskPlayInDraw::Draw(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload) {
  const auto* pTask = reinterpret_cast<const CTaskPlayInDraw*>(pPayload[0]);
  qvk::CNFontManager* pFonts = g_pGameInterface != nullptr ? g_pGameInterface->m_pFontMan : nullptr;
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  if (pFonts == nullptr || pDevice == nullptr || pFonts->GetFont(kFontId) == nullptr) return 0;
  // The message's own format takes the percentage as an argument.
  const std::u16string text =
      FormatWString(GetMsgText(kProgressMessage).c_str(), static_cast<int>(pTask->m_pData->m_dwProgress));
  pFonts->DrawTextW(pDevice, kLeft, 0, nullptr, kFontId, text.c_str(), static_cast<int>(text.size()), kWhite);
  return 0;
}
