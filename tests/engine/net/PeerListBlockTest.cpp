// A peer-list block shorter than its own head ends before its count field:
// converting its byte order reads no count past its end. Each block lies at
// the end of an allocation of its own size, so a read past it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Net_CNetSysData.h"

using namespace qvk;

namespace {

TEST(PeerListBlock, AShortListIsConvertedWithoutItsCount) {
  for (int size : {18, 20, 22, 23}) {
    SCOPED_TRACE(size);
    for (bool sending : {true, false}) {
      auto block = std::make_unique<BYTE[]>(static_cast<size_t>(size));
      std::fill_n(block.get(), size, BYTE{0});
      auto* pHead = reinterpret_cast<t_NNetDataHead*>(block.get());
      pHead->Init(DATA_ID_ADD_USER_LIST);
      pHead->m_ushSize = static_cast<WORD>(size);
      if (sending) {
        NNetDataSwapAll(block.get());
        NNetDataSwapHead(pHead);  // back to this machine's order
      } else {
        NNetDataSwapBody(block.get());
      }
      EXPECT_EQ(pHead->m_ushSize, size);
      EXPECT_EQ(pHead->m_shID, DATA_ID_ADD_USER_LIST);
    }
  }
}

}  // namespace
