/*
 * Checks that GetAdaptersInfo first tells the size it needs and then fills a linked list of
 * adapters, without the loopback one.
 */
#include <iphlpapi.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(Adapters, SizeQueryThenListWithoutLoopback) {
  ULONG size = 0;
  DWORD r = GetAdaptersInfo(nullptr, &size);
  if (r == ERROR_NO_DATA) GTEST_SKIP() << "no adapter with a hardware address on this machine";
  ASSERT_EQ(r, static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  ASSERT_GE(size, sizeof(IP_ADAPTER_INFO));

  std::vector<IP_ADAPTER_INFO> buf(size / sizeof(IP_ADAPTER_INFO));
  ULONG small = sizeof(IP_ADAPTER_INFO) - 1;
  EXPECT_EQ(GetAdaptersInfo(buf.data(), &small), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  // The call that failed has replaced the too small size with the one needed.
  EXPECT_EQ(small, size);

  ASSERT_EQ(GetAdaptersInfo(buf.data(), &size), static_cast<DWORD>(ERROR_SUCCESS));
  // Indices must rise strictly from above 0, which also rules out listing an adapter twice.
  DWORD lastIndex = 0;
  for (PIP_ADAPTER_INFO p = buf.data(); p; p = p->Next) {
    EXPECT_STRNE(p->AdapterName, "lo");
    EXPECT_GT(p->AddressLength, 0u);
    EXPECT_LE(p->AddressLength, static_cast<UINT>(MAX_ADAPTER_ADDRESS_LENGTH));
    EXPECT_GT(p->Index, lastIndex);
    lastIndex = p->Index;
  }
  EXPECT_EQ(GetAdaptersInfo(buf.data(), nullptr), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
