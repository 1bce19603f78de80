// The callbacks the network context binds to its two links besides the
// receive callbacks: a peer's arrival and departure (each peer keeps a small
// record in its user-data slot meanwhile, and its address goes to the log),
// the send hook that counts every message about to leave and offers it to
// the link's dispatch manager, and the notification, which does nothing.
#pragma once

#include <win32.h>

namespace qvk {
struct t_NNetUserBase;
}

void OnConnectClToGs(qvk::t_NNetUserBase* pUser);
void OnDisconnectClToGs(qvk::t_NNetUserBase* pUser);
void OnConnectClToMs(qvk::t_NNetUserBase* pUser);
void OnDisconnectClToMs(qvk::t_NNetUserBase* pUser);
bool SendHookClToGs(qvk::t_NNetUserBase* pMyUser, const void* pMsg);
bool SendHookClToMs(qvk::t_NNetUserBase* pMyUser, const void* pMsg);
int OnNotifyNet(UINT_PTR a, UINT_PTR b, UINT_PTR c, UINT_PTR d);
