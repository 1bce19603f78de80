// Bringing actors the client shows in one place onto the position, cell or
// walk the server reports: walking with a bounded catch-up speed where that
// is quick enough, jumping otherwise. The addressed actor is the one the
// server's message names.
#pragma once

#include "CWorldPath.h"

#include <Sys_CNVec.h>
#include <win32.h>

#include <cstdint>
#include <optional>

class CActorCl;

// The move block of a state record (field mask bit 1) and what comes with it.
struct t_ActorMoveBlock {
  POINT m_Waypoint{};
  POINT m_Goal{};
  POINT m_Waypoint2{-1, -1};
  POINT m_RecordCell{};
  qvk::CNVec2 m_ServerPos;
  float m_fMoveSpeed = 1.0f;
  uint8_t m_byRouteByte = 0;
  int32_t m_nSpeedMode = 1;
  int32_t m_nMoveModeA = 0;
  int32_t m_nMoveModeB = 0;
  int32_t m_nMoveKind = 0;
  CWorldPath m_Path;
};

struct t_ActorMotionArg {
  int32_t m_nMotion = 0;
  uint16_t m_ushArg = 0;
};

// Only while the actor walks: a server point farther than 60 (90 below
// speed 1) frames of walking puts it there and routes it on.
void SyncActorToServerPos(CActorCl* pAddressed, CActorCl* pActor, const qvk::CNVec2& serverPos,
                          POINT goalCell);
void CatchUpActorToCell(CActorCl* pAddressed, CActorCl* pActor, bool bPlaceAtOnce, POINT cell,
                        std::optional<int32_t> dir, std::optional<t_ActorMotionArg> motion);
void ApplyActorMoveBlock(CActorCl* pAddressed, CActorCl* pActor, bool bPlaceAtOnce,
                         const t_ActorMoveBlock& block);
// Stops the actor and puts it (with a carried partner) on the cell, turned
// to the direction when one is given (not forced).
void PlaceOnCell(CActorCl& actor, POINT cell, std::optional<int32_t> dir);
// The own actor's move answer (message 67): the speeds stored, then the walk
// kept when it already heads for the goal cell, else routed there from where
// it can be left; an actor more than 200 units short of the server's current
// cell (and nearer to it than to the goal) first walks to that cell at 1.2
// times the speed. In battle, or while faded out, it is placed on the
// current cell.
void ApplyMoveCorrection(CActorCl* pActor, POINT goal, POINT current, int32_t nSpeedMode, float fMoveSpeed);
// Message 361: u32 count at 24, entries {u64 uid, f32 x, f32 y} from 28.
void OnActorPositionList(CActorCl* pAddressed, const uint8_t* pMsg, size_t uSize);
// True while the game runs the battle mode.
bool IsBattleMode();
