// The server side of the frame protocol on 127.0.0.1: a server-role network
// system driven through a net module, so that payloads are numbered,
// compressed and scrambled exactly as the client expects. The master and the
// game fake servers stand on it. Pumped by the test; main thread only.
#pragma once

#include <win32.h>

#include <functional>
#include <set>
#include <vector>

#include "NF1_CNetModBase.h"

namespace fake {

// One received frame message.
struct FrameMsg {
  DWORD fromUid;
  std::vector<BYTE> data;
  WORD Type() const;
  DWORD MsgNo() const;
};

// A frame message: the nine header bytes (number 0xFFFFFFFF), then the body.
std::vector<BYTE> MakeFrame(WORD type, const std::vector<BYTE>& body, DWORD msgNo = 0xFFFFFFFFu);
void PutLE16(std::vector<BYTE>& v, size_t at, WORD x);
void PutLE32(std::vector<BYTE>& v, size_t at, DWORD x);

class FakeFrameServer : public qvk::CNNetModBase<qvk::t_NNetUserClToMs> {
 public:
  FakeFrameServer();
  ~FakeFrameServer() override;

  // The user block each message is sent in, and the largest message it
  // takes (the block less its count byte and container head): the sample
  // world's floor-connect answer with all its lists outgrew 4096.
  static constexpr int kSendBlockSize = 16384;
  static constexpr size_t kLargestMessage = kSendBlockSize - 1 - 8;

  // Listens on an ephemeral port (or the given one) of a loopback address;
  // false when it cannot.
  bool Start(int port = 0, const char* host = "127.0.0.1");
  int Port() const;
  // Accepts, receives and answers; call once a frame.
  void Pump();
  // Sends a frame message to one connected user (the first when uid is 0).
  void SendTo(DWORD uid, std::vector<BYTE> msg);
  // Sends an error notice (type 48) with that code to the client.
  void SendError(DWORD code);
  // Closes the connection of every client (a broken link).
  void DropClients();
  bool HasClient() const;
  DWORD ClientUid() const;

  void ReceiveDataFuncCall(qvk::t_NNetUserBase* pUser, const BYTE* pData, int iSize) override;
  void OnNetClose(qvk::t_NNetUserBase*) override {}

  // Every message received, oldest first.
  std::vector<FrameMsg> received;
  // Called for every message received, answered or not.
  virtual void OnReceived(const FrameMsg&) {}
  // Types the server reads but never answers.
  std::set<WORD> drop;
  size_t Count(WORD type) const;

 protected:
  // Answers one message; the subclasses script the protocol.
  virtual void Answer(const FrameMsg& msg) = 0;
  // Sends a 14-byte answer {result, uid} with the request's number.
  void AnswerResult(const FrameMsg& msg, WORD type, BYTE result, DWORD uid);
};

// Pumps the given servers and a client step until done() or a frame limit.
bool PumpFrames(const std::vector<FakeFrameServer*>& servers, const std::function<void()>& clientFrame,
                const std::function<bool()>& done, int maxFrames = 3000);

}  // namespace fake
