// The receive callback of the game-server link: every message from the game
// server, after framing, expansion and descrambling, on the main thread
// inside the network pump. It counts the message, offers it to the link's
// dispatch manager and then hands it to the handler of its type: so far the
// character state message and the receive context's own handlers; other
// types are counted and dropped. A message whose header does not match its
// size, or whose record run does not end, is dropped with a log line.
// Always true.
#pragma once

namespace qvk {
struct t_NNetUserBase;
}

bool RecvPacketClToGs(qvk::t_NNetUserBase* pLink, const void* pMsg, int iSize, int iWireSize);
