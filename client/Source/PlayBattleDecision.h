// What the field's step makes of a battle start that has arrived (the own
// character's battle state 1, or a pending battle in the play session):
// the field waits, its input blocked, until the own actor and the character
// it faces stand on their start points, at most 5,000 ms from the start's
// arrival; then the battle opens. A battle that cannot open fails to start:
// the field forgets it and walks on.
#pragma once

#include <cstdint>

class CActorCl;
class CMyCharaDataCl;
class CPlaySessionCl;

enum class EPlayBattleStep { None, Wait, Open };

// Sets the battle state to 1 when a start is there. Without the own actor
// the field waits.
EPlayBattleStep DecidePlayBattle(CMyCharaDataCl& own, const CPlaySessionCl& session, const CActorCl* pOwnActor,
                                 uint32_t dwNow);
// The start of the pending battle fails, as when its battle could not be
// made: one log line with the reason, no answer to the server, the pending
// battle and the battle state (with its start points) dropped, so that the
// field's input is free again.
void FailBattleStart(CMyCharaDataCl& own, CPlaySessionCl& session, const char* pszReason);
