/*
 * Plays the master server's part by mapping each request type to an answer built from the public
 * script fields. The rooms queue is shared state: a room start, a room-in that was not accepted
 * and a direct call each take its front entry. Tests set the fields before the client's request is
 * pumped, since they are read when the answer is made.
 */
#include "FakeMasterServer.h"

#include <cstring>

namespace fake {

void FakeMasterServer::RequestKeepAlive() {
  SendTo(0, MakeFrame(2, {}));
}

// Offsets are within the body, so each lies nine bytes further on in the finished message. The
// address is copied as it stands because it is already in network order; PutLE32 is for host-order
// numbers.
std::vector<BYTE> FakeMasterServer::RoomBindMessage(const RoomBind& room) {
  std::vector<BYTE> body(28, 0);
  body[0] = 1;  // the client stands as a client
  for (int i = 0; i < 6; ++i) body[1 + i] = static_cast<BYTE>(0x10 + i);
  PutLE16(body, 8, room.portBase);
  PutLE16(body, 10, room.roomNo);
  PutLE32(body, 12, room.svUid);
  PutLE32(body, 16, room.roomKey);
  PutLE32(body, 20, room.roomValue);
  std::memcpy(body.data() + 24, &room.svAddr, 4);
  return MakeFrame(15, body);
}

// An empty script sends nothing and returns false, so the client is left waiting without a room.
bool FakeMasterServer::SendNextRoom() {
  if (rooms.empty()) return false;
  SendTo(0, RoomBindMessage(rooms.front()));
  rooms.pop_front();
  return true;
}

// Answers carry the request's number, while room-bind messages go out with the default number as
// unrequested ones. Types 34, 36 and 38 are answered with the next type up, 34 with 35.
void FakeMasterServer::Answer(const FrameMsg& msg) {
  switch (msg.Type()) {
    case 32:
      return AnswerLogin(msg);
    case 34:
    case 36:
    case 38:
      return AnswerResult(msg, static_cast<WORD>(msg.Type() + 1), answerResult, AnswerUid(msg));
    case 13:
      SendTo(msg.fromUid, MakeFrame(14, {}, msg.MsgNo()));
      SendNextRoom();
      return;
    case 16:
      // Byte 9 is the first body byte. Zero is confirmed with type 17; another value, or a message
      // too short to have it, moves on to the next room.
      if (msg.data.size() >= 10 && msg.data[9] == 0)
        SendTo(msg.fromUid, MakeFrame(17, {}, msg.MsgNo()));
      else
        SendNextRoom();
      return;
    case 18:
      SendTo(msg.fromUid, MakeFrame(19, {}, msg.MsgNo()));
      return;
    case 20:
    case 24:
      SendTo(msg.fromUid, MakeFrame(static_cast<WORD>(msg.Type() + 1), {}, msg.MsgNo()));
      return;
    default:
      return;
  }
}

void FakeMasterServer::AnswerLogin(const FrameMsg& msg) {
  // Whole message sizes, the nine header bytes included; a kind past the table gets the short
  // 21-byte form. Kind 2 leaves a body of 1120 bytes, and its last write ends at 1100. Kind 3
  // leaves 1044, with the last write ending at 1016. A new write must stay inside these limits.
  static const size_t kSizeByKind[] = {21, 105, 1129, 1053};
  size_t size = noticeKind < 4 ? kSizeByKind[noticeKind] : 21;
  std::vector<BYTE> body(size - 9, 0);
  PutLE32(body, 0, noticeKind);
  PutLE32(body, 4, static_cast<DWORD>(loginResult));
  PutLE32(body, 8, AnswerUid(msg));
  if (noticeKind == 1 || noticeKind == 2) {
    PutLE32(body, 12, accountId);
    PutLE32(body, 16, loginSid);
    std::memcpy(body.data() + 20, "account-record", 14);
  }
  // The notice text and code, filled to their full width to show the cut.
  if (noticeKind == 2) {
    std::memset(body.data() + 90, 'w', 1000);
    std::memset(body.data() + 1090, 'c', 10);
  }
  if (noticeKind == 3) {
    std::memset(body.data() + 12, 'n', 1000);
    std::memcpy(body.data() + 1012, "NG01", 4);
  }
  SendTo(msg.fromUid, MakeFrame(33, body, msg.MsgNo()));
}

}  // namespace fake
