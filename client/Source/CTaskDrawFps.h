// Task 152 of every mode: the FPS overlay. It averages the frame loop's
// timing records and, while the engine's FPS display flag is on, draws the
// frame rate, the step timings, the free texture memory and the display.
#pragma once

#include <Gam_CNTask.h>

#include <cstddef>

namespace qvk {
class CNRenderIfaceBase;
}

#include <array>
#include <cstdint>
#include <vector>

class CTaskDrawFps : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 152;
  static constexpr size_t kSamples = 1800;

  CTaskDrawFps();
  // Steps that advance the clock take the newest samples; draw steps queue
  // the packet.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  // The average of timing record 1, 2 or 3 over the samples taken (0 before
  // the first).
  double GetAverage(int32_t nRecordId) const;
  // An average as a share of the step period (1000 / step rate, whole
  // milliseconds), in per cent.
  static double PercentOfStep(double dAverageMs, uint32_t dwStepRate);

 private:
  static int32_t Draw(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload);
  void AddSamples();

  // One ring of samples per timing record.
  std::array<std::vector<uint64_t>, 3> m_Samples;
  size_t m_nNext = 0;
  size_t m_nCount = 0;
};
