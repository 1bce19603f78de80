// The pages' number texts: the wide printf rules, cut to the page buffer.
#include "StatusPageText.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusPageText, FormatsNumbersAndCutsToItsBuffer) {
  EXPECT_EQ(statuspage::Format(u"%6d", 42), u"    42");
  EXPECT_EQ(statuspage::Format(u"%+3.0f", 2.0), u" +2");
  EXPECT_EQ(statuspage::Format(u"%4.0f", 12.6), u"  13");
  EXPECT_EQ(statuspage::Format(u"%6d/%6d", 0, 0), u"     0/     0");
  const std::u16string cut = statuspage::Format(u"%040d", 1);
  EXPECT_EQ(cut.size(), statuspage::kBufferChars - 1);
  EXPECT_EQ(cut, std::u16string(statuspage::kBufferChars - 1, u'0'));
}

}  // namespace
