/*
 * Lays out requests in a caller's buffer and sends them. The constructor clears the buffer and
 * writes the header, and the chained setters then fill fields at byte offsets, which callers must
 * keep within the given size. A t_NetSender needs Started or Ready to succeed first, since these
 * fetch the context that Link and the sends use.
 */
#include "CNetRequest.h"

#include "CNetContextCl.h"

#include <NF1_CNetClToGs1.h>
#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>

#include <algorithm>
#include <cstring>

CNetRequest::CNetRequest(uint8_t* pBuffer, uint16_t ushType, uint16_t ushSize, bool bCompress)
    : m_pBuffer(pBuffer), m_ushSize(ushSize) {
  // Fields left unset go out as 0, and Text16 relies on this for its terminator.
  std::memset(pBuffer, 0, ushSize);
  qvk::t_NNetMessangerData::SetHead(pBuffer, ushType, ushSize, bCompress);
}

CNetRequest& CNetRequest::U8(size_t uAt, uint8_t v) {
  m_pBuffer[uAt] = v;
  return *this;
}

CNetRequest& CNetRequest::U16(size_t uAt, uint16_t v) {
  qvk::NPutLE16(m_pBuffer + uAt, v);
  return *this;
}

CNetRequest& CNetRequest::U32(size_t uAt, uint32_t v) {
  qvk::NPutLE32(m_pBuffer + uAt, v);
  return *this;
}

CNetRequest& CNetRequest::U64(size_t uAt, uint64_t v) {
  qvk::NPutLE64(m_pBuffer + uAt, v);
  return *this;
}

// Sends the float's bit pattern, not a converted number: 1.0f becomes 0x3F800000, stored as 00 00
// 80 3F.
CNetRequest& CNetRequest::F32(size_t uAt, float v) {
  uint32_t dwBits;
  std::memcpy(&dwBits, &v, sizeof dwBits);
  return U32(uAt, dwBits);
}

CNetRequest& CNetRequest::FileTime(size_t uAt, const FILETIME& time) {
  return U32(uAt, time.dwLowDateTime).U32(uAt + 4, time.dwHighDateTime);
}

CNetRequest& CNetRequest::Bytes(size_t uAt, const void* p, size_t uCount) {
  std::memcpy(m_pBuffer + uAt, p, uCount);
  return *this;
}

// With uMax 3, "abcd" fills 6 bytes with "abc" and gets no terminator from here; the field's end
// is then its only limit.
CNetRequest& CNetRequest::Text16(size_t uAt, const std::u16string& text, size_t uMax) {
  const size_t uCount = std::min(text.size(), uMax);
  for (size_t i = 0; i < uCount; ++i) U16(uAt + 2 * i, static_cast<uint16_t>(text[i]));
  return *this;
}

bool t_NetSender::Started() {
  m_pContext = GetNetContext();
  return m_pContext != nullptr && m_pContext->IsStarted();
}

// Takes a snapshot of the own player in m_Own, so a sender kept for longer must call this again.
bool t_NetSender::Ready() {
  if (!Started()) return false;
  m_pHooks = m_pContext->m_pPlayHooks;
  return m_pHooks != nullptr && m_pHooks->GetOwnPlayer(m_Own);
}

qvk::CNNetClToGs1* t_NetSender::Link() const {
  return m_pContext != nullptr ? m_pContext->GetNetClToGs() : nullptr;
}

void t_NetSender::SendPlain(const CNetRequest& request) const {
  qvk::CNNetModBase1::SendData(Link(), qvk::NETUSER_TO_SERVER, qvk::SEND_FLG_DIRECT_LOOSE, request.Data());
}

bool t_NetSender::SendWaiting(const CNetRequest& request, qvk::t_NNetMessangerHandle* pHandle) const {
  return qvk::CNNetModBase1::SendMsgType4(Link(), qvk::NETUSER_TO_SERVER, request.Data(), pHandle) != 0;
}

void t_NetSender::Cancel(qvk::t_NNetMessangerHandle* pHandle) const {
  qvk::CNNetClToGs1* pLink = Link();
  if (pLink != nullptr && pLink->GetNetMsg() != nullptr) pLink->GetNetMsg()->Release(pHandle);
}

FILETIME NetSystemFileTime() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  FILETIME time{};
  SystemTimeToFileTime(&now, &time);
  return time;
}
