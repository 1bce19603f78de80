/*
 * Checks how a server text of the form host:port,number is cut into its parts and how a host name
 * becomes a dotted IPv4 address. SplitHostPorts does the cutting into buffers of the caller, while
 * t_HostEntry keeps the whole text beside the pieces. The resolver's result for local names is
 * compared with the machine's first address, which a helper finds through the Winsock name lookup.
 * Winsock therefore has to be started before that comparison.
 */
#include <gtest/gtest.h>

#include <win32.h>
#include <winsock2.h>

#include <cstring>
#include <string>

#include "net/NetTestPeer.h"
#include "t_HostEntry.h"

namespace {

// The host ends at the first colon or comma, and a missing part gives 0. In "host:80:90,1,2" the
// port stops at the second colon, giving 80, and the number stops at the second comma, giving 1.
TEST(SplitHostPorts, TheNumberAfterTheCommaThenThePortAfterTheColon) {
  struct Case {
    const char* text;
    const char* host;
    uint32_t port;
    uint32_t number;
  } cases[] = {
      {"game.example:7000,7001", "game.example", 7000, 7001},
      {"game.example,7001", "game.example", 0, 7001},
      {"game.example:7000", "game.example", 7000, 0},
      {"10.0.0.5", "10.0.0.5", 0, 0},
      {"host:80:90,1,2", "host", 80, 1},
      {"", "", 0, 0},
  };
  for (const Case& c : cases) {
    char host[64];
    // Preset to 99 so that a part missing from the text is seen to be written as 0 and not left
    // untouched.
    uint32_t port = 99;
    uint32_t number = 99;
    SplitHostPorts(host, sizeof host, &port, &number, c.text);
    EXPECT_STREQ(c.host, host) << c.text;
    EXPECT_EQ(c.port, port) << c.text;
    EXPECT_EQ(c.number, number) << c.text;
  }
  char host[8];
  SplitHostPorts(host, sizeof host, nullptr, nullptr, "a-long-host-name:1,2");
  EXPECT_STREQ("a-long-", host) << "cut to the capacity; the missing outputs are skipped";
}

TEST(HostEntry, SetKeepsTheTextAndSplitsIt) {
  t_HostEntry entry;
  entry.Set("status.example:11098,11099");
  EXPECT_STREQ("status.example:11098,11099", entry.m_szText);
  EXPECT_STREQ("status.example", entry.m_szHost);
  EXPECT_EQ(11098u, entry.m_dwPort);
  EXPECT_EQ(11099u, entry.m_dwNumber);
  // An overlong text is cut to 259 characters. Setting null afterwards must clear the text, the
  // host and the port left by earlier calls.
  entry.Set(std::string(300, 'x').c_str());
  EXPECT_EQ(259u, std::strlen(entry.m_szText));
  entry.Set(nullptr);
  EXPECT_STREQ("", entry.m_szText);
  EXPECT_STREQ("", entry.m_szHost);
  EXPECT_EQ(0u, entry.m_dwPort);
}

// This machine's first address as the name of the machine resolves.
std::string OwnFirstAddress() {
  char name[256];
  // Fails when Winsock has not been started. The empty result then stops the test at its
  // assertion, before anything is compared with it.
  if (gethostname(name, sizeof name) != 0) return "";
  const hostent* entry = gethostbyname(name);
  if (entry == nullptr || entry->h_addr_list[0] == nullptr) return "";
  in_addr addr;
  // The list entry is four address bytes in network order, the layout in_addr expects. inet_ntoa
  // returns a buffer it reuses, so the text is copied into the returned string at once.
  std::memcpy(&addr, entry->h_addr_list[0], 4);
  return inet_ntoa(addr);
}

TEST(ResolveHostAddress, LocalNamesMeanThisMachinesAddressOthersAreLookedUp) {
  nettest::WinsockSession winsock;
  const std::string own = OwnFirstAddress();
  ASSERT_FALSE(own.empty());
  char out[64];
  // These two exact spellings give the machine's own address, not the loopback one. The match
  // respects letter case, so "LOCALHOST" below takes the ordinary lookup and ends as 127.0.0.1.
  for (const char* local : {"localhost", "127.0.0.1"}) {
    ASSERT_TRUE(ResolveHostAddress(out, sizeof out, local)) << local;
    EXPECT_EQ(own, out) << local;
  }
  ASSERT_TRUE(ResolveHostAddress(out, sizeof out, "LOCALHOST"));
  EXPECT_STREQ("127.0.0.1", out) << "other letter case: looked up by name";
  ASSERT_TRUE(ResolveHostAddress(out, sizeof out, "10.1.2.3"));
  EXPECT_STREQ("10.1.2.3", out) << "a dotted address stays";
  EXPECT_FALSE(ResolveHostAddress(out, sizeof out, ""))
      << "a name that does not resolve (asked of no server)";
  EXPECT_STREQ("", out);
}

TEST(ResolveHostAddress, RefusesNullsAndSmallOutputs) {
  char out[16] = "unchanged";
  EXPECT_FALSE(ResolveHostAddress(nullptr, 16, "10.1.2.3"));
  EXPECT_FALSE(ResolveHostAddress(out, 16, nullptr));
  EXPECT_STREQ("", out) << "emptied first";
  std::strcpy(out, "unchanged");
  // The longest dotted address has 15 characters plus the terminator, so fewer than 16 bytes are
  // refused even for a short address that would fit.
  EXPECT_FALSE(ResolveHostAddress(out, 15, "10.1.2.3"));
  EXPECT_TRUE(ResolveHostAddress(out, 16, "255.255.255.25"));
  EXPECT_STREQ("255.255.255.25", out);
}

}  // namespace
