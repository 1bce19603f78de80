/*
 * Cancels a request still waiting for its answer; inactive links are ignored.
 */
#include "NetRequestLink.h"

#include "CNetRequest.h"

void CancelNetRequest(qvk::t_NNetMessangerHandle* pLink) {
  if (pLink == nullptr || !IsLinkActive(*pLink)) return;
  t_NetSender sender;
  sender.Started();
  sender.Cancel(pLink);
}
