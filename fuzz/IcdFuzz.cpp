// Fuzz target: icon-definition files prepared in their buffer, then every
// group looked up by name and every icon decoded and read whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Sys_CNLzComp2.h"
#include "Sys_CustomAssert.h"
#include "ZivA_Icd.h"

namespace {

constexpr int kMaxIcons = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  std::vector<uint32_t> words(size / 4 + 1);
  std::memcpy(words.data(), data, size);
  void* file = words.data();
  if (qvk::PrepareIcd(file, size) == 0) return 0;
  for (int g = 0; const qvk::t_IcdGroup* group = qvk::GetGroup(file, g); ++g) {
    if (qvk::FindGroup(file, group->m_szName) == nullptr) std::abort();  // a name always finds a group
  }
  qvk::CNLzComp2 codec;
  std::vector<uint8_t> buffer;
  const size_t pixelBytes = qvk::IcdPixelBytes(file);
  unsigned sum = 0;
  for (int i = 0; i < kMaxIcons && qvk::GetIconEntry(file, i); ++i) {
    const uint8_t* pixels = qvk::DecodeIcdIcon(file, i, codec, buffer);
    for (size_t at = 0; pixels && at < pixelBytes; ++at) sum += pixels[at];
  }
  return sum == 0xFFFFFFFF ? 1 : 0;
}
