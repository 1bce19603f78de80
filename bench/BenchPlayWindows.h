// Shows windows of the play screen's table that the UI manager made.
#pragma once

#include <CGWBase.h>
#include <CGWPlayWindows.h>
#include <CGWUIManager.h>

#include <algorithm>
#include <climits>
#include <vector>

inline bool IsShownWindow(const CGWBase* window) {
  return (window->GetStyle() & GWS_VISIBLE) != 0;
}

// Hidden windows of the table shown in its order until nMost of its windows
// stand shown, those shown already counted; the skipped id is left as it is.
// How many stand shown.
inline int OpenTableWindows(CGWUIManager& manager, int nMost, uint32_t dwSkip = 0) {
  size_t count = 0;
  const t_PlayWindowRow* rows = PlayWindowRows(&count);
  std::vector<CGWBase*> windows;
  for (size_t i = 0; i < count; ++i) {
    CGWBase* window = manager.GetPlayWindow(rows[i].m_dwId);
    if (CGWBase::IsCreated(window) && rows[i].m_dwId != dwSkip) windows.push_back(window);
  }
  int open = static_cast<int>(std::count_if(windows.begin(), windows.end(), IsShownWindow));
  for (CGWBase* window : windows) {
    if (open >= nMost) break;
    if (IsShownWindow(window)) continue;
    window->ShowWindow(GW_SW_NORMAL);
    ++open;
  }
  return open;
}

// How many windows of the table exist (each of them now shown).
inline int OpenEveryTableWindow(CGWUIManager& manager) {
  return OpenTableWindows(manager, INT_MAX);
}
