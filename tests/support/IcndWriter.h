// Writes icon-definition files ("ICND") for tests: the 32-byte head, the
// groups with their names inverted, the icon entries, then each icon's data
// stored plain or LZ2-compressed, or no data at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

enum class IcndStore { Plain, Lz2, NoData };

struct IcndIcon {
  IcndStore store;
  std::vector<uint16_t> pixels;  // icon size × icon size, rows from the top
};

struct IcndGroup {
  std::string name;  // at most 16 characters (a NUL follows a shorter one)
  uint32_t firstIcon;
  uint32_t value;
};

std::string BuildIcnd(uint32_t iconSize, const std::vector<IcndGroup>& groups,
                      const std::vector<IcndIcon>& icons);

// An icon of the size whose pixels are a pattern of the seed, so that no two
// seeds give the same icon; the top bit (opaque) is set on every pixel and
// runs of equal pixels make it compressible.
std::vector<uint16_t> IcndPattern(uint32_t iconSize, uint32_t seed);

}  // namespace zorvtest
