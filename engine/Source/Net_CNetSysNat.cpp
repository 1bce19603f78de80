/*
 * Finds out whether this machine can be reached at the address the server sees, by connecting a
 * second CNNetSys as a listening probe. The state, probe, address and port are static, so the
 * result outlives a single connection and later connections only announce it. A first connection
 * starts the probe and polls it once; NatFollowUp must be called repeatedly until the inquiry
 * settles. The settled state is then copied to the own user and sent to the peers.
 */
#include <new>

#include "Net_CNetSys.h"
#include "Sys_CustomAssert.h"

namespace qvk {
namespace {
// A probe on a registered port moves this far up, while below the limit.
constexpr WORD kNatPortStep = 4000;
constexpr WORD kNatPortRetryBelow = 12001;
}  // namespace

// Tries to open a listening socket on the address the server sees.
void CNNetSys::StartNatCheck(ULONG ulIPAdd, WORD ushPort, bool bEndian) {
  NASSERT(ms_tyNatFlg == CNETSYS_NATFLG_NON);
  NASSERT(ulIPAdd != 0);
  NASSERT((ushPort == 0) || (ushPort < 63000));
  NASSERT(ms_pNatChkNet == 0);
  if (ms_pNatChkNet != nullptr) return;
  CNNetSys* pProbe = new (std::nothrow) CNNetSys();
  if (pProbe == nullptr) return;
  // A probe that cannot be created leaves the state at NON, so a later connection can start the
  // check again.
  if (!pProbe->Create(0, bEndian, 1024, 1024, 128, sizeof(t_NNetUserBase), 1, 10000)) {
    delete pProbe;
    return;
  }
  ms_pNatChkNet = pProbe;
  ms_tyNatFlg = CNETSYS_NATFLG_INQUIRY;
  ms_ulNatAddr = ulIPAdd;
  ms_ushNatPort = ushPort;
  char szHost[24];
  CNBaseSock::AddrToStr(ulIPAdd, szHost, sizeof szHost);
  pProbe->SetPort(PORT_TYPE_TCP, ushPort);
  pProbe->Connect(NET_SERVER1, szHost, 0);
}

void CNNetSys::ReleaseNatCheck() {
  // The static pointer is cleared before Shutdown, so code reached from there finds no probe, and
  // a repeated call returns at once.
  if (ms_pNatChkNet == nullptr) return;
  CNNetSys* pProbe = ms_pNatChkNet;
  ms_pNatChkNet = nullptr;
  pProbe->Shutdown();
  delete pProbe;
}

// Returns true only when ms_tyNatFlg holds a final result; a probe still running or restarted on
// another port gives false.
bool CNNetSys::PollNatCheck() {
  NASSERT(ms_tyNatFlg == CNETSYS_NATFLG_INQUIRY);
  NASSERT(ms_pNatChkNet != 0);
  // Without a probe there is nothing to wait for, so the state settles as USE instead of staying
  // in inquiry.
  if (ms_pNatChkNet == nullptr) {
    ms_tyNatFlg = CNETSYS_NATFLG_USE;
    return true;
  }
  int eRes = ms_pNatChkNet->GetConnectStatus();
  NASSERT(eRes != NET_RESULT_NON);
  if (eRes == NET_RESULT_RUNNING) return false;
  // A port in use moves the probe up: 12000 is below 12001 and becomes 16000, while a failure at
  // 16000 is final and settles as USE.
  if (eRes == NET_RESULT_USEPORT_TCP && ms_ushNatPort < kNatPortRetryBelow) {
    // Read before the release, which deletes the probe. The state then goes back to NON because
    // StartNatCheck expects it.
    bool bEndian = ms_pNatChkNet->m_bEndian != 0;
    ReleaseNatCheck();
    ms_tyNatFlg = CNETSYS_NATFLG_NON;
    StartNatCheck(ms_ulNatAddr, static_cast<WORD>(ms_ushNatPort + kNatPortStep), bEndian);
    return false;
  }
  NASSERT((eRes != NET_RESULT_USEPORT_UDP) && (eRes != NET_RESULT_USEPORT_ICMP));
  ms_tyNatFlg = eRes == NET_RESULT_DONE ? CNETSYS_NATFLG_NOUSE : CNETSYS_NATFLG_USE;
  ReleaseNatCheck();
  return true;
}

void CNNetSys::NatFollowUp() {
  if (ms_tyNatFlg != CNETSYS_NATFLG_INQUIRY || !PollNatCheck()) return;
  NASSERT((ms_tyNatFlg == CNETSYS_NATFLG_USE) || (ms_tyNatFlg == CNETSYS_NATFLG_NOUSE));
  CNNetUserSys* pUserSys = m_pMyUserSys;
  NASSERT(pUserSys);
  if (pUserSys == nullptr) return;
  pUserSys->m_tyNatFlg = ms_tyNatFlg;
  // The result is stored even without a connection; only the announcement is skipped.
  if (IsNetConnect()) SendNatFlg();
}

// Block 1031 with the own state.
void CNNetSys::SendNatFlg() {
  t_NNetDataNatFlg block{};
  block.m_Head.Init(DATA_ID_NATFLG);
  // The size covers the whole structure including its end code, and CheckBlock on the receiving
  // side accepts only 32 bytes for this id.
  block.m_Head.m_ushSize = sizeof block;
  block.m_Head.SetEndCode(offsetof(t_NNetDataNatFlg, m_abyEndCode), static_cast<int>(sizeof block));
  block.m_tyNetUID = m_pMyUserSys->m_tyNetUID;
  block.m_tyNetUserNo = m_tyMyNetUserNo;
  block.m_tyNatFlg = m_pMyUserSys->m_tyNatFlg;
  SendBlock(reinterpret_cast<BYTE*>(&block), sizeof block);
}

// Settles or announces the NAT state once a client connection completes.
void CNNetSys::AnnounceNatOnConnect() {
  switch (ms_tyNatFlg) {
    case CNETSYS_NATFLG_NON: {
      StartNatCheck(m_pMyUserSys->m_TcpAddr.sin_addr.s_addr, 0, m_bEndian != 0);
      // Polls at once, so a probe that settles immediately is announced without waiting for the
      // next call.
      NatFollowUp();
      constexpr DWORD kUdpFixed = NETSYS_OPT_UDP | NETSYS_OPT_UDP_FIXED;
      // Comparing with the whole mask demands both options; a plain non-zero test would also
      // accept either one alone.
      if (ms_tyNatFlg == CNETSYS_NATFLG_NOUSE && (m_dwOption & kUdpFixed) == kUdpFixed)
        CNBaseSock::BindSock(m_pNet->m_UdpSock.m_Socket, m_pMyUserSys->m_UdpAddr);
      break;
    }
    case CNETSYS_NATFLG_NOUSE:
    case CNETSYS_NATFLG_USE:
      m_pMyUserSys->m_tyNatFlg = ms_tyNatFlg;
      SendNatFlg();
      break;
    default:
      break;
  }
  // While the inquiry runs, the own entry shows NON, and NatFollowUp replaces it with the result
  // later.
  m_pMyUserSys->m_tyNatFlg = ms_tyNatFlg == CNETSYS_NATFLG_INQUIRY ? BYTE{CNETSYS_NATFLG_NON} : ms_tyNatFlg;
}

}  // namespace qvk
