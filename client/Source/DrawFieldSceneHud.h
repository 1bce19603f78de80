// What a field frame shows over each drawn character for the player: the
// two status gauges of the own character and its party members, the party
// icon and a hostile monster's level icon beside the name, the dial of a
// charge, the mark over a monster's head and the own target's marker.
#pragma once

#include "Ui/CGWDrawContext.h"

class CFloorCl;
struct t_FieldSceneActors;

// Over the layers, in the overhead states. Each drawn actor with a label or
// its name shown gets, unless a shot is taken, below its HUD base line (its
// label height above the feet, 16 pixels up), the first gauge (0x40) and 10
// pixels lower the second (0x80); a party member's icon stands left of the
// name, 10 pixels lower for each of the gauges, and a hostile monster's
// level icon 2 pixels right of it. Shots or not: the charge dial above the
// feet and the mark centred on a monster's head; the target marker on the
// target's feet only outside a shot.
void DrawFieldSceneHud(CGWDrawContext* ctx, const CFloorCl& floor, const t_FieldSceneActors& actors,
                       bool bShot);
