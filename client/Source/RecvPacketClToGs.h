// The receive callback of the game-server link: every message from the game
// server, after framing, expansion and descrambling, on the main thread
// inside the network pump. It counts the message, offers it to the link's
// dispatch manager and then hands it to the case of its type (types 52 to
// 453 that the client accepts; others are ignored): a case of its own, an
// answer to the waiting request, or a hand-over to the owner of the matter.
// The link's own messages (types below 49) pass untouched: the engine handles
// them after this call. A message whose header does not match its size, that is shorter than the
// fixed fields of its case, whose counts pass its end or whose record run is
// damaged or does not end, is dropped with a log line and changes nothing.
// Always true.
#pragma once

#include <cstdint>

namespace qvk {
struct t_NNetUserBase;
}

bool RecvPacketClToGs(qvk::t_NNetUserBase* pLink, const void* pMsg, int iSize, int iWireSize);

// Whether the type has a case (handled, answered, handed over or accepted
// and ignored).
bool IsGsReceiveType(uint16_t ushType);
