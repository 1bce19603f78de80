// Fuzz target: the sound-effect readers. The first byte chooses the reader:
// even, the RIFF WAVE image reader; odd, the head of a sound-effect pack
// (deciphered, checked and indexed), then a few member look-ups.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Dx8_CNSePkdInfo.h"
#include "Dx8_NRiffWave.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  if (size < 1) return 0;
  const bool bPack = (data[0] & 1) != 0;
  const uint32_t nSize = static_cast<uint32_t>(size - 1);
  std::unique_ptr<uint8_t[]> pBytes(new uint8_t[nSize ? nSize : 1]);
  std::memcpy(pBytes.get(), data + 1, nSize);
  if (!bPack) {
    qvk::t_NRiffWave wave;
    if (qvk::NReadRiffWave(pBytes.get(), nSize, "fuzz", &wave)) {
      volatile uint8_t sum = 0;
      for (uint32_t i = 0; i < wave.nDataSize; ++i) sum = static_cast<uint8_t>(sum + wave.pData[i]);
    }
    return 0;
  }
  qvk::CNSePkdInfo pack;
  if (!pack.Setup("fuzz.pkd", std::move(pBytes), nSize, "brim tav")) return 0;
  uint32_t offset = 0;
  uint32_t length = 0;
  for (const char* name : {"a.wav", "b.wav", ""}) pack.FindMember(name, &offset, &length);
  return 0;
}
