// Blowfish, SHA-1 and CRC-32 beside their usual library peers (OpenSSL's
// Blowfish in ECB and SHA-1, zlib's crc32), over the same buffers.
#define OPENSSL_SUPPRESS_DEPRECATED

#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "Sys_CCRCTable.h"
#include "Sys_CNBlowFish.h"
#include "Sys_ExNameCRC.h"
#include "Sys_NSha1.h"

namespace {

// A multiple of Blowfish's 8-byte block, so the loop stepping by 8 in BM_OpenSslBlowFishEcb ends
// exactly at the buffer's end.
constexpr size_t kSize = 1 << 20;
constexpr char kKey[] = "brim tav";

// The low byte of i * 131 repeats every 256 bytes; adding i >> 9 shifts the pattern by one every
// 512, so data[0] is 0, data[1] is 131, data[2] is 6 (262 - 256) and data[512] is 1.
std::vector<uint8_t> MakeData() {
  std::vector<uint8_t> data(kSize);
  for (size_t i = 0; i < kSize; ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
  return data;
}

// Call it after the timed loop, when iterations() holds the final count.
void SetThroughput(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

// Both decipher the same blocks the same way once the halves are read in
// their own byte order; checked before timing.
bool SameAsPeer(const qvk::CNBlowFish& ours, const BF_KEY& peer) {
  uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The block with each 4-byte half reversed: OpenSSL reads halves big-endian, so 4, 3, 2, 1 gives
  // it 0x04030201, the value a little-endian read of 1, 2, 3, 4 gives. The result's halves are
  // turned back the same way before comparing.
  uint8_t swapped[8] = {4, 3, 2, 1, 8, 7, 6, 5};
  uint8_t a[8];
  uint8_t b[8];
  ours.Decrypt(a, 8, block, 8);
  BF_ecb_encrypt(swapped, b, &peer, BF_DECRYPT);
  const uint8_t back[8] = {b[3], b[2], b[1], b[0], b[7], b[6], b[5], b[4]};
  return std::memcmp(a, back, 8) == 0;
}

// The comparison with OpenSSL runs in BM_OpenSslBlowFishEcb, so a filter that picks this benchmark
// alone skips it.
void BM_BlowFishDecrypt(benchmark::State& state) {
  std::vector<uint8_t> data = MakeData();
  qvk::CNBlowFish bf;
  bf.SetKeyString(kKey);
  for (auto _ : state) {
    // Deciphers in place: each iteration works on the previous one's output, and the key set-up
    // stays outside the timing.
    bf.Decrypt(data.data(), kSize, data.data(), kSize);
    benchmark::DoNotOptimize(data.data());
  }
  SetThroughput(state);
}

void BM_OpenSslBlowFishEcb(benchmark::State& state) {
  std::vector<uint8_t> data = MakeData();
  BF_KEY key;
  BF_set_key(&key, static_cast<int>(std::strlen(kKey)), reinterpret_cast<const unsigned char*>(kKey));
  qvk::CNBlowFish ours;
  ours.SetKeyString(kKey);
  // After SkipWithError the timed loop runs no iterations.
  if (!SameAsPeer(ours, key)) state.SkipWithError("ciphers disagree");
  for (auto _ : state) {
    // ECB blocks are independent, and this call takes one at a time.
    for (size_t at = 0; at < kSize; at += 8) BF_ecb_encrypt(&data[at], &data[at], &key, BF_DECRYPT);
    benchmark::DoNotOptimize(data.data());
  }
  SetThroughput(state);
}

void BM_Sha1(benchmark::State& state) {
  const std::vector<uint8_t> data = MakeData();
  uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
  uint8_t peer[SHA_DIGEST_LENGTH];
  SHA1(data.data(), kSize, peer);
  qvk::NCalcSha1(digest, data.data(), kSize);
  if (std::memcmp(digest, peer, sizeof(peer)) != 0) state.SkipWithError("digests disagree");
  for (auto _ : state) {
    qvk::NCalcSha1(digest, data.data(), kSize);
    benchmark::DoNotOptimize(digest);
  }
  SetThroughput(state);
}

void BM_OpenSslSha1(benchmark::State& state) {
  const std::vector<uint8_t> data = MakeData();
  uint8_t digest[SHA_DIGEST_LENGTH];
  for (auto _ : state) {
    SHA1(data.data(), kSize, digest);
    benchmark::DoNotOptimize(digest);
  }
  SetThroughput(state);
}

void BM_CrcData(benchmark::State& state) {
  const std::vector<uint8_t> data = MakeData();
  qvk::CCRCTable table;
  table.Create(0);
  if (table.CalcFinal(data.data(), kSize) != crc32(0, data.data(), kSize))
    state.SkipWithError("CRCs disagree");
  for (auto _ : state) benchmark::DoNotOptimize(CalcCRCDataVal(data.data(), kSize));
  SetThroughput(state);
}

void BM_ZlibCrc32(benchmark::State& state) {
  const std::vector<uint8_t> data = MakeData();
  // The 0 starts a new checksum each time rather than continuing the last.
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0, data.data(), kSize));
  SetThroughput(state);
}

}  // namespace

// Registration order is run order, so each routine reports just before its peer.
BENCHMARK(BM_BlowFishDecrypt);
BENCHMARK(BM_OpenSslBlowFishEcb);
BENCHMARK(BM_Sha1);
BENCHMARK(BM_OpenSslSha1);
BENCHMARK(BM_CrcData);
BENCHMARK(BM_ZlibCrc32);
