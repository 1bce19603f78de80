// Chat kinds: how a line travels (game server or a chat-server channel) and
// the chat type the chat windows show it as.
#pragma once

#include <cstdint>
#include <string>

enum EChatKind : int {
  kChatSay = 1,
  kChatWhisper = 2,
  kChatShout = 3,
  kChatParty = 4,
  kChatCircle = 5,
  kChatEmote = 6,
  kChatMarkedSay = 7,
  kChatRoom = 8,
  kChatBroadcast = 11,
  kChatChannel6 = 12,
  kChatChannel9 = 15,
  kChatChannel10 = 16,
};

// The system chat type of every refusal and notice.
constexpr int kChatTypeSystem = 14;

// Kinds sent to the game server (1, 3, 6, 7, 8).
bool IsGameServerKind(int nKind);
// The chat-server channel of a kind sent there, or -1.
int ChatKindToChannel(int nKind);
// The kind of a chat-server channel 0..10, or -1.
int ChatChannelToKind(int nChannel);
// "<GM> name" with the mark, else the name.
std::u16string FormatSpeakerName(const std::u16string& name, bool bGmMark);
