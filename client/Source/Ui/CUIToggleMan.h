// The windows taken away for a while (the battle's "windows off"): each
// with its place and show state, in the order taken, put back together.
#pragma once

#include <cstdint>
#include <vector>

class CGWUISystem;

struct t_GWToggleData {
  uint32_t m_dwWindowId = 0;
  int32_t m_nX = 0, m_nY = 0, m_nWidth = 0, m_nHeight = 0;
  uint32_t m_dwState = 0;  // 0 hidden, 1 shown, 2 shown minimised
};

class CUIToggleMan {
 public:
  explicit CUIToggleMan(CGWUISystem* pUI) : m_pUI(pUI) {}

  // Records the window's place and state and closes it; nothing without
  // such a top-level window.
  void HideWindow(uint32_t dwWindowId);
  // Every recorded window that still exists goes back to its place and
  // state, in order; the list is emptied.
  void RestoreAll();
  void Clear() { m_Records.clear(); }
  const std::vector<t_GWToggleData>& GetRecords() const { return m_Records; }

 private:
  CGWUISystem* m_pUI;
  std::vector<t_GWToggleData> m_Records;
};
