/*
 * Turns message numbers or caller formats into one chat line for the UI manager. Each variadic
 * entry point packs its arguments and passes them down to PutSysMsgColorV, the one place that
 * formats and hands over; the forms taking a colour id go through PutSysMsgV, which first resolves
 * it to a colour. The restriction check and the two refusal messages are separate: callers ask
 * first, then print the refusal themselves.
 */
#include "SysMsgOutput.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "MsgText.h"

#include <ZivA_CNColorMapper.h>

#include <string>

namespace {

constexpr int kSysChatType = 14;

}  // namespace

uint32_t GetLineColor(uint32_t dwColorId) {
  const qvk::CNColorMapper* mapper = g_pGameInterface ? g_pGameInterface->m_pColorMap : nullptr;
  return mapper ? mapper->GetColor(dwColorId) : 0xFFFFFFFF;
}

// The checks come before any formatting, so a dropped line costs nothing and the argument list
// stays unread. The text is built in a stack buffer that ends with this call.
void PutSysMsgColorV(int nChatType, uint32_t dwColor, uint32_t dwFlags, const char16_t* pszFormat,
                     va_list args) {
  CGameContextCl* context = GetGameContext();
  if (context == nullptr || context->m_pUIManager == nullptr || pszFormat == nullptr) return;
  char16_t line[kSysLineUnits];
  FormatWText2048(line, pszFormat, args);
  context->m_pUIManager->AddChatLine(static_cast<uint32_t>(nChatType), ChatTypeToMask(nChatType), dwFlags,
                                     dwColor, line);
}

void PutSysMsgV(int nChatType, uint32_t dwColorId, uint32_t dwFlags, const char16_t* pszFormat,
                va_list args) {
  PutSysMsgColorV(nChatType, GetLineColor(dwColorId), dwFlags, pszFormat, args);
}

// The stored text serves as the format, so the arguments passed must match that text's
// placeholders in number and type.
void PutSysMsg(int nChatType, uint32_t dwColorId, uint32_t nMessage, ...) {
  const std::u16string format = GetMsgText(nMessage);
  if (format.empty()) return;
  va_list args;
  va_start(args, nMessage);
  PutSysMsgV(nChatType, dwColorId, 0, format.c_str(), args);
  va_end(args);
}

void PutSysMsgF(int nChatType, uint32_t dwColorId, const char16_t* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  PutSysMsgV(nChatType, dwColorId, 0, pszFormat, args);
  va_end(args);
}

void PutSysMsgFEx(int nChatType, uint32_t dwColorId, uint8_t byFlag, const char16_t* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  PutSysMsgV(nChatType, dwColorId, byFlag ? kSysMsgExFlags : 0, pszFormat, args);
  va_end(args);
}

void PutSysMsgColorF(int nChatType, uint32_t dwColor, const char16_t* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  PutSysMsgColorV(nChatType, dwColor, 0, pszFormat, args);
  va_end(args);
}

bool IsOwnSayRestricted() {
  const CGameContextCl* pContext = GetGameContext();
  const CActorCl* pOwn = pContext != nullptr && pContext->m_pActorManager != nullptr
                             ? pContext->m_pActorManager->GetOwnActor()
                             : nullptr;
  // A missing own actor counts as restricted, so a caller that tests this first cannot go on
  // without a character.
  return pOwn == nullptr || (pOwn->GetStatusFlags() & kRestrictSay) != 0;
}

void PutSayRestrictedMsg() {
  PutSysMsg(kSysChatType, 32, 5100);
}

void PutItemOpRestrictedMsg() {
  PutSysMsg(kSysChatType, 64, 5102);
}
