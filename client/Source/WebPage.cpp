#include "WebPage.h"

#include "CGameContextCl.h"
#include "MsgText.h"
#include "Ui/CGWUISystem.h"

#include <Bas_GNStr.h>
#include <Sys_ExLogFile.h>

#include <shellapi.h>

#include <cstdint>
#include <string>

namespace {

constexpr uint32_t kFirstAddressMessage = 2100;
constexpr int32_t kLastIndex = 8;

}  // namespace

void OpenWebPage(int32_t nIndex) {
  const uint32_t nMessage = kFirstAddressMessage + (nIndex >= 0 && nIndex <= kLastIndex ? nIndex : 0);
  if (CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pUISystem != nullptr)
    pContext->m_pUISystem->PlayUISound0();
  // The system's hyperlink navigation does not exist here: the shell's open
  // verb, which hands only web addresses to the desktop's browser, opens it.
  const std::string address = qvk::NToString(GetMsgText(nMessage));
  const auto result = reinterpret_cast<intptr_t>(
      ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result < 32) {
    if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
      pLog->Printf("ブラウザーを開けませんでした(1)。%08x", static_cast<unsigned>(result));
  }
}
