/*
 * Drives packet test series from a table keyed by test number. StartSeries adds a series,
 * FrameStep sends its packets one by one through the caller's function and watches their
 * deadlines, and MarkAnswered settles a packet by its index, which is also its place in m_Packets.
 * A series ends when its packets are all answered or timed out, or as soon as a send fails.
 */
#include "CPacketTestSender.h"

#include <Net_LeBytes.h>
#include <Sys_ExNameCRC.h>
#include <Sys_NSha1.h>
#include <win32.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr size_t kTraceMax = 4096;

}  // namespace

uint32_t CPacketTestSender::PacketSize(uint32_t dwSizeMode, uint32_t dwMaxSize, uint32_t dwIndex) {
  uint64_t qwSize = dwMaxSize;
  // Index 10 gives 1,024; from index 32 on the maximum is used. The 64-bit sums keep large indices
  // from wrapping before the cap below, which cuts 5,000 to 4,096 when that is the maximum.
  if (dwSizeMode == SIZE_POW2) qwSize = dwIndex < 32 ? uint64_t{1} << dwIndex : qwSize;
  if (dwSizeMode == SIZE_THOUSANDS) qwSize = (uint64_t{dwIndex} + 1) * 1000;
  return static_cast<uint32_t>(std::min<uint64_t>(qwSize, dwMaxSize));
}

uint32_t CPacketTestSender::StartSeries(uint32_t dwSizeMode, uint32_t dwMaxSize, uint32_t dwCount) {
  auto pTest = std::make_unique<t_Test>();
  pTest->m_pContext = m_pContext;
  pTest->m_pfnSend = m_pfnSend;
  pTest->m_dwSizeMode = dwSizeMode;
  pTest->m_dwTestNo = m_dwNextTestNo++;
  pTest->m_dwMaxSize = dwMaxSize;
  pTest->m_dwCount = dwCount;
  // The first packet leaves at the first step.
  pTest->m_dwLastSend = timeGetTime() - kSendIntervalMs;
  const uint32_t dwTestNo = pTest->m_dwTestNo;
  m_Tests[dwTestNo] = std::move(pTest);
  return dwTestNo;
}

void CPacketTestSender::MarkAnswered(uint32_t dwTestNo, uint32_t dwIndex, bool bOk) {
  auto it = m_Tests.find(dwTestNo);
  // A packet enters m_Packets when it is sent, so an answer to one not yet sent is ignored.
  if (it == m_Tests.end() || dwIndex >= it->second->m_Packets.size()) return;
  t_Packet& packet = *it->second->m_Packets[dwIndex];
  packet.m_bAnswered = true;
  packet.m_bOk = bOk;
}

const CPacketTestSender::t_Test* CPacketTestSender::Find(uint32_t dwTestNo) const {
  auto it = m_Tests.find(dwTestNo);
  return it == m_Tests.end() ? nullptr : it->second.get();
}

void CPacketTestSender::FrameStep() {
  for (auto it = m_Tests.begin(); it != m_Tests.end();) {
    t_Test& test = *it->second;
    // A series that ends in Step is erased one FrameStep later, which leaves its result open to
    // Find in between.
    if (!test.m_bFinished && !test.m_bAborted) {
      Step(test);
      ++it;
    } else {
      it = m_Tests.erase(it);
    }
  }
}

void CPacketTestSender::Step(t_Test& test) {
  const uint32_t dwNow = timeGetTime();
  uint32_t dwDone = 0;
  for (const auto& pPacket : test.m_Packets) {
    t_Packet& packet = *pPacket;
    // The unsigned difference survives a wrap of the clock. An answer after the timeout still sets
    // m_bAnswered, but m_bTimedOut stays and the packet counts as an error.
    if (!packet.m_bAnswered && !packet.m_bTimedOut && dwNow - packet.m_dwSendTime > kAnswerTimeoutMs) {
      packet.m_bTimedOut = true;
      Trace("TestNo:%d 受信タイムアウト Packet(%d/%d, %d)", test.m_dwTestNo, packet.m_dwIndex + 1,
            packet.m_dwCount, packet.m_dwDataSize);
    }
    if (packet.m_bAnswered || packet.m_bTimedOut) ++dwDone;
  }
  // Unsent packets count as not done: with 2 of 3 sent, dwDone is at most 2 and the series goes
  // on. Sending waits for the interval, not for earlier answers. A count of 0 finishes at the
  // first step.
  if (dwDone < test.m_dwCount) {
    if (test.m_dwSent < test.m_dwCount && dwNow - test.m_dwLastSend >= kSendIntervalMs) SendNext(test, dwNow);
    return;
  }
  uint32_t dwErrors = 0;
  for (const auto& pPacket : test.m_Packets) dwErrors += pPacket->m_bTimedOut || !pPacket->m_bOk;
  if (dwErrors > 0)
    Trace("TestNo:%d テストはエラーでした。エラーパケット数 %d", test.m_dwTestNo, dwErrors);
  else
    Trace("TestNo:%d 送信全部完了 PacketNoMax(%d)", test.m_dwTestNo, test.m_dwCount);
  test.m_bFinished = true;
}

void CPacketTestSender::SendNext(t_Test& test, uint32_t dwNow) {
  auto pPacket = std::make_unique<t_Packet>();
  t_Packet& packet = *pPacket;
  packet.m_dwTestNo = test.m_dwTestNo;
  packet.m_dwIndex = test.m_dwSent;
  packet.m_dwCount = test.m_dwCount;
  packet.m_dwDataSize = PacketSize(test.m_dwSizeMode, test.m_dwMaxSize, test.m_dwSent);
  std::vector<uint8_t> wire;
  try {
    // Both buffers are made before the test is changed, so running out of memory throws the
    // integer -1 and leaves the series as it was.
    packet.m_Data.assign(packet.m_dwDataSize, 0);
    wire.assign(kHeadSize + packet.m_dwDataSize, 0);
  } catch (const std::bad_alloc&) {
    throw -1;
  }
  packet.m_dwCrc = CalcCRCDataVal(packet.m_Data.data(), packet.m_dwDataSize);
  qvk::NCalcSha1(packet.m_abySha1, packet.m_Data.data(), packet.m_dwDataSize);
  packet.m_dwSendTime = dwNow;
  packet.m_tSendClock = time(nullptr);
  // Little-endian head fields from byte 12 on; the SHA-1 takes bytes 36 to 55 and so ends exactly
  // at kHeadSize. Bytes 0 to 11 are left zero here.
  qvk::NPutLE32(&wire[12], static_cast<uint32_t>(wire.size()));
  qvk::NPutLE32(&wire[16], packet.m_dwDataSize);
  qvk::NPutLE32(&wire[20], packet.m_dwTestNo);
  qvk::NPutLE32(&wire[24], packet.m_dwIndex);
  qvk::NPutLE32(&wire[28], packet.m_dwCount);
  qvk::NPutLE32(&wire[32], packet.m_dwCrc);
  std::memcpy(&wire[36], packet.m_abySha1, sizeof packet.m_abySha1);
  // Moving the pointer does not move the packet itself, so the reference stays valid for the
  // traces below.
  test.m_Packets.push_back(std::move(pPacket));
  ++test.m_dwSent;
  test.m_dwLastSend = dwNow;
  if (test.m_pfnSend(test.m_pContext, wire.data())) return;
  Trace("TestNo:%d 送信できなかった Packet(%d/%d, %d)", test.m_dwTestNo, packet.m_dwIndex + 1, test.m_dwCount,
        packet.m_dwDataSize);
  Trace("TestNo:%d 送信できなかったのでテストを中断しました。", test.m_dwTestNo);
  test.m_bFinished = true;
}

void CPacketTestSender::Trace(const char* pszFormat, ...) {
  char szLine[kTraceMax + 1];
  va_list args;
  va_start(args, pszFormat);
  // Longer lines are cut to 4,096 bytes and still end in a zero.
  std::vsnprintf(szLine, sizeof szLine, pszFormat, args);
  va_end(args);
  m_LastTrace = szLine;
}
