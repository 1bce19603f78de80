// A speaker's portrait over chat window 1 in a drawn frame of the sample
// world: its backing (the UI image behind every portrait) fills the 96-pixel
// frame above the window, and the name plate lies under it, across the frame.
#include "../DirectPlayIn.h"
#include "../HeadlessClient.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWChat.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "Chat/CFaceChatManager.h"
#include "SampleFaceSkin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace {

using namespace e2e;

// The slot stands 120 pixels above the chat window; its frame is 96 square.
constexpr int kRaise = 120, kFrame = 96;

bool Near(uint32_t got, uint32_t want, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

class HeadlessFaceChat : public HeadlessClient {};

TEST_F(HeadlessFaceChat, ThePortraitStandsOnItsBackingOverItsNamePlate) {
  ASSERT_TRUE(Until([&] { return Mode() == kModeFirstTitle; }));
  ASSERT_TRUE(EnterFieldDirectly(*servers, [&](const std::function<bool()>& done) { return Until(done); }));
  CGWUIManager* ui = Context()->m_pUIManager;
  const CActorCl* own = nullptr;
  ASSERT_TRUE(Until([&] { return (own = Context()->m_pActorManager->GetOwnActor()) != nullptr; }, 300));
  CGWChatWndManager* chat = ui->GetChatManager();
  ASSERT_NE(chat, nullptr);
  CFaceChatManager& faces = chat->GetFaceChat();
  const auto speak = [&] { faces.Speak(own->m_qwUid, own->GetNameString(), u"こんにちは", 1, false, 3); };
  speak();
  // The portrait is built once the game server has told the own look.
  ASSERT_TRUE(Until([&] { return !faces.Faces(1).empty() && faces.Faces(1)[0]->IsBuilt(); }, 300));
  ASSERT_FALSE(faces.VisibleSlots(1).empty());

  RECT rc;
  chat->GetWindow(1)->GetWindowRect(&rc);
  const int x = rc.left, y = rc.top - kRaise;
  layer::headless::PresentedFrame shown;
  const auto at = [&](int dx, int dy) { return shown.pixels[size_t(y + dy) * size_t(shown.width) + size_t(x + dx)]; };
  // The UI's images arrive from the file system's worker: drawn frames until
  // the backing's rim shows, the line said again before each so that the
  // portrait stays fully shown.
  for (int drawn = 0; drawn < 20; ++drawn) {
    speak();
    for (int i = 0; i < 60; ++i) Frame();
    shown = layer::headless::LastPresentedFrame(window);
    if (Near(at(kFrame / 2, 3), zorvtest::kFaceBackingRim, 8)) break;
  }
  // The 64-pixel backing stretched to the frame: its rim along the top edge's
  // middle, its parchment beside the face at mid height.
  EXPECT_TRUE(Near(at(kFrame / 2, 3), zorvtest::kFaceBackingRim, 8)) << std::hex << at(kFrame / 2, 3);
  EXPECT_TRUE(Near(at(10, kFrame / 2), zorvtest::kFaceBackingFill, 8)) << std::hex << at(10, kFrame / 2);
  // The plate's two caps below the frame, in the plate's colours (the name
  // is written from 8 pixels in).
  const uint32_t plateMiddle = 0xFF402C20;
  for (int dx : {3, kFrame - 4})
    EXPECT_TRUE(Near(at(dx, zorvtest::kPlateY + zorvtest::kPlateHeight / 2), plateMiddle, 12))
        << dx << " " << std::hex << at(dx, zorvtest::kPlateY + zorvtest::kPlateHeight / 2);
  // Its pieces keep their own sizes: nothing of it below its 16 rows or right
  // of the frame, where the field shows between the plate and the window.
  const int below = zorvtest::kPlateY + zorvtest::kPlateHeight + 4;
  for (const auto& [dx, dy] : {std::pair{kFrame / 2, below}, std::pair{kFrame + 4, zorvtest::kPlateY + 2}})
    EXPECT_FALSE(Near(at(dx, dy), plateMiddle, 24)) << dx << "," << dy << " " << std::hex << at(dx, dy);
  EXPECT_EQ(0, CloseWithoutQuestion());
}

}  // namespace
