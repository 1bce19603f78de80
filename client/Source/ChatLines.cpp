/*
 * Takes a typed or macro line to the network hooks. RunChatLine expands the tokens once and offers
 * the line to the command processor; a result of 0 hands it to SendChatLine, which checks the say
 * restriction and sends it. Neither does anything with a null text or a sender that is not ready.
 */
#include "ChatLines.h"

#include "CGameContextCl.h"
#include "CNetPlayHooks.h"
#include "CNetRequest.h"
#include "ChatTokens.h"
#include "MsgText.h"
#include "SysMsgOutput.h"
#include "UserDataFiles.h"

#include <Gam_CNGameProperty.h>

#include <string>

namespace {

constexpr int kFirstChatMode = 1;
constexpr int kLastChatMode = 16;
constexpr int kSysChatType = 14;
constexpr uint32_t kRefusedColorId = 65;
constexpr uint32_t kRefusedMessage = 8200;

// The modes a say restriction closes.
bool IsSayMode(int nMode) { return nMode == 1 || nMode == 3 || nMode == 7 || nMode == 8; }

int DefaultChatMode() {
  const CGameContextCl* pContext = GetGameContext();
  const int nMode = pContext != nullptr && pContext->m_pPlayerOption != nullptr
                        ? pContext->m_pPlayerOption->GetInt(kPlyOptDefChatMode)
                        : kFirstChatMode;
  // A stored mode outside the range falls back to 1, so both 0 and 20 give 1.
  return nMode < kFirstChatMode || nMode > kLastChatMode ? kFirstChatMode : nMode;
}

}  // namespace

void SendChatLine(const char16_t* pszText, const char16_t* pszWhisper, int nChatMode, uint32_t dwFlags,
                  bool bExpand) {
  t_NetSender sender;
  if (pszText == nullptr || !sender.Ready()) return;
  // The restriction stops the say modes alone; a restricted character's line in mode 2 still goes
  // to the hooks.
  if (IsSayMode(nChatMode) && IsOwnSayRestricted()) {
    PutSayRestrictedMsg();
    return;
  }
  const std::u16string text = bExpand ? ExpandChatTokens(pszText) : std::u16string(pszText);
  sender.m_pHooks->SendChatText(text, pszWhisper != nullptr ? pszWhisper : u"", nChatMode, dwFlags);
}

void RunChatLine(const char16_t* pszText, const char16_t* pszWhisper, int nChatMode, uint32_t dwFlags) {
  t_NetSender sender;
  if (pszText == nullptr || !sender.Ready()) return;
  const std::u16string line = ExpandChatTokens(pszText);
  std::u16string output;
  const int nResult = sender.m_pHooks->RunChatCommand(line, output);
  // The line is already expanded, so bExpand is false: a second pass would double the percent
  // signs again and turn "5%%" into "5%%%%". A result other than 0 or -1 shows nothing here.
  if (nResult == 0)
    SendChatLine(line.c_str(), pszWhisper, nChatMode != 0 ? nChatMode : DefaultChatMode(), dwFlags, false);
  else if (nResult == -1 && !output.empty())
    PutSysMsg(kSysChatType, kRefusedColorId, kRefusedMessage, output.c_str());
}

void RunChatLineIfAny(const char16_t* pszText, const char16_t* pszWhisper, int nChatMode) {
  if (pszText != nullptr) RunChatLine(pszText, pszWhisper, nChatMode, 0);
}
