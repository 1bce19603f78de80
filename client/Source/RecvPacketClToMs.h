// The game's receive callback of the master-server link: counts every
// message and hands each answer the link carries to its messenger, where
// the waiting login and character tasks read it. Always true.
#pragma once

namespace qvk {
struct t_NNetUserBase;
}

bool RecvPacketClToMs(qvk::t_NNetUserBase* pLink, const void* pMsg, int iSize, int iWireSize);
