/*
 * Fills a Win32 MEMORYSTATUS from Linux figures. GlobalMemoryStatus reads /proc/meminfo, turns to
 * sysinfo when that gives no total, and then applies the test override. The address space comes
 * from the process limit and /proc/self/status.
 */
#include <win32/kernel.h>

#include <layer/memory_status.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <sys/resource.h>
#include <sys/sysinfo.h>

namespace {

constexpr uint64_t kNoOverride = ~uint64_t{0};
constexpr uint64_t kAddressSpace = uint64_t{1} << 47;  // user space of a 64-bit process

std::atomic<uint64_t> g_testAvailable{kNoOverride};

// The "Name: value kB" lines of a /proc file that the caller asks for, in bytes.
std::map<std::string, uint64_t> ReadKilobytes(const char* path) {
  std::map<std::string, uint64_t> out;
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) return out;
  char line[256];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    char name[64];
    unsigned long long value = 0;
    // "MemTotal: 16 kB" is stored as 16384 under "MemTotal"; a line without a number after the
    // colon is skipped.
    if (std::sscanf(line, "%63[^:]: %llu", name, &value) == 2) out[name] = uint64_t{value} * 1024;
  }
  std::fclose(file);
  return out;
}

}  // namespace

namespace layer {

void SetTestAvailablePhysicalMemory(std::optional<uint64_t> bytes) {
  // Capped one below the marker, so that no requested amount can read as "no override".
  g_testAvailable = bytes ? std::min(*bytes, kNoOverride - 1) : kNoOverride;
}

}  // namespace layer

void GlobalMemoryStatus(LPMEMORYSTATUS buffer) {
  if (buffer == nullptr) return;
  std::memset(buffer, 0, sizeof *buffer);
  buffer->dwLength = sizeof *buffer;
  std::map<std::string, uint64_t> info = ReadKilobytes("/proc/meminfo");
  // operator[] yields 0 for a name the file lacks, so absent lines need no check.
  uint64_t total = info["MemTotal"], available = 0;
  if (info.count("MemAvailable") != 0) {
    available = info["MemAvailable"];
  } else {
    available = info["MemFree"] + info["Buffers"] + info["Cached"];
  }
  uint64_t swapTotal = info["SwapTotal"], swapFree = info["SwapFree"];
  if (total == 0) {
    // Without /proc the kernel's summary gives the same figures, less exactly.
    struct sysinfo summary {};
    if (sysinfo(&summary) == 0) {
      // sysinfo counts in units of mem_unit bytes; widening first keeps the product in 64 bits.
      total = uint64_t{summary.totalram} * summary.mem_unit;
      available = (uint64_t{summary.freeram} + summary.bufferram) * summary.mem_unit;
      swapTotal = uint64_t{summary.totalswap} * summary.mem_unit;
      swapFree = uint64_t{summary.freeswap} * summary.mem_unit;
    }
  }
  if (const uint64_t test = g_testAvailable; test != kNoOverride) available = test;
  // Keeps total - available below from wrapping, as both are unsigned.
  available = std::min(available, total);
  buffer->dwTotalPhys = total;
  buffer->dwAvailPhys = available;
  // A total of 8 GiB with 2 GiB available gives 6 * 100 / 8 = 75 percent.
  buffer->dwMemoryLoad = total == 0 ? 0 : static_cast<DWORD>((total - available) * 100 / total);
  buffer->dwTotalPageFile = total + swapTotal;
  buffer->dwAvailPageFile = available + std::min(swapFree, swapTotal);
  rlimit limit{};
  uint64_t space = kAddressSpace;
  // The limit can only lower the figure.
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    space = std::min<uint64_t>(space, limit.rlim_cur);
  const uint64_t mapped = ReadKilobytes("/proc/self/status")["VmSize"];
  buffer->dwTotalVirtual = space;
  buffer->dwAvailVirtual = space > mapped ? space - mapped : 0;
}
