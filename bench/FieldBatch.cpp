// The field draw batch of a full 800x600 view on the software device: a
// floor built from a 48 x 40 map of 64 x 32 cells whose view is all tiles (a
// ground layer of eight tiles from one image, a second tile layer of half-transparent
// patches on a third of its cells, and an object layer of two-part trees
// every few cells). Measured: the batch's frame (reset and the packets of
// the view, as the draw task makes them) and the whole frame with its
// thirteen draw lists drawn in one scene. The files are written with the
// test-support writers and loaded through the file system as the game loads
// them. Headless host, one core; no clear or present.
#include <benchmark/benchmark.h>

#include "BenchFloor.h"

namespace {

using benchfloor::Field;

Field& TheField() {
  static Field field;
  return field;
}

void Counters(benchmark::State& state, Field& field) {
  uint32_t triangles = 0;
  for (const auto& packet : field.floor->m_DrawCtx.m_DrawBatch.GetPackets())
    triangles += packet.m_nPrimitiveCount;
  state.counters["packets"] = double(field.floor->m_DrawCtx.m_DrawBatch.GetPackets().size());
  state.counters["quads"] = triangles / 2.0;
}

void BM_FieldBatchPackets(benchmark::State& state) {
  Field& field = TheField();
  for (auto _ : state) field.Build();
  Counters(state, field);
}
BENCHMARK(BM_FieldBatchPackets)->Unit(benchmark::kMillisecond);

void BM_FieldBatchFrame(benchmark::State& state) {
  Field& field = TheField();
  for (auto _ : state) {
    field.Build();
    field.DrawLists();
  }
  Counters(state, field);
}
BENCHMARK(BM_FieldBatchFrame)->Unit(benchmark::kMillisecond);

}  // namespace
