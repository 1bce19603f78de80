// An actor's action buffs as the status icons read them, and the icons of
// the panel-only statuses drawn into a panel of the play screen.
#pragma once

#include "CStatusDraw.h"

#include <cstdint>

class CActorCl;
struct IDirect3DDevice9;

CStatusBuffList StatusBuffsOf(const CActorCl& actor);
// From pos {x, y, depth}, 16 pixels apart, seven to a row; how many were
// drawn (0 without the game's status draw).
int32_t DrawActorStatusIcons(IDirect3DDevice9* pDevice, const CActorCl& actor, const float pos[3]);
