// What the cases of the game-server receive callback share: the managers
// they reach (each null when absent), the answer and drop forms of the
// link's messenger, replies built inside the callback, and the hand-over of
// a whole message to its owner.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ENetOwnerMsg.h"

class CActorCl;
class CActorManagerCl;
class CFloorCl;
class CGameContextCl;
class CMyCharaDataCl;
class CNetPlayHooks;
class CNetRequest;

CGameContextCl* GsGame();
CMyCharaDataCl* GsOwnCharaData();
CActorManagerCl* GsActorManager();
CActorCl* GsOwnActor();
// The actor manager's find, which never asks the server.
CActorCl* GsFindActor(uint64_t qwId);
// The receive context's lookup; bRequest false only checks the ids and floor.
CActorCl* GsLookup(uint64_t qwId, uint32_t dwFloorId, bool bRequest = true);
CFloorCl* GsFindFloor(uint32_t dwFloorId);
CNetPlayHooks* GsHooks();

// Hands the message to the messenger as the answer of the waiting request
// with its number, keeping uKeep bytes (at most the message); true when a
// request took it.
bool GsStoreAnswer(const uint8_t* pMsg, size_t uSize, size_t uKeep);
// Removes the waiting request with the message's number.
void GsDropWaiting(const uint8_t* pMsg);
// Sends a reply laid out by a case on the game-server link as it stands (its
// message number included); nothing while the link is not started.
void GsSendReply(const CNetRequest& reply);
// A reply of uSize bytes to the question pQuestion: type, size, the
// question's message number, the rest cleared.
CNetRequest GsReplyTo(uint8_t* pBuffer, uint16_t ushType, uint16_t ushSize, const uint8_t* pQuestion);

// Checks the record run from uFirst (CChunkRun::Check); a damaged run is
// logged with the message's type and false comes back, so that the case
// changes nothing.
bool GsCheckRun(const uint8_t* pMsg, size_t uSize, size_t uFirst, size_t (*pfnMinSize)(uint16_t));
// A count of uWidth-byte entries from uFirst that passes the message's end
// is logged and false comes back.
bool GsCheckCount(const uint8_t* pMsg, size_t uSize, size_t uFirst, int64_t nCount, size_t uWidth);

// A line in the global log, when there is one.
void GsLog(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// Puts the own view's centre on the actor (its world point and the view's
// centre offset) at zoom 1.0 and rebuilds the view of the actor's floor at
// once; the own actor's movement brings the view back at its next step.
void CenterViewOnActor(const CActorCl& actor);

// Gives the whole message to its owner through the play hooks.
void GsToOwner(ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize);
// A message for something no owner of this client keeps (a window the
// client never creates): one log line per type and owner for each run.
void GsIgnoreOnce(uint16_t ushType, const char* pszWhat);
