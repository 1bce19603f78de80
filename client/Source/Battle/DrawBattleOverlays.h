// What the battle scene draws over the battle beside the combatants' own
// marks: the own walk's ground marker, the own fighter's timer dial (the
// escape gauge), the notices, the speech balloons of the fighters and the
// own status icons.
#pragma once

#include <Sys_CNVec.h>
#include <d3d9.h>

#include <cstdint>

class CBattleInstanceCl;
class CMyCharaDataCl;
class CStatusDraw;
struct t_BtlViewParam;

// The timer dial's base point on the left, and its right-hand place left of
// the status icons once the own fighter stands this far right.
constexpr float kTimerDialLeftX = 70.0f, kTimerDialRightX = 770.0f, kTimerDialY = 240.0f;
constexpr float kTimerDialSwitchX = 800.0f;
// The status icons' corner from the effect view's origin.
constexpr float kBtlStatusIconsX = 796.0f, kBtlStatusIconsY = 200.0f, kBtlStatusIconsDepth = 0.9999f;
// The balloons stand this many units above a fighter's feet.
constexpr float kBtlBalloonRise = 96.0f;

// In the battle view's transforms: the ground marker of the own walk, laid
// on the ground at the marker's x, while the own fighter walks or the
// pointer rests on the ground.
void DrawBattleOwnMarker(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, const CMyCharaDataCl& own);
// The timer dial's base point for the own fighter's x and the width of its
// status icon block.
qvk::CNVec2 BtlTimerDialPoint(float fOwnX, int32_t nIconsWidth);
// In the HUD states: the own character's escape gauge at the timer dial's
// place, at the own fighter's timer, while that timer runs.
void DrawBattleTimerDial(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, const CStatusDraw* pStatus);
// The battle's notices (joins, escapes) from the effect view's origin.
void DrawBattleNotices(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle);
// Unless a shot is taken: the speech balloon of each fighter that has one.
void DrawBattleBalloons(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, bool bShot);
// On the whole back buffer: the own fighter's status icons.
void DrawBattleStatusIcons(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, CStatusDraw* pStatus);
