/*
 * Packs a make record into the create request. The buffer is cleared first, so bytes without a
 * field stay 0, and the digest is computed last because it covers the fields: a field written
 * after it would no longer match.
 */
#include "CharaCreateRequest.h"

#include "MasterRequest.h"
#include "t_CharaMakeParam.h"

#include <Net_LeBytes.h>
#include <Sys_NSha1.h>
#include <Sys_TNSecureStrBuff.h>

#include <cstring>

void CalcParamDigest(uint8_t (&msg)[kCharaCreateReqSize]) {
  qvk::NCalcSha1(msg + 12, msg + 32, kCharaCreateReqSize - 32);
}

void BuildCharaCreateRequest(const t_CharaMakeParam& param, uint8_t (&msg)[kCharaCreateReqSize]) {
  std::memset(msg, 0, sizeof msg);
  BuildRequestHeader(msg, 55, kCharaCreateReqSize);
  qvk::NPutLE32(msg + 32, param.m_adwLead[0]);
  qvk::NPutLE32(msg + 36, param.m_adwLead[1]);
  // The name travels re-encoded: a record that fails its check goes out empty.
  qvk::TNSecureStrBuff<32, char16_t> stored;
  static_assert(sizeof stored == sizeof param.m_abyBlock);
  // The record holds the name as raw bytes, so they are copied into a real buffer object before it
  // is read; the assert above keeps both sizes equal.
  std::memcpy(&stored, param.m_abyBlock, sizeof stored);
  char16_t name[32] = {};
  if (stored.GetString(name, 32) < 0) name[0] = 0;
  qvk::TNSecureStrBuff<32, char16_t> sent;
  sent.SetString(name);
  std::memcpy(msg + 40, &sent, sizeof sent);
  std::memset(name, 0, sizeof name);
  qvk::NPutLE32(msg + 108, param.m_dwKind3);
  qvk::NPutLE32(msg + 112, 1);
  qvk::NPutLE32(msg + 116, param.m_dwKind2);
  for (int i = 0; i < 6; ++i) qvk::NPutLE32(msg + 120 + 4 * i, param.m_adwLooks[i]);
  qvk::NPutLE32(msg + 144, param.m_adwLooks[6]);
  qvk::NPutLE32(msg + 148, 0xFFFFFFFFu);
  qvk::NPutLE32(msg + 152, param.m_dwLast);
  CalcParamDigest(msg);
}
