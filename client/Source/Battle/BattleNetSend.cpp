/*
 * Builds the own actor's battle action request, a 92-byte message with fixed offsets, and sends it
 * if the link is up.
 */
#include "Battle/BattleNetSend.h"

#include "CNetRequest.h"

#include <win32.h>

bool NetSendBattleActionReq(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwUid, const t_BtlActReq& req) {
  t_NetSender sender;
  if (!sender.Started()) return false;
  uint8_t buffer[kBattleActionReqSize];
  CNetRequest request(buffer, kBattleActionReqType, kBattleActionReqSize);
  request.U32(12, kBattleActionReqSize).U32(16, dwFloorId).U64(20, qwBattleId);
  request.U32(28, timeGetTime()).FileTime(32, NetSystemFileTime());
  uint8_t record[kBtlActRecordSize];
  WriteBtlActRecord(record, qwUid, req);
  // The record follows the 8-byte file time written at offset 32.
  request.Bytes(40, record, sizeof record);
  sender.SendPlain(request);
  return true;
}
