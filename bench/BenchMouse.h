// The UI benchmarks' mouse: across an area, a click every 16 frames.
#pragma once

#include "UiInput.h"

#include <win32.h>

#include <algorithm>
#include <cstdint>

inline void StepBenchMouse(UiInput& input, int step, const RECT& area, uint32_t elapsedMs) {
  input.MoveTo(area.left + (step * 7) % std::max<int>(1, area.right - area.left),
               area.top + (step * 3) % std::max<int>(1, area.bottom - area.top));
  if (step % 16 == 0) input.Button(0, true);
  if (step % 16 == 1) input.Button(0, false);
  input.Step(elapsedMs);
}
