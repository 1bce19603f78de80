// LZ1 and LZ2 decoding beside memcpy of the decoded size, the physical limit.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "Sys_CNLZComp.h"
#include "Sys_CNLzComp2.h"

namespace {

using Bytes = std::vector<uint8_t>;

enum Content { kText, kMixed };

// 1 MB of words from a small vocabulary, or half that and half random bytes.
Bytes MakeInput(Content content) {
  static const char* const kWords[] = {"the ",    "file ", "system ", "loads ",  "archive ",
                                       "member ", "name ", "queue ",  "worker ", "thread ",
                                       "\r\n",    "0123 ", "budget "};
  std::mt19937 rng(content);
  const size_t size = 1 << 20;
  const size_t textSize = content == kText ? size : size / 2;
  Bytes out;
  while (out.size() < textSize) {
    const char* w = kWords[rng() % std::size(kWords)];
    out.insert(out.end(), w, w + std::strlen(w));
  }
  out.resize(textSize);
  while (out.size() < size) out.push_back(static_cast<uint8_t>(rng()));
  return out;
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

template <typename Decode>
void RunDecode(benchmark::State& state, const Bytes& input, const Bytes& stream, Decode decode) {
  Bytes out(input.size());
  for (auto _ : state) {
    uint32_t written = 0;
    decode(out.data(), static_cast<uint32_t>(out.size()), written, stream.data(),
           static_cast<uint32_t>(stream.size()));
    benchmark::DoNotOptimize(out.data());
    if (written != input.size()) state.SkipWithError("decoded size differs");
  }
  if (out != input) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.counters["ratio"] = static_cast<double>(stream.size()) / static_cast<double>(input.size());
}

void BM_Lz1Decode(benchmark::State& state) {
  const Bytes input = MakeInput(static_cast<Content>(state.range(0)));
  const Bytes stream = Compress(input, qvk::NLZCompress);
  RunDecode(state, input, stream, qvk::NLZDecompress);
}

void BM_Lz2Decode(benchmark::State& state) {
  const Bytes input = MakeInput(static_cast<Content>(state.range(0)));
  qvk::CNLzComp2 codec;
  const Bytes stream = Compress(input, [&](auto&&... args) { return codec.Compress(args...); });
  RunDecode(state, input, stream, qvk::NLZDecompress2);
}

void BM_MemcpyOutput(benchmark::State& state) {
  const Bytes input = MakeInput(static_cast<Content>(state.range(0)));
  Bytes out(input.size());
  for (auto _ : state) {
    std::memcpy(out.data(), input.data(), input.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

}  // namespace

// Argument: 0 text-like, 1 half text and half random bytes.
BENCHMARK(BM_Lz1Decode)->Arg(kText)->Arg(kMixed);
BENCHMARK(BM_Lz2Decode)->Arg(kText)->Arg(kMixed);
BENCHMARK(BM_MemcpyOutput)->Arg(kText);
