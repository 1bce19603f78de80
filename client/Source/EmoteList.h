// The emotes the palette, the shortcut bars, the macros and the chat commands
// know: one list for the whole program, in ascending emote number. The
// server marks balloon emotes it makes available.
#pragma once

#include <cstdint>
#include <string>

// Kinds of an emote.
enum : uint32_t { EMOTE_KIND_NONE = 0, EMOTE_KIND_MOTION = 1, EMOTE_KIND_BALLOON = 2 };
// States of an emote.
enum : uint32_t { EMOTE_STATE_ALWAYS = 0, EMOTE_STATE_HIDDEN = 1, EMOTE_STATE_GRANTED = 2 };

struct t_EmoteEntry {
  uint32_t dwNumber;
  uint32_t dwKind;
  uint32_t dwMotionFlags;  // low byte and second byte passed with a motion
  uint32_t dwIcon;         // icon of icon set 15
  std::u16string strCommand;
  std::u16string strName;
  uint32_t dwFaceExpression;  // of the face chat; 62: none
  uint32_t dwListed;          // low byte non-zero: listed in the palette
  uint32_t dwState;
};

// Fills the list with the built-in emotes (the marks are reset).
void BuildEmoteList();
// The number of emotes in the list.
int32_t GetEmoteListCount();
// The i-th emote in number order; null outside the list.
t_EmoteEntry* GetEmoteListEntry(int32_t i);
t_EmoteEntry* FindEmoteListEntry(uint32_t dwNumber);
// Makes the emote available (state 2).
void MarkEmoteListEntry(uint32_t dwNumber);
// Every emote that is not always available is hidden again.
void ResetEmoteListMarks();
