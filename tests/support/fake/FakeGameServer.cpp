/*
 * Scripts the game side of the frame protocol: it sends frames to the connected client on request
 * and reads pings back out of the shared received list.
 */
#include "FakeGameServer.h"

namespace fake {

void FakeGameServer::SendEchoRequest() {
  SendTo(0, MakeFrame(1, {1}));
}

void FakeGameServer::SendSyncNotice() {
  SendTo(0, MakeFrame(3, {}));
}

// A ping needs nine header bytes and a four-byte little-endian number, so 13 in all; bytes 2, 1,
// 0, 0 give 258. Shorter ones are skipped.
std::vector<DWORD> FakeGameServer::PingSeqs() const {
  std::vector<DWORD> seqs;
  for (const FrameMsg& m : received)
    if (m.Type() == 2 && m.data.size() >= 13)
      seqs.push_back(m.data[9] | m.data[10] << 8 | m.data[11] << 16 | static_cast<DWORD>(m.data[12]) << 24);
  return seqs;
}

// Type 5 repeats the request's number. An echo request with flag 1 gets flag 0 back, and flag 0 is
// not answered, so echoes cannot bounce for ever.
void FakeGameServer::Answer(const FrameMsg& msg) {
  if (msg.Type() == 4) SendTo(msg.fromUid, MakeFrame(5, {}, msg.MsgNo()));
  if (msg.Type() == 1 && msg.data.size() >= 10 && msg.data[9] == 1) SendTo(msg.fromUid, MakeFrame(1, {0}));
}

}  // namespace fake
