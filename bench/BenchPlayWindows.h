// Shows every window of the play screen's table that the UI manager made.
#pragma once

#include <CGWPlayWindows.h>
#include <CGWUIManager.h>

// How many windows of the table exist (each of them now shown).
inline int OpenEveryTableWindow(CGWUIManager& manager) {
  size_t count = 0;
  const t_PlayWindowRow* rows = PlayWindowRows(&count);
  int open = 0;
  for (size_t i = 0; i < count; ++i) {
    CGWBase* window = manager.GetPlayWindow(rows[i].m_dwId);
    if (!CGWBase::IsCreated(window)) continue;
    if ((window->GetStyle() & GWS_VISIBLE) == 0) window->ShowWindow(GW_SW_NORMAL);
    ++open;
  }
  return open;
}
