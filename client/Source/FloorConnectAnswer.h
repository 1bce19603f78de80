// The floor-connect answer (game-server message 52) read into the own
// character's play-in data: the floor record (32), the play-time limit (191),
// the own character (33) with the creation records of its actor (37 to 42),
// the play-in words (196) and the own lists: items (54), displayed
// equipment (67), shortcuts (70) and the skill deck (73), techniques (92),
// action buffs (97), recipes (173), macros (182), friends (188) and titles
// (226). Other records are passed over.
#pragma once

#include <cstddef>
#include <cstdint>

class CMyCharaInfoCl;
class CPlayTimeLimit;

// The whole answer, header included: 1 when it was read, -1 when it is too
// short, its run is damaged or does not end, or its first three records are
// not 32, 191 and 33 in that order, or a list's decoder fails (out may then
// be partly filled). Record 191 updates the play-time limit, when there is
// one, without force.
int DecodeFloorConnectAnswer(const uint8_t* pMsg, size_t uSize, CMyCharaInfoCl& out, CPlayTimeLimit* pLimit);
