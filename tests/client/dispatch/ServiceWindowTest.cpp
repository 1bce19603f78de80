// The service windows' handshakes: each open and close request is answered
// with its type + 1, its message number and its five session words, result 1;
// a window open request for a window the UI system does not have is refused
// with the selection answer 0, one it has is hidden, started or shown.
#include <gtest/gtest.h>

#include "CGWBase.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

#include <Net_LeBytes.h>

#include <memory>

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;

class ServiceWindow : public DispatchFixture {};

TEST_F(ServiceWindow, EachRequestIsAnsweredWithItsNumberAndSessionWords) {
  struct Case {
    uint16_t type;
    const char* owner;
  } cases[] = {
      {214, "CGWShopFrame::Setup"},
      {216, "CGWShopFrame::Close"},
      {218, "CGWBankFrame::Setup"},
      {220, "CGWBankFrame::Close"},
      {398, "CGWGrowthCreatorMainFrame::Setup"},
      {400, "CGWGrowthCreatorMainFrame::Close"},
  };
  uint32_t number = 0x700;
  for (const Case& c : cases) {
    ++number;
    play.m_Forwarded.clear();
    Receive(WireBytes().Head(0, c.type, 48, number).U32(1).U32(2).U32(3).U32(4).U32(5).Zeros(16).bytes);
    EXPECT_EQ(play.m_Forwarded,
              std::vector<std::string>{std::string(c.owner) + " " + std::to_string(c.type) + " 48"});
    const auto replies = Sent(static_cast<uint16_t>(c.type + 1));
    ASSERT_EQ(replies.size(), 1u) << c.type;
    EXPECT_EQ(replies[0], WireBytes()
                              .Head(0, static_cast<uint16_t>(c.type + 1), 36, number)
                              .U32(1)
                              .U32(2)
                              .U32(3)
                              .U32(4)
                              .U32(5)
                              .U32(1)
                              .bytes)
        << c.type;
  }
}

TEST_F(ServiceWindow, AnOpenRequestForAMissingWindowIsRefused) {
  Receive(WireBytes().Head(0, 325, 28).U32(12).U8(1).Zeros(3).U32(0x21).U32(0x22).bytes);
  const auto answers = Sent(213);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(
      answers[0],
      nettest::WithNumber(WireBytes().Head(0, 213, 36).U64(kOwn).U32(kFloor).U32(0x21).U32(0x22).U32(0).bytes,
                          qvk::NGetLE32(answers[0].data() + 5)));
}

// A window of the UI system with its id: the close byte hides it without a
// word to the server; an open request starts a crafting window (65, 67, 74)
// or shows any other window after the selection answer 0.
TEST_F(ServiceWindow, AnOpenRequestHidesStartsOrShowsTheWindowByItsId) {
  CGWUISystem* ui = game->m_pUISystem;
  ASSERT_NE(ui, nullptr);
  if (ui->GetDesktop() == nullptr) {
    ASSERT_TRUE(game->m_pUIManager->Init(ui, nullptr));
  }
  const auto request = [](uint32_t id, uint8_t open) {
    return WireBytes().Head(0, 325, 28).U32(id).U8(open).Zeros(3).U32(0x31).U32(0x32).bytes;
  };
  std::vector<std::unique_ptr<CGWBase>> windows;
  for (uint32_t id : {80u, 65u, 67u, 74u}) {
    windows.push_back(std::make_unique<CGWBase>());
    ASSERT_TRUE(windows.back()->Create(ui, u"", 0, 0, 64, 64, GWS_VISIBLE, 0, nullptr, nullptr, id, 0, 0));
  }
  CGWBase& other = *windows[0];
  Receive(request(80, 0));
  EXPECT_FALSE(other.IsWindowVisible(false));
  EXPECT_TRUE(Sent(213).empty());
  Receive(request(80, 1));
  EXPECT_TRUE(other.IsWindowVisible(false));
  const auto answers = Sent(213);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(nettest::WithNumber(answers[0]),
            WireBytes().Head(0, 213, 36).U64(kOwn).U32(kFloor).U32(0x31).U32(0x32).U32(0).bytes);
  for (uint32_t id : {65u, 67u, 74u}) Receive(request(id, 1));
  EXPECT_EQ(play.m_Forwarded, (std::vector<std::string>{"CGWElementalRefine::Start 325 28",
                                                        "CGWRefine::Start 325 28", "CGWRepair::Start 325 28"}));
  EXPECT_EQ(Sent(213).size(), 1u) << "a crafting window answers later";
  for (auto& window : windows) window->DestroyWindow();
  ui->DestroyPendingWindows();
}

}  // namespace
