/*
 * Shows emotes and talk over characters' heads and copies the talk to the chat. The two handlers
 * clear up after each other: an emote removes the actor's speech balloons, and a line of talk
 * erases its emotion icon.
 */
#include "RecvActorTalk.h"

#include "ActorReconcile.h"
#include "BalloonOutput.h"
#include "CActorCl.h"
#include "CEmotionIconManager.h"
#include "Chat/ActorFaceChat.h"
#include "GsRecvCommon.h"
#include "RecordFields.h"
#include "SysMsgOutput.h"

#include <Net_LeBytes.h>

#include <string>

using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr int kChatSystem = 14;
constexpr int kChatSay = 1;
constexpr int kChatParty = 4;
constexpr uint32_t kColourUnknownSpeaker = 4;
constexpr uint32_t kColourTalk = 5;
constexpr size_t kNameUnits = 32;
// The chat line's buffer, its terminator included.
constexpr size_t kLineUnits = 124;

}  // namespace

void RecvActorBalloon(const uint8_t* pMsg, size_t /*uSize*/) {
  const uint64_t qwId = NGetLE64(pMsg + 12);
  CActorCl* pActor = GsLookup(qwId, NGetLE32(pMsg + 20));
  if (pActor == nullptr) return;
  // A walking character keeps its way; the balloon shows all the same.
  if (!pActor->IsMoving()) {
    const POINT cell{static_cast<int32_t>(NGetLE32(pMsg + 24)), static_cast<int32_t>(NGetLE32(pMsg + 28))};
    PlaceOnCell(*pActor, cell, static_cast<int32_t>(NGetLE32(pMsg + 32)));
  }
  ShowEmotionIcon(qwId, static_cast<int32_t>(NGetLE32(pMsg + 36)));
  RemoveActorSpeechBalloons(qwId);
  ExpressActorEmote(*pActor, NGetLE32(pMsg + 36));
}

void RecvActorTalk(const uint8_t* pMsg, size_t uSize) {
  const uint64_t qwId = NGetLE64(pMsg + 12);
  // Read before the lookup, because the line of an unknown speaker is printed too.
  const std::u16string text = recfield::Text(pMsg, uSize, 88);
  const CActorCl* pActor = GsLookup(qwId, NGetLE32(pMsg + 20));
  // The server's texts are shown as they stand, never used as a format.
  if (pActor == nullptr) {
    PutSysMsgF(kChatSystem, kColourUnknownSpeaker, u"%s", text.c_str());
    return;
  }
  PutActorBalloon(qwId, kChatSay, 3, 1, 1, text.c_str());
  // 32 units are 64 bytes, so a name from offset 24 ends at 88, where the text begins.
  const std::u16string name = recfield::TextN(pMsg, uSize, 24, kNameUnits);
  std::u16string line = name.empty() ? text : name + u":\n" + text;
  // One unit is kept for the terminator: a line of 124 or more is cut to 123. Only the chat line
  // is cut; the balloon gets the whole text.
  if (line.size() >= kLineUnits) line.resize(kLineUnits - 1);
  PutSysMsgF(pActor->IsPartyNpc() ? kChatParty : kChatSay, kColourTalk, u"%s", line.c_str());
  // A party NPC's talk goes to the party channel above and is also spoken, with name and text kept
  // apart.
  if (pActor->IsPartyNpc()) SpeakPartyNpcTalk(qwId, name, text);
  EraseEmotionIcon(qwId);
}
