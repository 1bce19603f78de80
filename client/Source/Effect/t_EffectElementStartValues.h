// The values of an element that its start reads (its first image, the
// effects it starts, the random ranges), shared by the description and the
// running copy's cold record.
#pragma once

#include <Sys_CNVec.h>

#include <cstdint>
#include <string>
#include <vector>

struct t_EffectElementStartValues {
  std::string m_strImage;
  std::vector<int32_t> m_vecStartEffectIds;
  qvk::CNVec3 m_avRandMin[6];
  qvk::CNVec3 m_avRandMax[6];
};
