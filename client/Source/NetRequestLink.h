// The request links of requests that wait for an answer: a link is active
// from the send until its answer is handled or the request is cancelled.
#pragma once

#include <Net_CNetMessanger.h>

inline bool IsLinkActive(const qvk::t_NNetMessangerHandle& link) { return link.GetPtr() != nullptr; }
// Lets go of the link's request at the game-server link's messenger; nothing
// when the link is not active or there is no messenger.
void CancelNetRequest(qvk::t_NNetMessangerHandle* pLink);
