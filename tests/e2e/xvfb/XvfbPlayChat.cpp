// Chat on a real display (XvfbPlay.h): a Japanese line typed into chat
// window 1 goes out as the line said (81, its text in the servers'
// printout) and comes back into the log; a whisper to the passer-by goes
// through the chat server and is answered, and the passer-by's face shows
// over the chat window; Ctrl+R answers the passer-by; /help lists the
// commands; the emote palette opens from its key and the chat filter
// window from the chat window's button. Kept as
// artifacts/e2e-<name>.png.
#include "XvfbPlay.h"

#include "ClientProcess.h"
#include "FacePortraitFiles.h"
#include "SampleFaceSkin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// A point as Press takes it: the pointer lands kPointerAside to its right.
Point At(const char* what, int x, int y) {
  return {what, 0, x - kPointerAside, y, kAnyColour};
}

// Chat window 1 at (416, 500), 384 x 100: its log from 24 pixels below the
// top to 24 above the bottom, the input line along the bottom, the filter
// button at the top right while it is the only chat window.
constexpr int kChatX = 416, kChatY = 500, kChatW = 384, kChatH = 100;
constexpr Box kChatLog{kChatX + 8, kChatY + 24, kChatX + kChatW - 5, kChatY + kChatH - 24};
constexpr Box kChatInput{kChatX + 38, kChatY + kChatH - 22, kChatX + kChatW - 28, kChatY + kChatH - 2};
// The whisper target's name field, shown in whisper mode only.
constexpr Box kNameInput{kChatX + 40, kChatY + kChatH - 22, kChatX + 112, kChatY + kChatH - 2};
const Point kFilterButton = At("the chat window's filter button", kChatX + kChatW - 17, kChatY + 12);
const Point kFilterClose = At("the chat filter window's close box", 387, 11);

// The play windows at their places, each cut to what the status box (42, 0
// to 192, 128), the system menu and the mini map leave of it: its caption
// bar and parchment are looked for there.
constexpr Box kEmotePalette{636, 193, 636 + 164, 193 + 256};
constexpr Box kChatFilter{192, 0, 400, 400};

// The typed lines, in the servers' printout as the client sent them.
const std::string kLine = "こんにちは、ボブ";
const std::string kPasserBy = "ボブ";
const std::string kWhisper = "またね";
const std::string kReply = "ありがとう";


// The faces stand in 96-pixel slots along the 120 rows above the chat
// window. The sample portraits: a band of hair over the face, a bar of eyes,
// a choker under the chin; the passer-by's look (loopback/CharaLookAnswer.h)
// has hair style 5, eye style 1 and choker style 1, each drawn in its own
// colour, the own character style 0 of each.
constexpr Box kFaceRow{kChatX, kChatY - 120, kChatX + 4 * 96, kChatY - 24};
// The name plate's colour half way down its gradient.
constexpr uint32_t kPlateMiddle = 0x402C20;
using zorvtest::FacePortraits;
using Frame = XvfbPlay::Frame;
using Evidence = XvfbPlay::Evidence;

// Every portrait stands on the backing's rim ring and over its name plate
// (SampleFaceSkin.h): the plate a 96 x 16 strip under the 96-pixel frame.
Evidence BackingAndPlate() {
  return [](const Frame& frame) {
    constexpr Box kPlates{kFaceRow.left, kFaceRow.top + zorvtest::kPlateY, kFaceRow.right,
                          kFaceRow.top + zorvtest::kPlateY + zorvtest::kPlateHeight};
    return XvfbPlay::CountNear(frame, kFaceRow, zorvtest::kFaceBackingRim & 0xFFFFFF, 16) >= 400 &&
           XvfbPlay::CountNear(frame, kPlates, kPlateMiddle, 16) >= 600;
  };
}

// The passer-by's portrait in the row of faces.
Evidence PasserByFace() {
  return [](const Frame& frame) {
    const auto near = [&](uint32_t argb, int least) {
      return XvfbPlay::CountNear(frame, kFaceRow, argb & 0xFFFFFF, 16) >= least;
    };
    // Hair 64 x 16, eyes 32 x 8, choker 32 x 8, the face's skin around them.
    return near(FacePortraits::kHairColour[5], 600) && near(FacePortraits::kEyeColour[1], 150) &&
           near(FacePortraits::kChokerColour[1], 150) && near(FacePortraits::kSkinColour, 1000);
  };
}

}  // namespace

namespace e2e {

// Return opens the chat input; the first character typed shows whether it did.
void XvfbPlay::OpenChatInput() {
  PointerAway();
  ASSERT_TRUE(window.Key("Return"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_TRUE(WaitFor([](const Frame&) { return true; }, 1));
}

void XvfbPlay::SayLine(const std::string& line) {
  ASSERT_NO_FATAL_FAILURE(OpenChatInput());
  const Frame before = m_Last;
  ASSERT_NO_FATAL_FAILURE(TypeText(line, kChatInput));
  ASSERT_TRUE(Await("\"" + line + "\" typed", ChangedFrom(before, kChatInput, 60)));
  ASSERT_TRUE(window.Key("Return"));
}

void XvfbPlay::PlayChat() {
  ASSERT_NO_FATAL_FAILURE(EnterField());

  // Return opens the chat input; the Japanese line typed shows in it.
  ASSERT_NO_FATAL_FAILURE(OpenChatInput());
  const Frame empty = m_Last;
  ASSERT_NO_FATAL_FAILURE(TypeText(kLine, kChatInput));
  ASSERT_TRUE(Await("the line typed into the input", ChangedFrom(empty, kChatInput, 150)));
  KeepFrame("chat-typed");
  // Return sends it, with its text on the wire, and it comes back into the log.
  const Frame typed = m_Last;
  ASSERT_TRUE(window.Key("Return"));
  ASSERT_TRUE(AwaitServers("the line said, on the wire", "game 81 t_NNetDataClGs_ChatSay "));
  ASSERT_NE(std::string::npos, zorvtest::ReadText(ServerLog()).find("kind=1 ")) << "a said line is of kind 1";
  ASSERT_TRUE(AwaitServers("the line's text on the wire", "text=\"" + kLine + "\""));
  ASSERT_TRUE(Await("the line in the log", ChangedFrom(typed, kChatLog, 150)));

  // A whisper to the passer-by goes through the chat server, which answers it.
  ASSERT_NO_FATAL_FAILURE(OpenChatInput());
  const Frame before = m_Last;
  ASSERT_NO_FATAL_FAILURE(TypeText("/whisper " + kPasserBy + " " + kWhisper, kChatInput));
  EXPECT_TRUE(Await("the whisper typed", ChangedFrom(before, kChatInput, 150)));
  ASSERT_TRUE(window.Key("Return"));
  const Frame whispered = m_Last;
  ASSERT_TRUE(AwaitServers("the whisper at the chat server", "target=\"" + kPasserBy + "\" text=\"" + kWhisper + "\""));
  // The whisper and the passer-by's answer, two lines more in the log.
  ASSERT_TRUE(Await("the whisper and its answer in the log", ChangedFrom(whispered, kChatLog, 400)));
  KeepFrame("chat");
  // Whispers show their speakers' faces in a row over the chat window: the
  // passer-by's look comes from the game server (241, answered by 242).
  ASSERT_TRUE(AwaitServers("the passer-by's look asked for", "game 241 "));
  ASSERT_TRUE(Await("the passer-by's face over the chat window", PasserByFace()));
  KeepFrame("face-chat");
  EXPECT_TRUE(Await("the portraits' backing and name plates", BackingAndPlate(), 10));

  // Ctrl+R turns the input to whisper mode with the last partner in its
  // name field; the line typed goes to the partner.
  ASSERT_NO_FATAL_FAILURE(KeyUntil("ctrl+r", "whisper mode to the partner", ChangedFrom(m_Last, kNameInput, 60)));
  const Frame replying = m_Last;
  ASSERT_NO_FATAL_FAILURE(TypeText(kReply, kChatInput));
  ASSERT_TRUE(Await("the reply typed", ChangedFrom(replying, kChatInput, 60)));
  KeepFrame("chat-reply");
  ASSERT_TRUE(window.Key("Return"));
  ASSERT_TRUE(AwaitServers("the reply at the chat server", "target=\"" + kPasserBy + "\" text=\"" + kReply + "\""));

  // /help lists the commands in the log; nothing goes to the servers.
  const Frame unlisted = m_Last;
  ASSERT_NO_FATAL_FAILURE(SayLine("/help"));
  ASSERT_TRUE(Await("the commands listed in the log", ChangedFrom(unlisted, kChatLog, 400)));
  KeepFrame("chat-help");

  // The emote palette from its key.
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+e", "the emote palette", WindowIn(kEmotePalette)));
  KeepFrame("emote");
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+e", "the emote palette closed",
                                   [](const Frame& frame) { return !WindowShows(frame, kEmotePalette); }));

  // The chat filter window from the chat window's filter button.
  ASSERT_NO_FATAL_FAILURE(Press(kFilterButton, WindowIn(kChatFilter)));
  PointerAway();
  ASSERT_TRUE(Await("the chat filter window", WindowIn(kChatFilter)));
  KeepFrame("chat-filter");
  // Its close box (the caption's right end) hides it.
  ASSERT_NO_FATAL_FAILURE(Press(kFilterClose, [](const Frame& frame) { return !WindowShows(frame, kChatFilter); }));
  PointerAway();
}

}  // namespace e2e
