// LZ1 and LZ2 decoding beside LZ4's decoder on the same inputs, LZ2 and LZ4
// in turn for a ratio taken under the same load, and memcpy of the decoded
// size, the physical limit. The inputs are what the codecs carry: batches of
// game messages of one size, and a 1 MB data file.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "Sys_CNLZComp.h"
#include "Sys_CNLzComp2.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kDataFile = 1 << 20;
// Messages of one size decoded per round, so that one round is not one tiny call.
constexpr size_t kBatch = 64;

void PutLE(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A name in 8-bit Japanese text: two-byte katakana, sometimes a Latin tail.
void PutName(Bytes& out, std::mt19937& rng) {
  static const uint8_t kKana[] = {0x41, 0x43, 0x45, 0x4A, 0x4C, 0x4E, 0x5E, 0x60, 0x69, 0x8B, 0x93};
  const uint32_t units = 2 + rng() % 5;
  for (uint32_t i = 0; i < units; ++i) {
    out.push_back(0x83);
    out.push_back(kKana[rng() % std::size(kKana)]);
  }
  if (rng() % 4 == 0) out.insert(out.end(), {'_', 'B', 'o', 'w'});
  out.push_back(0);
}

// One record as the server sends them: a kind, a sequence number, a
// character out of a small crowd, a position that moves a little, a few
// small values and now and then a name or a chat line.
void PutRecord(Bytes& out, std::mt19937& rng, uint32_t& seq, int32_t (&pos)[2]) {
  static const char* const kChat[] = {"\x82\xa8\x82\xcd\x82\xe6\x82\xa4", "lfg north gate",
                                      "\x82\xa0\x82\xe8\x82\xaa\x82\xc6", "trade 3x potion"};
  const uint32_t kind = rng() % 6;
  PutLE(out, 0x0400 + kind, 2);
  PutLE(out, seq++, 4);
  PutLE(out, 0x00A10000u + rng() % 40, 4);
  for (int32_t& p : pos) {
    p += static_cast<int32_t>(rng() % 9) - 4;
    PutLE(out, static_cast<uint32_t>(p), 4);
  }
  PutLE(out, 100 + rng() % 900, 2);
  PutLE(out, rng() % 4, 1);
  if (kind == 2) PutName(out, rng);
  if (kind == 5) {
    const char* line = kChat[rng() % std::size(kChat)];
    out.insert(out.end(), line, line + std::strlen(line) + 1);
  }
}

Bytes MakeMessage(uint32_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  uint32_t seq = rng() % 100000;
  int32_t pos[2] = {static_cast<int32_t>(rng() % 4096), static_cast<int32_t>(rng() % 4096)};
  Bytes out;
  while (out.size() < size) PutRecord(out, rng, seq, pos);
  out.resize(size);
  return out;
}

// A data file: fixed 96-byte item records (ID, name, class, stats, price,
// flags, zero padding) behind a short header.
Bytes MakeDataFile() {
  std::mt19937 rng(99);
  Bytes out = {'I', 'T', 'E', 'M', 1, 0, 0, 0};
  for (uint32_t id = 1; out.size() < kDataFile; ++id) {
    const size_t start = out.size();
    PutLE(out, id, 4);
    PutName(out, rng);
    out.resize(start + 32, 0);
    PutLE(out, rng() % 12, 2);
    for (int i = 0; i < 8; ++i) PutLE(out, rng() % 4 ? rng() % 50 : 0, 2);
    PutLE(out, (1 + rng() % 200) * 10, 4);
    PutLE(out, rng() % 2 ? 0x10 : 0x11, 4);
    out.resize(start + 96, 0);
  }
  out.resize(kDataFile);
  return out;
}

// The inputs for one size: kBatch messages, or the one data file.
std::vector<Bytes> MakeInputs(uint32_t size) {
  if (size == kDataFile) return {MakeDataFile()};
  std::vector<Bytes> inputs;
  for (uint32_t i = 0; i < kBatch; ++i) inputs.push_back(MakeMessage(size, i + 1));
  return inputs;
}

template <typename Encode>
Bytes Compress(const Bytes& input, Encode encode) {
  Bytes out(input.size() * 2 + 16);
  uint32_t written = 0;
  encode(out.data(), static_cast<uint32_t>(out.size()), written, input.data(),
         static_cast<uint32_t>(input.size()));
  out.resize(written);
  return out;
}

bool Lz4Encode(void* dst, uint32_t dstSize, uint32_t& written, const void* src, uint32_t srcSize) {
  const int n = LZ4_compress_default(static_cast<const char*>(src), static_cast<char*>(dst),
                                     static_cast<int>(srcSize), static_cast<int>(dstSize));
  written = static_cast<uint32_t>(n);
  return n > 0;
}

bool Lz4Decode(void* dst, uint32_t dstSize, uint32_t& written, const void* src, uint32_t srcSize) {
  const int n = LZ4_decompress_safe(static_cast<const char*>(src), static_cast<char*>(dst),
                                    static_cast<int>(srcSize), static_cast<int>(dstSize));
  written = n < 0 ? 0 : static_cast<uint32_t>(n);
  return n >= 0;
}

// The inputs of one size packed by one codec, with room to decode them into.
struct Batch {
  template <typename Encode>
  Batch(uint32_t size, Encode encode) : inputs(MakeInputs(size)) {
    for (const Bytes& input : inputs) {
      streams.push_back(Compress(input, encode));
      outs.emplace_back(input.size());
      inBytes += input.size();
      streamBytes += streams.back().size();
    }
  }

  // Decodes every stream once; false when a decoded size differs.
  template <typename Decode>
  bool Round(Decode decode) {
    bool sizesMatch = true;
    for (size_t i = 0; i < inputs.size(); ++i) {
      uint32_t written = 0;
      decode(outs[i].data(), static_cast<uint32_t>(outs[i].size()), written, streams[i].data(),
             static_cast<uint32_t>(streams[i].size()));
      sizesMatch = sizesMatch && written == inputs[i].size();
    }
    benchmark::ClobberMemory();
    return sizesMatch;
  }

  std::vector<Bytes> inputs;
  std::vector<Bytes> streams;
  std::vector<Bytes> outs;
  size_t inBytes = 0;
  size_t streamBytes = 0;
};

// Decodes every stream of the batch each round; the output is checked once
// after timing.
template <typename Encode, typename Decode>
void RunDecode(benchmark::State& state, Encode encode, Decode decode) {
  Batch batch(static_cast<uint32_t>(state.range(0)), encode);
  for (auto _ : state) {
    if (!batch.Round(decode)) state.SkipWithError("decoded size differs");
  }
  if (batch.outs != batch.inputs) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * batch.inBytes));
  state.counters["ratio"] = static_cast<double>(batch.streamBytes) / static_cast<double>(batch.inBytes);
}

void BM_Lz1Decode(benchmark::State& state) {
  RunDecode(state, qvk::NLZCompress, qvk::NLZDecompress);
}

void BM_Lz2Decode(benchmark::State& state) {
  qvk::CNLzComp2 codec;
  RunDecode(
      state, [&](auto&&... args) { return codec.Compress(args...); }, qvk::NLZDecompress2);
}

void BM_Lz4Decode(benchmark::State& state) {
  RunDecode(state, Lz4Encode, Lz4Decode);
}

// LZ2 and LZ4 batch by batch in turn, each timed on its own: the load of a
// shared machine changes over seconds and would otherwise fall on one of them
// only. Reports each one's output throughput and LZ2's over LZ4's ("speed").
void BM_Lz2VersusLz4(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  qvk::CNLzComp2 codec;
  const uint32_t size = static_cast<uint32_t>(state.range(0));
  Batch lz2(size, [&](auto&&... args) { return codec.Compress(args...); });
  Batch lz4(size, Lz4Encode);
  Clock::duration lz2Time{};
  Clock::duration lz4Time{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    const bool lz2Sizes = lz2.Round(qvk::NLZDecompress2);
    const Clock::time_point t1 = Clock::now();
    const bool lz4Sizes = lz4.Round(Lz4Decode);
    lz2Time += t1 - t0;
    lz4Time += Clock::now() - t1;
    if (!lz2Sizes || !lz4Sizes) state.SkipWithError("decoded size differs");
  }
  if (lz2.outs != lz2.inputs || lz4.outs != lz4.inputs) state.SkipWithError("decoded bytes differ");
  const double bytes = static_cast<double>(state.iterations() * lz2.inBytes);
  const double lz2Rate = bytes / std::chrono::duration<double>(lz2Time).count();
  const double lz4Rate = bytes / std::chrono::duration<double>(lz4Time).count();
  state.counters["lz2_B/s"] = lz2Rate;
  state.counters["lz4_B/s"] = lz4Rate;
  state.counters["speed"] = lz2Rate / lz4Rate;
}

void BM_MemcpyOutput(benchmark::State& state) {
  const std::vector<Bytes> inputs = MakeInputs(static_cast<uint32_t>(state.range(0)));
  std::vector<Bytes> outs = inputs;
  size_t bytes = 0;
  for (const Bytes& input : inputs) bytes += input.size();
  for (auto _ : state) {
    for (size_t i = 0; i < inputs.size(); ++i)
      std::memcpy(outs[i].data(), inputs[i].data(), inputs[i].size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Argument: the message size of a batch of messages, or 1 MB for the data file.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t size : {64, 256, 1024, 4096, static_cast<int>(kDataFile)}) b->Arg(size);
}

}  // namespace

BENCHMARK(BM_Lz1Decode)->Apply(Sizes);
BENCHMARK(BM_Lz2Decode)->Apply(Sizes);
BENCHMARK(BM_Lz4Decode)->Apply(Sizes);
BENCHMARK(BM_Lz2VersusLz4)->Apply(Sizes);
BENCHMARK(BM_MemcpyOutput)->Apply(Sizes);
