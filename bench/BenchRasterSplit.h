// The software device's share of drawn frames, split: the queue's work before
// any pixel, the drawing summed over the raster threads, and the calling
// thread's wait for bands still drawn by others. A drawn benchmark's
// argument "threads" chooses how many threads draw (0: ZORV_RASTER_THREADS,
// else the processor's cores).
#pragma once

#include <benchmark/benchmark.h>
#include <layer/d3d9_control.h>

#include <algorithm>

inline void UseBenchRasterThreads(int64_t threads) {
  layer::d3d9control::UseRasterThreads(static_cast<int>(threads));
}

class RasterSplit {
 public:
  // Around the part of each frame that draws (whole frames, or the loop).
  void Begin() { m_before = layer::d3d9control::CountedRasterTimes(); }
  void End() {
    const layer::d3d9control::RasterTimes now = layer::d3d9control::CountedRasterTimes();
    m_sum.splitRuns += now.splitRuns - m_before.splitRuns;
    m_sum.runMs += now.runMs - m_before.runMs;
    m_sum.prepareMs += now.prepareMs - m_before.prepareMs;
    m_sum.waitMs += now.waitMs - m_before.waitMs;
    m_sum.drawMs += now.drawMs - m_before.drawMs;
  }

  // Per frame: queue_ms the calling thread's time in the queue's runs, of it
  // prepare_ms before any pixel and wait_ms waiting; draw_ms the drawing on
  // every thread; split_runs the runs cut into bands.
  void Tell(benchmark::State& state) const {
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["threads"] = layer::d3d9control::RasterThreadCount();
    state.counters["queue_ms"] = m_sum.runMs / frames;
    state.counters["prepare_ms"] = m_sum.prepareMs / frames;
    state.counters["wait_ms"] = m_sum.waitMs / frames;
    state.counters["draw_ms"] = m_sum.drawMs / frames;
    state.counters["split_runs"] = static_cast<double>(m_sum.splitRuns) / frames;
  }

 private:
  layer::d3d9control::RasterTimes m_before, m_sum;
};
