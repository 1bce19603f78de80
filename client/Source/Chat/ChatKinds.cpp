/*
 * Sorts chat kinds by route and converts between kinds and chat-server channels through one table
 * indexed by channel.
 */
#include "ChatKinds.h"

#include <iterator>

namespace {

// Kinds of channels 0..10.
constexpr int kChannelKinds[] = {2, 4, 9, 5, 10, 11, 12, 13, 14, 15, 16};

}  // namespace

bool IsGameServerKind(int nKind) {
  return nKind == kChatSay || nKind == kChatShout || nKind == kChatEmote || nKind == kChatMarkedSay ||
         nKind == kChatRoom;
}

int ChatKindToChannel(int nKind) {
  switch (nKind) {
    case kChatWhisper: case kChatParty: case kChatCircle: case kChatBroadcast: case kChatChannel6:
    case kChatChannel9: case kChatChannel10:
      // The table is searched by value: kind 5 sits at index 3, so it gives channel 3. Kinds 9,
      // 10, 13 and 14 are in the table but not among the cases, so they map from a channel but not
      // to one.
      for (int i = 0; i < static_cast<int>(std::size(kChannelKinds)); ++i)
        if (kChannelKinds[i] == nKind) return i;
      return -1;
    default:
      return -1;
  }
}

int ChatChannelToKind(int nChannel) {
  return nChannel >= 0 && nChannel < static_cast<int>(std::size(kChannelKinds)) ? kChannelKinds[nChannel] : -1;
}

std::u16string FormatSpeakerName(const std::u16string& name, bool bGmMark) {
  return bGmMark ? u"<GM> " + name : name;
}
