/*
 * Keeps a grid as one row-by-row array behind bounds-checked access.
 */
#include "CFieldLayer.h"

#include "CFieldLayerBuckets.h"

#include <algorithm>

// Defaulted here, where CFieldLayerBuckets is complete, because unique_ptr needs the full type to
// delete it.
CFieldLayer::CFieldLayer() = default;
CFieldLayer::~CFieldLayer() = default;
CFieldLayer::CFieldLayer(CFieldLayer&&) noexcept = default;
CFieldLayer& CFieldLayer::operator=(CFieldLayer&&) noexcept = default;

bool CFieldLayer::Init(int32_t nWidth, int32_t nHeight, int32_t nId, int32_t nFill) {
  m_nWidth = std::max(nWidth, 0);
  m_nHeight = std::max(nHeight, 0);
  m_nId = nId;
  // Old values stay by array position, not by coordinate: after a change of width from 4 to 5, the
  // value of (0, 1), index 4, is found at (4, 0).
  m_Cells.resize(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight), nFill);
  m_fScrollX = m_fScrollY = 0.0f;
  return true;
}

int32_t CFieldLayer::GetCell(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return -1;
  return m_Cells[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)];
}

void CFieldLayer::SetCell(int32_t x, int32_t y, int32_t nValue) {
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
  m_Cells[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)] = nValue;
}

bool CFieldLayer::CreateBuckets() {
  if (!m_pBuckets) m_pBuckets = std::make_unique<CFieldLayerBuckets>();
  return true;
}
