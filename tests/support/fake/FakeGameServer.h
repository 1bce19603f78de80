// A game server (lobby room) for the frame-client tests: answers the account
// id, echo requests and keeps pings, game messages and acknowledgements;
// sends echo requests, game messages, its desynchronisation notice and error
// notices on request.
#pragma once

#include "FakeFrameServer.h"

namespace fake {

class FakeGameServer : public FakeFrameServer {
 public:
  // Sends an echo request (type 1, flag 1).
  void SendEchoRequest();
  // Sends the desynchronisation notice (type 3).
  void SendSyncNotice();
  // The pings (type 2) received, by sequence number.
  std::vector<DWORD> PingSeqs() const;

 protected:
  void Answer(const FrameMsg& msg) override;
};

}  // namespace fake
