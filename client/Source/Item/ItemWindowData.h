// What the item windows read of the game: the own actor and the request form
// of an item key.
#pragma once

#include "CUIRequestCl.h"
#include "ItemKey.h"

class CActorCl;

// The own actor of the game context's actor manager, or null.
const CActorCl* GetOwnItemActor();

inline t_UIItemKey ToUIItemKey(const t_ItemKey& key) {
  t_UIItemKey out;
  for (int i = 0; i < 4; ++i) out.m_adwWords[i] = key.m_adwWords[i];
  return out;
}
