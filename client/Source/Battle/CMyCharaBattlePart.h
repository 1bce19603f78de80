// The own character's battle displays: the position bar, the chain display,
// the result display, the battle cursor (the help animation) and the escape
// gauge, made and deleted with the own character's data.
#pragma once

#include "Battle/CBtlChainDisplay.h"
#include "Battle/CBtlPosBar.h"
#include "Battle/CBtlResultHud.h"
#include "CEscapeAnim.h"
#include "CHelpSprite.h"

class CMyCharaBattlePart {
 public:
  // The cursor's files load with the part, through the game interface.
  CMyCharaBattlePart();

  CBtlPosBar m_PosBar;
  CBtlChainDisplay m_Chain;
  CBtlResultHud m_ResultHud;
  CHelpSprite m_Cursor;
  CEscapeAnim m_Escape;
};

// Null without the own character's data.
CMyCharaBattlePart* GetMyCharaBattlePart();
