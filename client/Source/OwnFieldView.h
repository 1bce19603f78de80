// The own character's view of the field: its movement keeps the view on the
// own actor each frame, and the play screen's draw sets the current floor's
// field view from it.
#pragma once

class CActorCl;
class CFloorCl;
class CMyCharaDataCl;

// The view centre follows the actor: its world point plus the centre
// offset, kept inside the map while the own data's switch asks for it,
// rounded to whole units; the zoom is the own input's (1.0 until it has
// run). The actor's cell and the walkable mark of the node under it are
// kept too.
void FollowOwnActor(CMyCharaDataCl& data, const CActorCl& own);

// The floor's field view, grid geometry and draw words from the own view;
// the draw batch is asked for the tiles the view shows.
void ApplyOwnFieldView(CFloorCl& floor, const CMyCharaDataCl& data);
