/*
 * Keeps one network user's record and lets the extension block behind it find its place in the
 * user list. Create puts both into one allocation, Reset releases what the record owns, and
 * Destroy ends the two together. The extension reaches its record and the list through links that
 * CNNetUsers sets on adding and clears on deletion.
 */
#include "Net_CNetUserSys.h"

#include <cstring>
#include <new>

#include "Net_CNetUsers.h"
#include "Net_CSendPool.h"
#include "Sys_CustomAssert.h"

namespace qvk {

CNNetUserSys* CNNetUserSys::Create(int iExtSize) {
  void* mem = ::operator new(sizeof(CNNetUserSys) + static_cast<size_t>(iExtSize), std::nothrow);
  if (mem == nullptr) return nullptr;
  auto* p = new (mem) CNNetUserSys();
  p->m_pExt = reinterpret_cast<t_NNetUserBase*>(static_cast<BYTE*>(mem) + sizeof(CNNetUserSys));
  // No constructor runs for the extension, so this zeroing gives its fields their defined start.
  std::memset(static_cast<void*>(p->m_pExt), 0, static_cast<size_t>(iExtSize));
  return p;
}

void CNNetUserSys::Destroy(CNNetUserSys* p) {
  if (p == nullptr) return;
  p->Reset();
  // The memory came from raw operator new, so the destructor is run by hand, and the one release
  // also frees the extension.
  p->~CNNetUserSys();
  ::operator delete(p);
}

void CNNetUserSys::Reset() {
  DeleteSendPool();
  delete[] m_pSendData;
  delete m_pRcvStatus;
  std::memset(&m_TcpAddr, 0, sizeof m_TcpAddr);
  std::memset(&m_UdpAddr, 0, sizeof m_UdpAddr);
  m_tyNetUID = 0;
  m_tyNetUserNo = -1;
  m_bySendOkFlg = 0;
  m_tyNatFlg = CNETSYS_NATFLG_NON;
  m_tySysType = NETUSERSYS_TYPE_NON;
  m_pSendData = nullptr;
  m_pRcvStatus = nullptr;
  m_pMem = nullptr;
  m_SockSvSide = INVALID_SOCKET;
  m_pcSendPool = nullptr;
}

BYTE* CNNetUserSys::InitSendData(bool bSeveral) {
  NASSERT(m_pSendData != nullptr);
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(m_pSendData);
  pHead->Init(bSeveral ? DATA_ID_USER_ANY : DATA_ID_USER_ONE);
  return m_pSendData;
}

// A size below 1 leaves the present pool in place, while a later failure leaves the user with
// none.
bool CNNetUserSys::CreateSendPool(int iSize) {
  if (iSize < 1) return false;
  DeleteSendPool();
  auto* pPool = new (std::nothrow) CNSendPool(this);
  if (pPool == nullptr) return false;
  if (!pPool->Create(iSize)) {
    delete pPool;
    return false;
  }
  m_pcSendPool = pPool;
  return true;
}

void CNNetUserSys::DeleteSendPool() {
  if (m_pcSendPool == nullptr) return;
  m_pcSendPool->Clear();
  delete m_pcSendPool;
  m_pcSendPool = nullptr;
}

// Deletions move records down, so m_iUserNoTmp is only a hint, tried first and then searched
// outward from. With 5 users and a hint of 3 the order is 3, 2, 4, 1, 0.
SHORT t_NNetUserBase::GetUserNo() {
  if (m_pUsers == nullptr) return -1;
  const CNNetUsers& t = *m_pUsers;
  int n = t.m_UserNum;
  if (m_iUserNoTmp >= 0 && m_iUserNoTmp < n && t.m_pUserSys[m_iUserNoTmp]->m_pExt == this)
    return static_cast<SHORT>(m_iUserNoTmp);
  int start = m_iUserNoTmp < n ? m_iUserNoTmp : n;
  if (start < 0) start = 0;
  for (int down = start - 1, up = start + 1; down >= 0 || up < n; --down, ++up) {
    if (down >= 0 && t.m_pUserSys[down]->m_pExt == this) return static_cast<SHORT>(m_iUserNoTmp = down);
    if (up < n && t.m_pUserSys[up]->m_pExt == this) return static_cast<SHORT>(m_iUserNoTmp = up);
  }
  // The loop passes over start itself, which matters when a negative hint was raised to 0.
  if (start < n && t.m_pUserSys[start]->m_pExt == this) return static_cast<SHORT>(m_iUserNoTmp = start);
  return -1;
}

bool t_NNetUserBase::IsNetOk() const {
  return IsInitialized() && m_pUserSys && m_pUserSys->IsNetOk();
}

DWORD t_NNetUserBase::GetNetUID() const {
  return m_pUserSys ? m_pUserSys->m_tyNetUID : 0;
}

}  // namespace qvk
