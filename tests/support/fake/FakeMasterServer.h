// A master server for the frame-client tests: answers login, logout, fake
// shutdown and fake connect, counts keep-alives, assigns rooms from a script
// of room-bind instructions and sends error notices on request.
#pragma once

#include <deque>

#include "FakeFrameServer.h"

namespace fake {

// One room-bind instruction as the script gives it.
struct RoomBind {
  WORD portBase;
  WORD roomNo;
  DWORD svUid = 0x5000;
  DWORD roomKey = 0xA1B2C3D4;
  DWORD roomValue = 7;
  DWORD svAddr = 0x0100007F;  // 127.0.0.1, network order
};

class FakeMasterServer : public FakeFrameServer {
 public:
  // The login answer.
  int loginResult = 1;
  DWORD noticeKind = 1;  // LOGINNOTICE_TYPE_OK
  DWORD accountId = 4242;
  DWORD loginSid = 99;
  bool foreignUid = false;  // answers name another user
  BYTE answerResult = 1;    // result byte of the 35, 37 and 39 answers
  // Room-bind instructions, sent one at a time: on a room start and after
  // each room-in that was not accepted.
  std::deque<RoomBind> rooms;

  // Asks the client for a keep-alive (type 2).
  void RequestKeepAlive();
  // Sends the next scripted room-bind instruction; false when none is left.
  bool SendNextRoom();
  static std::vector<BYTE> RoomBindMessage(const RoomBind& room);

 protected:
  void Answer(const FrameMsg& msg) override;

 private:
  void AnswerLogin(const FrameMsg& msg);
  DWORD AnswerUid(const FrameMsg& msg) const { return foreignUid ? msg.fromUid + 1 : msg.fromUid; }
};

}  // namespace fake
