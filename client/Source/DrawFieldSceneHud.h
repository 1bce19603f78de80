// What a field frame shows over each drawn character for the player: the
// two status gauges of the own character and its party members, and the
// party icon beside the name of a character in a party.
#pragma once

#include "Ui/CGWDrawContext.h"

class CFloorCl;
struct t_FieldSceneActors;

// Over the layers, in the overhead states; nothing while a shot is taken.
// Each drawn actor with a label or its name shown gets, below its HUD base
// line (its label height above the feet, 16 pixels up), the first gauge
// (0x40) and 10 pixels lower the second (0x80); a party member's icon
// stands left of the name, 10 pixels lower for each of the gauges.
void DrawFieldSceneHud(CGWDrawContext* ctx, const CFloorCl& floor, const t_FieldSceneActors& actors,
                       bool bShot);
