/*
 * Reads the actor, the script name and the parameters out of the message and hands them to the
 * event manager. A missing game context, a missing manager and a refused start all end in
 * TellStartFailed.
 */
#include "RecvEventStart.h"

#include "BalloonOutput.h"
#include "CEventManagerCl.h"
#include "CGameContextCl.h"
#include "NetRequestSenders.h"
#include "SysMsgOutput.h"

#include <Bas_GNStr.h>
#include <Net_LeBytes.h>

#include <cstring>
#include <string>

namespace {

constexpr size_t kActorAt = 12;
constexpr size_t kSpeakerAt = 24;
constexpr size_t kNameAt = 32;
constexpr size_t kNameBytes = 64;
// The parameters follow the name field directly: 32 + 64 = 96.
constexpr size_t kParamsAt = 96;
constexpr int kChatSystem = 14;
constexpr uint32_t kFailColour = 4;

void TellStartFailed(uint64_t qwSpeaker, const std::string& name) {
  const std::u16string text = u"Script:" + qvk::NToWString(name);
  PutActorBalloon(qwSpeaker, 1, 3, 1, 0, text.c_str());
  // The text goes in as an argument of "%s", so a percent sign in a script name is printed and not
  // taken as a format.
  PutSysMsgF(kChatSystem, kFailColour, u"%s", text.c_str());
  NetSendEventEnd(name.c_str(), nullptr);
}

}  // namespace

void RecvEventStart(const uint8_t* pMsg, size_t /*uSize*/) {
  const uint64_t qwActor = qvk::NGetLE64(pMsg + kActorAt);
  // An actor id of 0 ends the call without any failure report.
  if (qwActor == 0) return;
  const char* pszName = reinterpret_cast<const char*>(pMsg + kNameAt);
  // A name that fills all 64 bytes has no closing zero, so the length is bounded by the field.
  const std::string name(pszName, strnlen(pszName, kNameBytes));
  CEventManagerCl::Params params{};
  for (size_t i = 0; i < params.size(); ++i) params[i] = qvk::NGetLE32(pMsg + kParamsAt + 4 * i);
  CGameContextCl* pGame = GetGameContext();
  CEventManagerCl* pEvents = pGame != nullptr ? pGame->m_pEventManager : nullptr;
  if (pEvents == nullptr || pEvents->StartEventFromServer(name.c_str(), params, 0, qwActor) == nullptr)
    TellStartFailed(qvk::NGetLE64(pMsg + kSpeakerAt), name);
}
