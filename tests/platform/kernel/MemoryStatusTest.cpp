// GlobalMemoryStatus reports the machine's own figures, and a test can make
// physical memory look short.
#include <gtest/gtest.h>

#include <win32.h>

#include <layer/memory_status.h>

#include <sys/sysinfo.h>

#include <vector>

namespace {

TEST(MemoryStatusTest, FiguresAreTheSystemsOwn) {
  MEMORYSTATUS status{};
  GlobalMemoryStatus(&status);
  struct sysinfo summary {};
  ASSERT_EQ(sysinfo(&summary), 0);
  EXPECT_EQ(status.dwLength, sizeof status);
  // sysinfo counts in units of mem_unit bytes, so each of its figures is multiplied by it before
  // comparing.
  EXPECT_EQ(status.dwTotalPhys, uint64_t{summary.totalram} * summary.mem_unit);
  EXPECT_GT(status.dwAvailPhys, 0u);
  EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
  // The two readings are taken at different moments, so half of the free figure leaves room for
  // memory used up in between.
  EXPECT_GE(status.dwAvailPhys, uint64_t{summary.freeram} * summary.mem_unit / 2)
      << "free memory is available";
  // Multiplying before the integer division keeps the percentage: 16 units in all with 4 available
  // gives 12 * 100 / 16 = 75, where 12 / 16 first would give 0.
  EXPECT_EQ(status.dwMemoryLoad, (status.dwTotalPhys - status.dwAvailPhys) * 100 / status.dwTotalPhys);
  EXPECT_EQ(status.dwTotalPageFile, status.dwTotalPhys + uint64_t{summary.totalswap} * summary.mem_unit);
  EXPECT_GE(status.dwAvailPageFile, status.dwAvailPhys);
  EXPECT_GT(status.dwTotalVirtual, status.dwAvailVirtual);
  // The process's own mapping shows in the virtual space left.
  const SIZE_T before = status.dwAvailVirtual;
  std::vector<char> block(256u << 20);
  block[0] = 1;
  GlobalMemoryStatus(&status);
  // 256 MiB were mapped but a drop of only 200 MiB is asked for, which leaves 56 MiB for other
  // mappings that come or go meanwhile.
  EXPECT_LE(status.dwAvailVirtual + (200u << 20), before);
  GlobalMemoryStatus(nullptr);
}

TEST(MemoryStatusTest, ATestCanMakeMemoryShort) {
  layer::SetTestAvailablePhysicalMemory(20u << 20);
  MEMORYSTATUS status{};
  GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwAvailPhys, 20u << 20);
  EXPECT_GT(status.dwMemoryLoad, 50u);
  // Just below the largest 64-bit value, so the figure has to be capped at the total, not merely
  // passed on.
  layer::SetTestAvailablePhysicalMemory(~uint64_t{0} - 5);
  GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwAvailPhys, status.dwTotalPhys) << "never more than there is";
  // An empty optional lifts the override, so later tests in this process see the real figures
  // again.
  layer::SetTestAvailablePhysicalMemory(std::nullopt);
  GlobalMemoryStatus(&status);
  EXPECT_LT(status.dwAvailPhys, status.dwTotalPhys);
}

}  // namespace
