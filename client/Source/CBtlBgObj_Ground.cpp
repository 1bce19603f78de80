#include "CBtlBgObj_Ground.h"

#include <cmath>

namespace {

constexpr int32_t kMinQuads = 8;

}  // namespace

bool CBtlBgObj_Ground::Load() {
  Release();
  const int32_t tileWidth = m_iFrameCount == 1 ? m_iSrcRight - m_iSrcLeft : m_iFrameWidth;
  if (!IsBankReady() || m_iSrcRight <= m_iSrcLeft || m_iSrcBottom <= m_iSrcTop || tileWidth <= 0)
    return false;
  const float width = m_fEndX - m_fStartX;
  const double tiles = std::trunc((static_cast<double>(tileWidth) - 1.0 + width) / tileWidth);
  if (!(tiles <= kMaxQuads)) return false;
  m_iQuadCount = tiles < kMinQuads ? kMinQuads : static_cast<int32_t>(tiles);
  m_Vertices.reserve(static_cast<size_t>(m_iQuadCount) * 6);
  for (int32_t q = 0; q < m_iQuadCount; ++q) {
    const float x0 = m_fStartX + q * width / m_iQuadCount;
    const float x1 = m_fStartX + (q + 1) * width / m_iQuadCount;
    for (const auto& [x, z] : {std::pair{x0, m_fFarZ},
                               {x0, m_fNearZ},
                               {x1, m_fFarZ},
                               {x1, m_fFarZ},
                               {x0, m_fNearZ},
                               {x1, m_fNearZ}}) {
      m_Vertices.push_back({x, 0.0f, z, 0, 0, 0.0f, 0.0f});
    }
  }
  m_bUvDirty = true;
  m_bLoaded = true;
  return true;
}

void CBtlBgObj_Ground::Release() {
  m_Vertices.clear();
  m_iQuadCount = 0;
  CBtlBgObj::Release();
}
