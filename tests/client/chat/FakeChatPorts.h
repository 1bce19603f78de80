// Ports for the chat data and the chat commands that record what they are
// asked to do, with an own character and chat clients a test sets up.
#pragma once

#include "Chat/CChatCommandPorts.h"
#include "Chat/CChatPorts.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace chattest {

// A message as the fakes format it: "#number(arg|arg)".
inline std::u16string Msg(uint32_t n, const std::vector<std::u16string>& args = {}) {
  std::u16string s = u"#";
  for (char c : std::to_string(n)) s.push_back(static_cast<char16_t>(c));
  s += u"(";
  // Msg(1832, {a, b}) gives "#1832(a|b)". No arguments and one empty argument both give "#1832()",
  // so a test cannot tell these two apart.
  for (size_t i = 0; i < args.size(); ++i) s += (i ? u"|" : u"") + args[i];
  return s + u")";
}

// Filled and compared by position in braces, so a change in the order of the fields changes what
// existing expectations mean.
struct Line {
  int type;
  uint32_t colour;
  bool announce;
  std::u16string text;
  bool operator==(const Line&) const = default;
};

// Also used for chat room lines, with type and colour 0, and for face chats, with the kind as type
// and "name:text" as text.
struct Balloon {
  uint64_t id;
  int type;
  uint32_t colour;
  std::u16string text;
  bool operator==(const Balloon&) const = default;
};

struct ChatSend {
  uint8_t channel;
  std::u16string text, name, target;
  // Tells a null target from an empty one, since both leave the target string empty.
  bool hasTarget;
  uint32_t gm, extra;
  bool operator==(const ChatSend&) const = default;
};

// A test sets the state fields first, runs the code, then compares the recorded vectors, which
// keep the order of the calls.
class FakeChatPorts : public CChatPorts {
 public:
  bool GetOwn(t_ChatOwn& out) override {
    if (!hasOwn) return false;
    out = own;
    return true;
  }
  bool FindActor(uint64_t qwId, bool& bOwn) override {
    // Without an own character no id counts as own, even one equal to the id left in the own
    // field.
    bOwn = hasOwn && qwId == own.m_qwId;
    // Only the presence of the key counts: an id entered with the value false is known too. The
    // blocked names work the same way.
    return bOwn || known.count(qwId) != 0;
  }
  void SendToGameServer(const std::vector<uint8_t>& message) override { game.push_back(message); }
  bool IsChatClientReady() override { return chatReady; }
  bool SendToChatServer(uint8_t byChannel, const std::u16string& text, const std::u16string& name,
                        const std::u16string* pTarget, uint32_t dwGm, uint32_t dwExtra) override {
    // The line is recorded even when chatSendWorks is false, so a test can see the attempt that
    // failed.
    chat.push_back({byChannel, text, name, pTarget ? *pTarget : u"", pTarget != nullptr, dwGm, dwExtra});
    return chatSendWorks;
  }
  int GetChatClientCount() override { return static_cast<int>(events.size()); }
  bool PopChatEvent(int nIndex, t_ChatEvent& out) override {
    // The index must be below GetChatClientCount(); it is not checked here. An empty queue returns
    // false and leaves the event untouched.
    auto& queue = events[static_cast<size_t>(nIndex)];
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
  }
  void PutLine(int t, uint32_t c, bool a, const std::u16string& text) override { lines.push_back({t, c, a, text}); }
  // The flag without a name is not recorded, so no expectation can depend on it.
  void PutBalloon(uint64_t id, int t, uint32_t c, bool, const std::u16string& text) override {
    balloons.push_back({id, t, c, text});
  }
  void PutChatRoomLine(uint64_t id, const std::u16string& text) override { roomLines.push_back({id, 0, 0, text}); }
  void AddFaceChat(uint64_t id, const std::u16string& name, const std::u16string& text, int kind, bool) override {
    faces.push_back({id, kind, 0, name + u":" + text});
  }
  void SetOwnLastLine(const std::u16string& text) override { lastLine = text; }
  void RequestLook(uint64_t qwId) override { looks.push_back(qwId); }
  bool IsBlockedName(const std::u16string& name) override { return blocked.count(name) != 0; }
  void SendChatModeReq(uint32_t v) override { chatModes.push_back(v); }
  std::u16string FormatMsg(uint32_t n, const std::vector<std::u16string>& args) override { return Msg(n, args); }
  // Time stands still until a test changes it, and the two clocks are separate: moving one does
  // not move the other.
  uint32_t NowMs() override { return nowMs; }
  time_t NowSeconds() override { return nowSeconds; }

  bool hasOwn = true;
  t_ChatOwn own;
  std::map<uint64_t, bool> known;
  bool chatReady = true;
  bool chatSendWorks = true;
  // One queue for each chat client. The number of queues is the client count, so there are no
  // clients until a test adds one.
  std::vector<std::deque<t_ChatEvent>> events;
  std::map<std::u16string, bool> blocked;
  uint32_t nowMs = 1000;
  time_t nowSeconds = 1000;

  std::vector<std::vector<uint8_t>> game;
  std::vector<ChatSend> chat;
  std::vector<Line> lines;
  std::vector<Balloon> balloons, roomLines, faces;
  std::u16string lastLine;
  std::vector<uint64_t> looks;
  std::vector<uint32_t> chatModes;
};

}  // namespace chattest
