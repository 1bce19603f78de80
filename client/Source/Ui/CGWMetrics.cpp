/*
 * Fills the metric table with its default values and the given screen size, and guards later
 * changes by index.
 */
#include "CGWMetrics.h"

namespace {

struct MetricRange {
  int first;
  int last;
  int32_t value;
};

// Both ends of a range are included, and indexes in no range stay 0. Each last index must stay
// below kCount, because the constructor writes without a check: {21, 24, 23} sets four metrics to
// 23.
constexpr MetricRange kDefaults[] = {
    {1, 2, 8},
    {5, 8, 16},
    {9, 10, 3},
    {17, 18, 16},
    {21, 24, 23},
    {25, 26, 8},
    {29, 30, 16},
    {31, 31, 0},
    {32, 32, 24},
    {33, 33, -52},
    {34, 34, -36},
    {35, 35, -16},
    {36, 36, static_cast<int32_t>(0xFF8080FF)},
    {37, 37, static_cast<int32_t>(0xFF4040FF)},
    {38, 38, static_cast<int32_t>(0xFF9494E4)},
    {39, 39, static_cast<int32_t>(0xFF5656E4)},
    {40, 43, static_cast<int32_t>(0xFF403080)},
    {44, 44, 4},
    {45, 45, 7},
    {46, 46, 4},
    {47, 48, 24},
    {49, 50, 16},
    {51, 51, 8},
    {52, 55, 16},
    {56, 56, 18},
    {57, 57, 3},
    {58, 59, 4},
    {60, 60, 16},
    {61, 61, 12},
    {62, 62, 20},
    {63, 63, 500},
    {64, 64, 100},
    {65, 65, 500},
    {66, 66, 100},
};

}  // namespace

CGWMetrics::CGWMetrics(int screenW, int screenH) : m_nMetric{} {
  for (const MetricRange& r : kDefaults) {
    for (int i = r.first; i <= r.last; ++i) m_nMetric[i] = r.value;
  }
  // No default range covers these two indexes, so the screen size is their only source.
  m_nMetric[GWM_SCREEN_W] = screenW;
  m_nMetric[GWM_SCREEN_H] = screenH;
}

void CGWMetrics::SetMetric(int index, int value) {
  if (index >= 0 && index < kCount) m_nMetric[index] = value;
}
