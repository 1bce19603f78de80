// Fuzz target: the block search of the network system over a received
// stream, and the byte-order conversion of every whole block it finds, which
// must come back to the wire bytes when converted for sending again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Net_CNetSysData.h"
#include "Sys_CustomAssert.h"

namespace {

struct Options {
  int userNumMax;
  int bufSize;
  bool swap;
};

// The bytes a block's fields reach: its size, or for the echo block its end
// code; a receiver converts a block only once they have all arrived.
int Reach(const qvk::t_NNetDataHead& head) {
  return head.m_shID == qvk::DATA_ID_ECHO ? head.m_ushEndCodeOfs + 4 : head.m_ushSize;
}

void ReadUserCont(const qvk::t_NNetDataHead* pHead, int rest) {
  if (pHead->m_shID != qvk::DATA_ID_USER_ANY && pHead->m_shID != qvk::DATA_ID_USER_ONE) return;
  if (qvk::NNetDataGetHeaderSize(pHead) > rest) return;
  const qvk::t_NNetDataUserCont* pCont = qvk::NNetDataGetUserCont(pHead);
  volatile uint32_t sink = pCont->m_ushUserBufSize + static_cast<uint32_t>(pCont->m_tySendNetUserNo);
  (void)sink;
}

// A whole block at the start of the copy, which ends where the stream ends.
void TakeBlock(std::vector<uint8_t> block, const Options& opt) {
  const int rest = static_cast<int>(block.size());
  auto* pHead = reinterpret_cast<qvk::t_NNetDataHead*>(block.data());
  const std::vector<uint8_t> wire = block;
  if (opt.swap) qvk::NNetDataSwapHead(pHead);
  // The search saw the end code in wire order; an end code laid over the
  // head's own fields may be gone once the head is converted.
  if (!opt.swap && !pHead->HasEndCode()) std::abort();
  pHead->HasEndCode();
  pHead->IsValidHead(opt.bufSize);
  if (Reach(*pHead) > rest || Reach(*pHead) < static_cast<int>(sizeof(qvk::t_NNetDataHead))) return;
  if (opt.swap) {
    qvk::NNetDataSwapBody(block.data());
    ReadUserCont(pHead, rest);
    qvk::NNetDataSwapAll(block.data());
    if (block != wire) std::abort();
  } else {
    ReadUserCont(pHead, rest);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  if (size < 4) return 0;
  const Options opt{data[0] & 0x3F, (data[1] << 8 | data[2]) + 4, (data[0] & 0x80) != 0};
  const std::vector<uint8_t> stream(data + 3, data + size);
  const int total = static_cast<int>(stream.size());
  int ofs = 0;
  while (ofs < total) {
    std::vector<uint8_t> window(stream.begin() + ofs, stream.end());
    int rel = -1;
    const int found =
        qvk::NNetDataFindBlockHead(window.data(), total - ofs, opt.userNumMax, opt.bufSize, opt.swap, &rel);
    if (found == 0) break;
    if (rel < 0 || rel >= total - ofs) std::abort();
    if (found == 1) break;  // waits for more bytes
    TakeBlock(std::vector<uint8_t>(window.begin() + rel, window.end()), opt);
    ofs += rel + 1;
  }
  return 0;
}
