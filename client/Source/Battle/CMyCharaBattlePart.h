// The own character's battle displays: the position bar, the chain display
// and the result display, made and deleted with the own character's data.
#pragma once

#include "Battle/CBtlChainDisplay.h"
#include "Battle/CBtlPosBar.h"
#include "Battle/CBtlResultHud.h"

class CMyCharaBattlePart {
 public:
  CBtlPosBar m_PosBar;
  CBtlChainDisplay m_Chain;
  CBtlResultHud m_ResultHud;
};

// Null without the own character's data.
CMyCharaBattlePart* GetMyCharaBattlePart();
