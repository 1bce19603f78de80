/*
 * Keeps copies of sent messages and repeats each one until it is answered, runs out of retries or
 * is deleted. Send passes the bytes to the net system, then links a record at the tail of a
 * circular list whose root is a member. Update walks that list to resend, fail or expire records,
 * and SetAnswer marks one answered by its number. Records come from blocks threaded on a free
 * list, and Delete puts them back there. Handles sit on a separate file-wide list, so that Delete
 * can empty those pointing at a recycled record.
 */
#include "Net_CNetMessanger.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Bas_GNStr.h"
#include "Net_CNetSys.h"
#include "Net_NetMessangerData.h"
#include "Sys_CustomAssert.h"

namespace qvk {

namespace {

// Answered and failed records nobody holds go this long after their last send.
constexpr ULONGLONG kForgetMs = 300000;

// Every handle that holds a record.
t_NNetMessangerHandle* s_pHandleRoot = nullptr;

}  // namespace

t_NNetMessangerHandle::~t_NNetMessangerHandle() {
  // The record outlives its handle. Without the hold flag, Update may delete it once it is
  // answered or failed and old enough. This has to come before Detach, which nulls m_pInfo.
  if (m_pInfo) m_pInfo->m_byHold = 0;
  Detach();
}

void t_NNetMessangerHandle::Attach(t_NNetMessageInfo* pInfo) {
  Detach();
  m_pInfo = pInfo;
  // New handles go in at the head. Their m_pPrev stays null, which is how Detach recognises the
  // head.
  m_pNext = s_pHandleRoot;
  if (s_pHandleRoot) s_pHandleRoot->m_pPrev = this;
  s_pHandleRoot = this;
}

void t_NNetMessangerHandle::Detach() {
  // A null m_pInfo stands for an unlinked handle, so repeated calls do nothing.
  if (!m_pInfo) return;
  if (m_pPrev)
    m_pPrev->m_pNext = m_pNext;
  else
    s_pHandleRoot = m_pNext;
  if (m_pNext) m_pNext->m_pPrev = m_pPrev;
  m_pNext = m_pPrev = nullptr;
  m_pInfo = nullptr;
}

CNNetMessanger::CNNetMessanger() {
  // An empty list is the root pointing at itself, so linking and unlinking need no null checks.
  m_NetMsgLinkRoot.m_pNext = m_NetMsgLinkRoot.m_pPrev = &m_NetMsgLinkRoot;
}

CNNetMessanger::~CNNetMessanger() {
  Shutdown();
}

bool CNNetMessanger::Create(int iCount) {
  NASSERT(m_NetMsgLinkRoot.m_pNext == &m_NetMsgLinkRoot);
  // A free record or a linked one shows that a pool already exists, so a second Create needs a
  // Shutdown first.
  if (iCount < 1 || m_pFree || m_NetMsgLinkRoot.m_pNext != &m_NetMsgLinkRoot) return false;
  m_iGrow = iCount;
  m_iLastError = NETMSG_ERR_NON;
  return Grow();
}

void CNNetMessanger::SetFailureFunc(NNETMSG_FAILURE_FUNC pFunc, void* pValue) {
  m_pfnFailure = pFunc;
  m_pFailureValue = pValue;
}

void CNNetMessanger::SetRetry(int iRetryMax, DWORD dwRetryInterval) {
  m_iRetryMax = iRetryMax;
  m_dwRetryInterval = dwRetryInterval;
}

// Adds one block of m_iGrow records to the free list. Create(3) gives a capacity of 3, and a
// fourth Alloc with none returned raises it to 6.
bool CNNetMessanger::Grow() {
  if (m_iGrow < 1) return false;
  auto* pBlock = new (std::nothrow) t_NNetMessageInfo[static_cast<size_t>(m_iGrow)];
  if (!pBlock) return false;
  m_Blocks.emplace_back(pBlock);
  for (int i = 0; i < m_iGrow; ++i) {
    pBlock[i].m_pNext = m_pFree;
    m_pFree = &pBlock[i];
  }
  m_iCapacity += m_iGrow;
  return true;
}

t_NNetMessageInfo* CNNetMessanger::Alloc() {
  if (!m_pFree && !Grow()) return nullptr;
  t_NNetMessageInfo* pInfo = m_pFree;
  m_pFree = pInfo->m_pNext;
  m_iUseMax = std::max(m_iUseMax, ++m_iUseNum);
  return pInfo;
}

// False covers both a message that was not passed on and one sent without a record, because the
// record is made after SendData.
bool CNNetMessanger::Send(SHORT tyToNetUserNo, WORD ushSendFlg, const void* pMsg,
                          t_NNetMessangerHandle* pHandle) {
  if (pHandle) {
    // A reused handle lets go of its former record, which stays listed and keeps being retried
    // while it waits.
    if (pHandle->m_pInfo) pHandle->m_pInfo->m_byHold = 0;
    pHandle->Detach();
  }
  if (!m_pNetSys || !m_pNetSys->IsNetConnect() || !pMsg) return false;
  m_pNetSys->SendData(tyToNetUserNo, static_cast<BYTE>(ushSendFlg), pMsg);
  // Read after the send: the net module numbers the message in place. Only
  // the nine bytes every message has are read.
  t_NNetMessangerData head{};
  std::memcpy(&head, pMsg, NNETMSG_MIN_SIZE);
  t_NNetMessageInfo* pInfo = Alloc();
  if (!pInfo) {
    NASSERT_FAIL("t_NNetMessageInfoをalloc出来ませんでした");
    return false;
  }
  try {
    const auto* pBytes = static_cast<const BYTE*>(pMsg);
    // A size field of 4 still copies nine bytes and one of 40 copies 40, so the caller's buffer
    // must really hold m_usSize bytes.
    pInfo->m_Msg.assign(pBytes, pBytes + std::max<size_t>(head.m_usSize, NNETMSG_MIN_SIZE));
  } catch (const std::bad_alloc&) {
    // The record is not linked yet, so undoing Alloc is enough.
    pInfo->m_pNext = m_pFree;
    m_pFree = pInfo;
    --m_iUseNum;
    return false;
  }
  pInfo->m_byState = NETMSG_STATE_WAIT;
  pInfo->m_byHold = pHandle ? 1 : 0;
  pInfo->m_shRetryCnt = 0;
  pInfo->m_tyToNetUserNo = tyToNetUserNo;
  pInfo->m_ushSendFlg = ushSendFlg;
  pInfo->m_pUser = nullptr;
  pInfo->m_tyNetUserUID = 0;
  pInfo->m_tyMsgNo = head.m_tyMsgNo;
  pInfo->m_dwType = head.m_tyushType;
  pInfo->m_ushSize = head.m_usSize;
  pInfo->m_tTimeOut.SetNow();
  pInfo->m_Answer.clear();
  // Appending at the tail keeps the list in send order, so searches from the front meet the oldest
  // record first.
  pInfo->m_pNext = &m_NetMsgLinkRoot;
  pInfo->m_pPrev = m_NetMsgLinkRoot.m_pPrev;
  m_NetMsgLinkRoot.m_pPrev->m_pNext = pInfo;
  m_NetMsgLinkRoot.m_pPrev = pInfo;
  if (pHandle) pHandle->Attach(pInfo);
  return true;
}

t_NNetMessageInfo* CNNetMessanger::SetAnswer(DWORD tyMsgNo, const void* pData, DWORD dwSize) {
  for (t_NNetMessageInfo* p = m_NetMsgLinkRoot.m_pNext; p != &m_NetMsgLinkRoot; p = p->m_pNext) {
    if (p->m_tyMsgNo != tyMsgNo) continue;
    // Set before the copy, so that running out of memory below still stops the resends. The send
    // time is not touched.
    p->m_byState = NETMSG_STATE_ANSWERED;
    try {
      const auto* pBytes = static_cast<const BYTE*>(pData);
      if (pBytes && dwSize)
        p->m_Answer.assign(pBytes, pBytes + dwSize);
      else
        p->m_Answer.clear();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return p;
  }
  return nullptr;
}

// Unlinks the record, empties the handles on it except pKeep, and recycles it. The record must be
// linked, since its neighbours are written unchecked.
void CNNetMessanger::Delete(t_NNetMessageInfo* pInfo, const t_NNetMessangerHandle* pKeep) {
  // Swapping frees the memory, which clear would keep while the record waits on the free list.
  std::vector<BYTE>().swap(pInfo->m_Msg);
  std::vector<BYTE>().swap(pInfo->m_Answer);
  pInfo->m_pPrev->m_pNext = pInfo->m_pNext;
  pInfo->m_pNext->m_pPrev = pInfo->m_pPrev;
  for (t_NNetMessangerHandle* h = s_pHandleRoot; h;) {
    // Read first, because Detach nulls the link.
    t_NNetMessangerHandle* pNext = h->m_pNext;
    if (h->m_pInfo == pInfo && h != pKeep) h->Detach();
    h = pNext;
  }
  pInfo->m_byState = 0;
  pInfo->m_byHold = 0;
  pInfo->m_pPrev = nullptr;
  // m_pNext now leads into the free list, so a loop that deletes must save the successor
  // beforehand.
  pInfo->m_pNext = m_pFree;
  m_pFree = pInfo;
  --m_iUseNum;
}

void CNNetMessanger::Release(t_NNetMessangerHandle* pHandle) {
  if (!pHandle || !pHandle->m_pInfo) return;
  t_NNetMessageInfo* pInfo = pHandle->m_pInfo;
  pHandle->Detach();
  // Handles of all messengers share one list, so the record is deleted only if it is found in this
  // one.
  for (t_NNetMessageInfo* p = m_NetMsgLinkRoot.m_pNext; p != &m_NetMsgLinkRoot; p = p->m_pNext)
    if (p == pInfo) return Delete(pInfo, nullptr);
}

template <class Pred>
void CNNetMessanger::DeleteIf(Pred pred) {
  for (t_NNetMessageInfo* p = m_NetMsgLinkRoot.m_pNext; p != &m_NetMsgLinkRoot;) {
    t_NNetMessageInfo* pNext = p->m_pNext;
    if (pred(*p)) Delete(p, nullptr);
    p = pNext;
  }
}

void CNNetMessanger::DeleteByMsgNo(DWORD tyMsgNo) {
  DeleteIf([&](const t_NNetMessageInfo& r) { return r.m_tyMsgNo == tyMsgNo; });
}

// Spares answered and failed records, unlike DeleteByMsgNo.
void CNNetMessanger::DropByNumber(DWORD tyMsgNo) {
  DeleteIf(
      [&](const t_NNetMessageInfo& r) { return r.m_tyMsgNo == tyMsgNo && r.m_byState == NETMSG_STATE_WAIT; });
}

void CNNetMessanger::DeleteByType(DWORD dwType) {
  DeleteIf([&](const t_NNetMessageInfo& r) { return r.m_dwType == dwType; });
}

void CNNetMessanger::DeleteByUser(DWORD tyNetUserUID) {
  // Send leaves m_pUser null and the UID 0. Without the pointer test, a UID of 0 would match such
  // records.
  DeleteIf([&](const t_NNetMessageInfo& r) { return r.m_pUser && r.m_tyNetUserUID == tyNetUserUID; });
}

void CNNetMessanger::DeleteAll() {
  DeleteIf([](const t_NNetMessageInfo&) { return true; });
  m_iLastError = NETMSG_ERR_NON;
}

void CNNetMessanger::Shutdown() {
  // Must come before the blocks go, while the records that handles point at still exist.
  DeleteAll();
  m_pFree = nullptr;
  m_Blocks.clear();
  m_iCapacity = 0;
  m_iGrow = 0;
}

t_NNetMessageInfo* CNNetMessanger::FindByType(DWORD dwType, int index) const {
  // The index counts down on type matches only. For types 5, 7, 5, asking for type 5 with index 1
  // gives the third record.
  for (t_NNetMessageInfo* p = m_NetMsgLinkRoot.m_pNext; p != &m_NetMsgLinkRoot; p = p->m_pNext)
    if (p->m_dwType == dwType && index-- == 0) return p;
  return nullptr;
}

int CNNetMessanger::TakeLastError() {
  int iError = m_iLastError;
  m_iLastError = NETMSG_ERR_NON;
  return iError;
}

void CNNetMessanger::Resend(t_NNetMessageInfo* pInfo, const CNTimeCnt& now) {
  m_pNetSys->SendData(pInfo->m_tyToNetUserNo, static_cast<BYTE>(pInfo->m_ushSendFlg), pInfo->m_Msg.data());
  ++pInfo->m_shRetryCnt;
  pInfo->m_tTimeOut.Set(now);
}

void CNNetMessanger::Fail(t_NNetMessageInfo* pInfo, const CNTimeCnt& now) {
  m_pNetSys->LogPrintf("WARNING リトライオーバー＆タイムアウト%x cType:%d RetryCnt:%d\n", pInfo->m_tyMsgNo,
                       static_cast<int>(pInfo->m_dwType), pInfo->m_shRetryCnt);
  m_iLastError = NETMSG_ERR_RETRYOVER;
  // Restarts the clock, so the forget period runs from the failure.
  pInfo->m_tTimeOut.Set(now);
  pInfo->m_byState = NETMSG_STATE_FAILED;
  // The callback runs inside Update's walk, which has already saved the next record, so it must
  // not delete that one.
  if (m_pfnFailure)
    m_pfnFailure(pInfo->m_tyToNetUserNo, nullptr, 0, pInfo->m_ushSendFlg, pInfo->m_Msg.data(),
                 m_pFailureValue);
}

// Returns 0 for an empty list, 1 after a full pass and -1 when an overdue record finds the
// connection gone.
int CNNetMessanger::Update(DWORD* pdwMaxWait) {
  if (pdwMaxWait) *pdwMaxWait = 0;
  if (m_NetMsgLinkRoot.m_pNext == &m_NetMsgLinkRoot) return 0;
  CNTimeCnt now;
  now.SetNow();
  ULONGLONG ullMaxWait = 0;
  for (t_NNetMessageInfo* p = m_NetMsgLinkRoot.m_pNext; p != &m_NetMsgLinkRoot;) {
    t_NNetMessageInfo* pNext = p->m_pNext;
    const ULONGLONG ullElapsed = std::min<ULONGLONG>(now.GetDiffMs(p->m_tTimeOut), 0xFFFFFFFFull);
    if (p->m_byState != NETMSG_STATE_WAIT) {
      // A held record past the limit is kept and asserted again on each pass.
      if (ullElapsed > kForgetMs) {
        char szText[256];
        NSPrintf(szText, sizeof(szText),
                 "t_NNetMessangerData::m_ushType = "
                 "%d\nメッセージを自動削除。発行したメッセージは、使用者が責任を持ってちゃんと消さなければな"
                 "らない",
                 static_cast<int>(p->m_dwType));
        NASSERT_MSG(false, szText);
        if (!p->m_byHold) Delete(p, nullptr);
      }
      p = pNext;
      continue;
    }
    // Estimates the total wait from the current interval: two resends and 400 ms since the last
    // give 3 * 400 = 1200.
    ullMaxWait = std::max<ULONGLONG>(ullMaxWait, (p->m_shRetryCnt + 1ull) * ullElapsed);
    if (ullElapsed > m_dwRetryInterval) {
      if (!m_pNetSys || !m_pNetSys->IsNetConnect()) {
        // One overdue record fails all the waiting ones, without calling the failure function.
        for (t_NNetMessageInfo* q = m_NetMsgLinkRoot.m_pNext; q != &m_NetMsgLinkRoot; q = q->m_pNext)
          if (q->m_byState == NETMSG_STATE_WAIT) q->m_byState = NETMSG_STATE_FAILED;
        m_iLastError = NETMSG_ERR_NOTCONNECT;
        if (pdwMaxWait) *pdwMaxWait = static_cast<DWORD>(std::min<ULONGLONG>(ullMaxWait, 0xFFFFFFFFull));
        return -1;
      }
      // With a maximum of 3 a message goes out four times, and fails one interval after the last.
      if (p->m_shRetryCnt < m_iRetryMax)
        Resend(p, now);
      else
        Fail(p, now);
    }
    p = pNext;
  }
  if (pdwMaxWait) *pdwMaxWait = static_cast<DWORD>(std::min<ULONGLONG>(ullMaxWait, 0xFFFFFFFFull));
  return 1;
}

}  // namespace qvk
