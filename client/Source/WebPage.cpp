/*
 * Turns a page index into a message number, reads the address from the message table and hands it
 * to the browser. The hyperlink call is tried first, and the shell is asked only when that fails.
 */
#include "WebPage.h"

#include "CGameContextCl.h"
#include "MsgText.h"
#include "Ui/CGWUISystem.h"

#include <Bas_GNStr.h>
#include <Sys_ExLogFile.h>

#include <hlink.h>
#include <shellapi.h>

#include <cstdint>
#include <string>

namespace {

constexpr uint32_t kFirstAddressMessage = 2100;
constexpr int32_t kLastIndex = 8;

}  // namespace

void OpenWebPage(int32_t nIndex) {
  // Index 3 gives message 2103; -1 and 9 both fall back to 2100.
  const uint32_t nMessage = kFirstAddressMessage + (nIndex >= 0 && nIndex <= kLastIndex ? nIndex : 0);
  // The click sounds before the browser is tried, so it is heard even when opening fails.
  if (CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pUISystem != nullptr)
    pContext->m_pUISystem->PlayUISound0();
  const std::u16string address = GetMsgText(nMessage);
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  const HRESULT hr = HlinkSimpleNavigateToString(address.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 HLNF_OPENINNEWWINDOW, 0);
  if (SUCCEEDED(hr)) return;
  if (pLog != nullptr)
    pLog->Printf("ブラウザーを開けませんでした(2)。result = %08x", static_cast<unsigned>(hr));
  // ShellExecuteA returns a status number typed as a handle, hence the cast to an integer.
  const auto result = reinterpret_cast<intptr_t>(
      ShellExecuteA(nullptr, "open", qvk::NToString(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result < 32 && pLog != nullptr)
    pLog->Printf("ブラウザーを開けませんでした(1)。%08x", static_cast<unsigned>(result));
}
