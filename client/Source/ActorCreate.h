// Actors made from the game server's record runs and taken away again.
#pragma once

#include <cstddef>
#include <cstdint>

class CActorCl;
class CActorListCl;
struct t_ActorCreateInfo;

// The actor list of the floor of that id in the game context's floor
// manager; null without either.
CActorListCl* FindFloorActorList(uint32_t dwFloorId);
// Applies one of the records 35 to 42 and 195 of an actor to its creation
// record; false for another id.
bool ReadActorInfoRecord(const uint8_t* pRecord, size_t uSize, t_ActorCreateInfo& info);
// Reads the record run that begins uFirst bytes into the message (null:
// defaults) into a creation record, makes the actor on the floor's list,
// then reads the run again for the NPC extensions and the actor's route.
// Null without a game context, a floor of that id with its actor list, or
// when the actor cannot be made.
CActorCl* CreateActorCl(uint32_t dwFloorId, uint64_t qwUid, const uint8_t* pMsg, size_t uMsgSize,
                        size_t uFirst);
// The UI manager's player menu closes when it is the uid's (nothing
// without a game context or UI manager).
void CloseActorMenuCl(uint64_t qwUid);
// Closes the uid's player menu and takes the actor of the uid (the given
// one, or the manager's) out of its floor list, the balloons, the actor manager (which deletes it) and the
// receive context's requested actors. True.
bool RemoveActorCl(uint64_t qwUid, CActorCl* pActor, int nFlag);
// The receive context's lookup (an unknown uid is queued for a request when
// bRequest), answering only with an actor that the actor manager holds.
CActorCl* FindActorOrRequestCl(uint64_t qwUid, uint32_t dwFloorId, bool bRequest);
