// What one walk through a frame's cells may do, for a draw or a hit
// collection: nesting stops at kMaxDepth levels, and the parts visited are
// counted in all, since a cell that nests the animation showing it twice
// doubles the work at every level. A walk stops once its parts are spent.
#pragma once

#include <cstdint>

class CSprWalkBudget {
 public:
  static constexpr int kMaxDepth = 127;
  static constexpr uint32_t kMaxParts = 16384;

  // Counts one part; false once kMaxParts were counted, and from then on.
  bool TakePart() {
    if (m_nParts == kMaxParts) {
      m_bSpent = true;
      return false;
    }
    ++m_nParts;
    return true;
  }
  bool IsSpent() const { return m_bSpent; }
  // After a spent walk: a log line that the walk (pszWalk) of the file was
  // stopped, once for each owner of *pLogged.
  void Report(const char* pszWalk, const char* pszFile, bool* pLogged) const;

 private:
  uint32_t m_nParts = 0;
  bool m_bSpent = false;
};
