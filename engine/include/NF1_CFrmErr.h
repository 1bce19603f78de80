// Error codes of the frame-client controller and their display texts. The
// same codes travel in the servers' error notices.
#pragma once

namespace qvk {

enum : int {
  NETFRMCL1_ERR_NON = 0,
  NETFRMCL1_ERR_STARTGS_SA = 5,        // the standalone start of the game-server network failed
  NETFRMCL1_ERR_STARTGS_ROOMIN = 7,    // game-server network dropped: waiting for the room-in answer
  NETFRMCL1_ERR_STARTGS_PORT = 8,      // ... before the room port was sent
  NETFRMCL1_ERR_STARTGS_PORTANS = 9,   // ... waiting for the room-port answer
  NETFRMCL1_ERR_STARTGS_ACNT = 10,     // ... before the account id was sent
  NETFRMCL1_ERR_STARTGS_ACNTANS = 11,  // ... waiting for the game server's answer
  NETFRMCL1_ERR_ROOM_NOANSWER = 17,    // no room within 90 seconds
  NETFRMCL1_ERR_ROOM_BIND = 18,        // the room switch failed even standalone
  NETFRMCL1_ERR_ROOM_MSG = 19,         // the master server did not answer room-in or room port
  NETFRMCL1_ERR_ROOM_ACNTID = 20,      // the game server did not answer the account id
  NETFRMCL1_ERR_ENDGS_TIMEOUT = 22,    // no answer to leaving the room within 60 seconds
  NETFRMCL1_ERR_ENDGS_MSG = 23,        // the leave request timed out in the messenger
  NETFRMCL1_ERR_GS_SYNC = 24,          // the game server sent its desynchronisation notice
  NETFRMCL1_ERR_GS_NOANSWER = 25,      // four minutes without anything from the game server
  NETFRMCL1_ERR_GS_NOTCONNECT = 26,    // game-server messenger error -2
  NETFRMCL1_ERR_GS_SENDMSG = 27,       // game-server messenger send failed
  NETFRMCL1_ERR_GS_DOWN = 28,          // connection to the game server lost
  NETFRMCL1_ERR_STARTMS_0 = 29,        // connecting to the master server: -1
  NETFRMCL1_ERR_STARTMS_1 = 30,        // -4
  NETFRMCL1_ERR_STARTMS_2 = 31,        // -5, -6, -7
  NETFRMCL1_ERR_STARTMS_3 = 32,        // -3
  NETFRMCL1_ERR_STARTMS_4 = 33,        // any other result
  NETFRMCL1_ERR_MS_NOTCONNECT = 38,    // master messenger error -2
  NETFRMCL1_ERR_MS_SENDMSG = 39,       // master messenger send failed
  NETFRMCL1_ERR_MS_DOWN = 40,          // connection to the master server lost
  NETFRMCL1_ERR_FKCN_CONNECT = 41,     // fake connect: connection failed
  NETFRMCL1_ERR_FKCN_RESULT = 42,      // unexpected connection result
  NETFRMCL1_ERR_FKCN_SEND = 43,        // request not sent
  NETFRMCL1_ERR_FKCN_REFUSED = 44,
  NETFRMCL1_ERR_FKCN_USER = 45,  // answer for another user
  NETFRMCL1_ERR_FKCN_NOANSWER = 46,
  NETFRMCL1_ERR_FKSHT_REFUSED = 47,  // fake shutdown refused
  NETFRMCL1_ERR_FKSHT_USER = 48,
  NETFRMCL1_ERR_FKSHT_NOANSWER = 49,
  NETFRMCL1_ERR_END = 51,
};

// The display text of a code (UTF-16); "未対応のコード" for a code outside
// 0 to 50.
const char16_t* NGetFrmErrTextW(int eCode);
// The same text in the 8-bit code page; converted once, never freed.
const char* NGetFrmErrText(int eCode);

}  // namespace qvk
