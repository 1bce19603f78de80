/*
 * Runs a frame-message server on top of CNNetModBase1 for tests that pump it by hand. After Start,
 * Pump calls Update, and received frames come in through ReceiveDataFuncCall, which stores them,
 * tells OnReceived and then lets Answer reply. Replies are built with MakeFrame and go out through
 * SendTo.
 */
#include "FakeFrameServer.h"

#include <chrono>
#include <thread>

#include "Net_LeBytes.h"
#include "Net_NetMessangerData.h"

using namespace qvk;

namespace fake {

WORD FrameMsg::Type() const {
  // The type sits at byte 1 of the frame head, the message number at byte 5.
  return NGetLE16(data.data() + 1);
}
DWORD FrameMsg::MsgNo() const {
  return NGetLE32(data.data() + 5);
}

// Like PutLE32, writes into bytes that must already be there.
void PutLE16(std::vector<BYTE>& v, size_t at, WORD x) {
  NPutLE16(v.data() + at, x);
}
void PutLE32(std::vector<BYTE>& v, size_t at, DWORD x) {
  NPutLE32(v.data() + at, x);
}

// The size in the head counts head and body together.
std::vector<BYTE> MakeFrame(WORD type, const std::vector<BYTE>& body, DWORD msgNo) {
  std::vector<BYTE> v(NNETMSG_MIN_SIZE + body.size());
  NPutFrameHead(v.data(), type, static_cast<WORD>(v.size()), msgNo);
  std::copy(body.begin(), body.end(), v.begin() + NNETMSG_MIN_SIZE);
  return v;
}

FakeFrameServer::FakeFrameServer() = default;

FakeFrameServer::~FakeFrameServer() {
  Shutdown();
}

bool FakeFrameServer::Start(int port, const char* host) {
  t_NNetModParam param{kSendBlockSize, 65536, 8, 0, 0, 0, 0, 1, 65535, nullptr, nullptr};
  // Must succeed before GetNetSys is used below.
  if (!CNNetModBase1::Create(param, nullptr, 32)) return false;
  m_iSendTypeMax = 65535;
  m_iReceiveTypeMax = 65535;
  CNNetSys* pSys = GetNetSys();
  pSys->SetPort(PORT_TYPE_TCP, port);
  pSys->SetPort(PORT_TYPE_UDP, 0);
  if (pSys->Connect(NET_SERVER2, host, 0) != 1) return false;
  if (pSys->GetConnectStatus() != NET_RESULT_DONE) return false;
  pSys->SetSendOkFlg(1, NETUSER_TO_ALL);
  return true;
}

int FakeFrameServer::Port() const {
  return GetNetSys() ? GetNetSys()->GetPort(PORT_TYPE_TCP) : 0;
}

void FakeFrameServer::Pump() {
  Update();
}

bool FakeFrameServer::HasClient() const {
  return ClientUid() != 0;
}

DWORD FakeFrameServer::ClientUid() const {
  CNNetSys* pSys = GetNetSys();
  if (!pSys) return 0;
  for (int i = 0; i < pSys->GetUserNum(); ++i) {
    t_NNetUserBase* p = pSys->GetNetUser(i);
    // Skips the server's own user and those whose connection is not ready; the first one left
    // counts as the client.
    if (p && p != pSys->GetMyUser() && p->IsNetOk()) return p->GetNetUID();
  }
  return 0;
}

void FakeFrameServer::SendTo(DWORD uid, std::vector<BYTE> msg) {
  CNNetSys* pSys = GetNetSys();
  // A uid of 0 means the first client; when no user is found the message is dropped.
  t_NNetUserBase* pUser = pSys->GetUserByUID(uid ? uid : ClientUid());
  if (pUser) SendDataAll(&pUser, 1, SEND_FLG_DIRECT_LOOSE, msg.data());
}

void FakeFrameServer::SendError(DWORD code) {
  std::vector<BYTE> body(4);
  PutLE32(body, 0, code);
  SendTo(0, MakeFrame(48, body));
}

void FakeFrameServer::DropClients() {
  CNNetSys* pSys = GetNetSys();
  // Asks for the uid again after each close and update, and ends when no ready client is left.
  for (DWORD uid = ClientUid(); uid != 0; uid = ClientUid()) {
    pSys->CloseUser(uid);
    pSys->Update();
  }
}

void FakeFrameServer::ReceiveDataFuncCall(t_NNetUserBase* pUser, const BYTE* pData, int iSize) {
  // The base handling sees each message first; only those it passes are recorded.
  if (ReceiveDataFuncCall_Sub(pUser, pData, iSize) != NETMOD_RECV_OK) return;
  FrameMsg msg{pUser->GetNetUID(), std::vector<BYTE>(pData, pData + iSize)};
  received.push_back(msg);
  OnReceived(msg);
  // A type listed in drop is still recorded and reported, it just gets no answer.
  if (!drop.count(msg.Type())) Answer(msg);
}

size_t FakeFrameServer::Count(WORD type) const {
  size_t n = 0;
  for (const FrameMsg& m : received) n += m.Type() == type;
  return n;
}

void FakeFrameServer::AnswerResult(const FrameMsg& msg, WORD type, BYTE result, DWORD uid) {
  std::vector<BYTE> body(5);
  body[0] = result;
  PutLE32(body, 1, uid);
  // Repeats the request's message number, so the reply can be matched to it.
  SendTo(msg.fromUid, MakeFrame(type, body, msg.MsgNo()));
}

bool PumpFrames(const std::vector<FakeFrameServer*>& servers, const std::function<void()>& clientFrame,
                const std::function<bool()>& done, int maxFrames) {
  // Servers run before the client in each round, and done is checked after both. With the pauses,
  // 1000 rounds take at least 0.2 seconds; with maxFrames 0, done is never asked.
  for (int frame = 0; frame < maxFrames; ++frame) {
    for (FakeFrameServer* s : servers) s->Pump();
    clientFrame();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

}  // namespace fake
