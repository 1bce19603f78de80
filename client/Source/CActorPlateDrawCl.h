// The plates drawn over actors on the field after the actor itself: the
// signboard of a player character, the chat-room sign, and the name plate.
// No state; the caller makes one for each call. Text is measured and drawn
// with engine font 7 into fixed buffers, nothing is allocated.
#pragma once

#include "Ui/CGWDrawContext.h"

#include <string>

class CActorCl;

class CActorPlateDrawCl {
 public:
  static constexpr int kFontId = 7;

  // Signboard text (label 0) in a 124 x 20 plate centred below the anchor.
  void DrawSignBoard(CGWDrawContext* ctx, float x, float y, const CActorCl& actor);
  // The room's title in a sign left of and above the anchor; nothing for an
  // empty title.
  void DrawChatRoomSign(CGWDrawContext* ctx, float x, float y, const std::u16string& title);
  // The name in a plate centred on the point; nothing for an empty name.
  void DrawNamePlate(CGWDrawContext* ctx, float x, float y, std::u16string name);
};
