/*
 * Turns text requests for a character into calls on the speech or message balloon manager of the
 * game context. The speech variants with variable arguments all funnel through PutActorChatLineV
 * or directly into PutActorChatLineColorV, which does the formatting, stripping and adding. Both
 * kinds of balloon clear the character's holder before adding, so one request replaces the
 * previous one instead of queueing behind it.
 */
#include "BalloonOutput.h"

#include "CGameContextCl.h"
#include "CMsgBalloonManager.h"
#include "CSpeechBalloonManager.h"
#include "MsgText.h"
#include "SysMsgOutput.h"

namespace {

// Looked up on each call and null without a context, so callers must test the result.
CSpeechBalloonManager* SpeechBalloons() {
  CGameContextCl* context = GetGameContext();
  return context ? context->m_pSpeechBalloons : nullptr;
}

}  // namespace

void PutActorChatLineColorV(uint64_t qwId, int /*nChatType*/, uint32_t /*dwColor*/, uint8_t byTag,
                            uint8_t byRemovalMark, uint32_t dwFlags, const char16_t* pszFormat,
                            va_list args) {
  CSpeechBalloonManager* balloons = SpeechBalloons();
  // Every check comes before the holder is fetched, so a rejected call leaves the balloon already
  // shown untouched.
  if (qwId == 0 || balloons == nullptr || pszFormat == nullptr) return;
  CSpeechBalloonChara* holder = balloons->GetChara(qwId);
  // Clearing happens before formatting, so the old text goes even when the new line turns out
  // empty.
  holder->ClearMessages();
  char16_t line[kBalloonLineUnits];
  FormatBalloonText(line, pszFormat, args);
  char16_t stripped[kBalloonLineUnits];
  // Markup is removed after formatting, so markup brought in by the arguments is stripped as well
  // as that in the format itself.
  StripChatMarkup(stripped, line, kBalloonLineUnits);
  balloons->AddMessage(holder, dwFlags, stripped, byTag != 0, byRemovalMark != 0);
}

void PutActorChatLineV(uint64_t qwId, int nChatType, uint32_t dwColorId, uint8_t byTag, uint32_t dwFlags,
                       const char16_t* pszFormat, va_list args) {
  // The removal mark is fixed at 0 here; only PutActorChatLineColor and direct callers of the
  // function below can set it.
  PutActorChatLineColorV(qwId, nChatType, dwColorId, byTag, 0, dwFlags, pszFormat, args);
}

void PutActorChatLine(uint64_t qwId, int nChatType, uint32_t dwColorId, uint8_t byTag,
                      const char16_t* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  // The list is handed on and consumed there, so it must not be read again before va_end.
  PutActorChatLineV(qwId, nChatType, dwColorId, byTag, 0, pszFormat, args);
  va_end(args);
}

void PutActorChatLineEx(uint64_t qwId, int nChatType, uint32_t dwColorId, uint8_t byTag, uint8_t byFlag,
                        const char16_t* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  // Any non-zero byte selects kChatLineExFlags; the byte's own value is not passed on.
  PutActorChatLineV(qwId, nChatType, dwColorId, byTag, byFlag ? kChatLineExFlags : 0, pszFormat, args);
  va_end(args);
}

void PutActorChatLineColor(uint64_t qwId, int nChatType, uint32_t dwColor, uint8_t byTag,
                           uint8_t byRemovalMark, const char16_t* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  PutActorChatLineColorV(qwId, nChatType, dwColor, byTag, byRemovalMark, 0, pszFormat, args);
  va_end(args);
}

void PutActorBalloon(uint64_t qwId, int nChatType, uint32_t dwColorId, uint8_t byTag, uint8_t byFlag,
                     const char16_t* pszText) {
  // The text goes in as an argument and not as the format, so a percent sign in it, as in "50%",
  // is shown as written. A null text becomes an empty one, which still clears the balloon.
  PutActorChatLineEx(qwId, nChatType, dwColorId, byTag, byFlag, u"%s", pszText != nullptr ? pszText : u"");
}

void RemoveActorSpeechBalloons(uint64_t qwId) {
  CSpeechBalloonManager* balloons = SpeechBalloons();
  if (qwId != 0 && balloons != nullptr) balloons->RemoveChara(qwId);
}

void ClearMarkedSpeechBalloons() {
  if (CSpeechBalloonManager* balloons = SpeechBalloons()) balloons->ClosePageBalloons();
}

void PutActorMsgBalloonColor(uint64_t qwId, const char16_t* pszText1, uint32_t dwColor1,
                             const char16_t* pszText2, uint32_t dwColor2, const char16_t* pszText3,
                             uint32_t dwColor3, int32_t iCountdown, bool bAutoClose) {
  CGameContextCl* context = GetGameContext();
  CMsgBalloonManager* balloons = context ? context->m_pMsgBalloons : nullptr;
  // Unlike the speech side, null texts are not rejected here; they are passed on to the manager.
  if (qwId == 0 || balloons == nullptr) return;
  CMsgBalloonChara* holder = balloons->GetChara(qwId);
  holder->ClearMessages();
  balloons->AddMessage(holder, kMsgBalloonFont, {pszText1, pszText2, pszText3},
                       {dwColor1, dwColor2, dwColor3}, iCountdown, bAutoClose);
}

void PutActorMsgBalloon(uint64_t qwId, const char16_t* pszText1, uint32_t dwColorId1,
                        const char16_t* pszText2, uint32_t dwColorId2, const char16_t* pszText3,
                        uint32_t dwColorId3, int32_t iCountdown, bool bAutoClose) {
  // Colour ids are mapped to colours only here; callers that already hold colours use
  // PutActorMsgBalloonColor directly.
  PutActorMsgBalloonColor(qwId, pszText1, GetLineColor(dwColorId1), pszText2, GetLineColor(dwColorId2),
                          pszText3, GetLineColor(dwColorId3), iCountdown, bAutoClose);
}
