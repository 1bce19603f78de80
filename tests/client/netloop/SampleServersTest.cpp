/*
 * Writes the sample data to a scratch folder, loads it back through the client's own file system
 * and static data classes, and checks the status service address found in message 1, 1000.
 */
#include <gtest/gtest.h>

#include <Gam_CNFileSys.h>
#include <Gam_CNPkdFileMap.h>

#include <string>

#include "CStaticGameDataCl.h"
#include "NgWordListWriter.h"
#include "SampleData.h"
#include "SampleServers.h"
#include "ScratchFolder.h"
#include "t_HostEntry.h"

namespace {

// The sample data as the client reads it names the status service where
// zorv_loopback_servers listens by default; --status names another one.
TEST(SampleServers, TheSampleDataNamesTheLoopbackStatusService) {
  // The empty string stands for no address given, which makes the writer use its default.
  for (const std::u16string& given : {std::u16string(), std::u16string(u"status.example:7000,7001")}) {
    ScratchFolder folder;
    std::string error;
    ASSERT_TRUE(WriteSampleData(folder.Path(), error, given)) << error;
    qvk::CNFileSys fileSys(0.6f, 0xC00000, 1024, 16, 180);
    ASSERT_EQ(0, fileSys.Create({}, (folder.Path() / "data").string().c_str(), nullptr));
    qvk::CNPkdFileMap pkdMap;
    CStaticGameDataCl data;
    ASSERT_TRUE(data.Load(fileSys, &pkdMap, zorvtest::NgWordListKey().c_str()));
    const char16_t* message = data.GetMessage(1, 1000);
    ASSERT_NE(nullptr, message);
    const std::u16string text(message);
    t_HostEntry entry;
    // Narrowing each char16_t to a char keeps the text intact only while the address is plain
    // ASCII.
    entry.Set(std::string(text.begin(), text.end()).c_str());
    if (given.empty()) {
      // The default is checked field by field after parsing, with the UDP port before the TCP
      // port; a given address is compared as text.
      EXPECT_STREQ(sample::kStatusHost, entry.m_szHost);
      EXPECT_EQ(static_cast<uint32_t>(sample::kStatusUdpPort), entry.m_dwPort);
      EXPECT_EQ(static_cast<uint32_t>(sample::kStatusTcpPort), entry.m_dwNumber);
    } else {
      EXPECT_EQ(given, text);
    }
    data.Release();
    fileSys.Destroy();
  }
}

}  // namespace
