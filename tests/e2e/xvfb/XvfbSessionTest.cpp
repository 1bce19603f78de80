// A new user's whole session on a real display (XvfbPlay.h), one client and
// one login from start to end: from the title through the terms, world list
// and login, the making of a character and its start into the field, where a
// click on the ground walks it and brings the guide page; then each part of
// the game in turn (XvfbPlay<Part>.cpp: a battle, the skit and talk, the
// effects, the status windows, the friend window and membership card, items
// and techniques, crafting and cooking, the shop, the bank (money and items
// both ways) and a trade, chat, whispers and the reply key, the passer-by's
// friendship, title and party (from its menu and typed), the system windows
// and options), each from the first point with the windows of the one
// before closed; then closing the window opens the logout window, whose
// first button leads back to the title (305 on the wire), where the window
// is closed. Each screen is kept as artifacts/e2e-<screen>.png and each
// part's time printed; the client's log and the messages the servers
// recorded are checked on the way.
#include "XvfbPlay.h"

#include "ClientProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace e2e;

// The logout window's first button ("back to the title"): the window at
// (300, 238) with its border and caption, the button 4 pixels into the client.
const Point kLogoutToTitle{"back to the title", 221, 400, 285, kAnyColour};

// The rows of the third slot that hold its character's texts.
constexpr int kSlotTextTop = 450, kSlotTextBottom = 585, kSlotTextRight = 560;

// The leftmost column of the third slot's texts (in the title screens' text
// colour, which neither the slot's panel nor the scene shows); -1 when empty.
int SlotTextLeft(const XvfbClient::Frame& frame) {
  for (int x = 0; x < kSlotTextRight; ++x)
    for (int y = kSlotTextTop; y < kSlotTextBottom; ++y)
      if (ColourNear(frame[size_t(y) * 800 + x], kTtlTextColor & 0xFFFFFF)) return x;
  return -1;
}

// The select screen as it stands while Make is shown.
const Screen kSelectWithMake{"select", kModeCharaSelect, CGWndTtlCharaSelFrame::kCtrlId, {kMakeShown}};

// The made character's id at the loopback master: the next after its two.
constexpr const char* kMadeCharaId = "chara_id=137438953474";  // 0x2000000002

// The parts in the order played. The battle comes first: it minimises the
// guide page that the session's first walk brought, which would stand over
// the later parts' walks. The system windows, which leave the mini map
// large, come last. Items are found in the bag by their icons: the item
// answers put a changed stack at their own index, which reorders the bag.
struct Part {
  const char* name;
  void (XvfbPlay::*play)();
};
const Part kParts[] = {
    {"battle", &XvfbPlay::PlayBattle},  {"skit", &XvfbPlay::PlaySkit},     {"effects", &XvfbPlay::PlayEffects},
    {"status", &XvfbPlay::PlayStatus},  {"social", &XvfbPlay::PlaySocial}, {"items", &XvfbPlay::PlayItems},
    {"craft", &XvfbPlay::PlayCraft},    {"shop", &XvfbPlay::PlayTown},     {"bank and trade", &XvfbPlay::PlayTrade},
    {"chat", &XvfbPlay::PlayChat},      {"passer-by", &XvfbPlay::PlayPasserBy},
    {"windows", &XvfbPlay::PlayWindows},
};

class XvfbSession : public XvfbPlay {
 protected:
  // The passer-by stands 6 of its 8 seconds: a right click finds it sooner.
  void SetUp() override {
    setenv("ZORV_WALKER_STAND_MS", "6000", 1);
    XvfbPlay::SetUp();
  }

  // Each part in turn, its time printed; a part's failure names the part
  // and the next starts from the first point again, unless the client ended.
  void PlayParts() {
    for (const Part& part : kParts) {
      SCOPED_TRACE(std::string("the part ") + part.name);
      const auto start = std::chrono::steady_clock::now();
      // A failed step ends its part alone.
      (this->*part.play)();
      std::printf("[e2e] part %s: %.1f s\n", part.name,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      std::fflush(stdout);
      ASSERT_EQ(0, waitpid(client, nullptr, WNOHANG)) << "the client ended";
    }
  }
};

TEST_F(XvfbSession, FromTheTitleThroughEveryPartOfTheGameToTheTitle) {
  ASSERT_NO_FATAL_FAILURE(LogInToSelect());

  // The empty slot chosen shows Make; Make asks for the making parameters.
  ASSERT_NO_FATAL_FAILURE(
      Press(kSelectScreen.points[0], [](const Frame& frame) { return ColourAt(frame, kMakeShown, kFaceUp); }));
  ASSERT_NO_FATAL_FAILURE(Click(kSelectWithMake, kMakeShown, ServersGot("master 61 t_NNetDataClMs_MakeParamReq")));
  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kMakeScreen));
  ASSERT_NO_FATAL_FAILURE(EnterText(kMakeScreen.points[0], kNewName));
  ASSERT_NO_FATAL_FAILURE(
      Click(kMakeScreen, kMakeScreen.points[1], ServersGot(std::string("name=\"") + kNewName + "\"")));

  // Back at the select screen with the new character in the third slot; the
  // last played one is chosen, so choosing the new one moves its slot's texts right.
  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kSelectScreen));
  ASSERT_TRUE(Await("the made character listed", [](const Frame& frame) { return SlotTextLeft(frame) >= 0; }));
  const int left = SlotTextLeft(m_Last);
  ASSERT_NO_FATAL_FAILURE(
      Press(kSelectScreen.points[0], [&](const Frame& frame) { return SlotTextLeft(frame) >= left + 26; }));
  // Started, the new character is offered the tutorial options on its way.
  bool tutorial = false;
  ASSERT_NO_FATAL_FAILURE(StartIntoField(&tutorial));
  EXPECT_TRUE(tutorial) << "a new character's start offers the tutorial";
  EXPECT_NE(std::string::npos, zorvtest::ReadText(ServerLog()).find(kMadeCharaId));
  // The field, kept as a picture; a click on the ground beside the own
  // character, held until the game server has the walk request.
  KeepFrame("field");
  ASSERT_NO_FATAL_FAILURE(Press({"ground", 0, 464, 300, kAnyColour}, [&](const Frame&) {
    return zorvtest::ReadText(ServerLog()).find("game 66 ") != std::string::npos;
  }));
  // The first walk brings the field's guide page; the ground still walks under it.
  ASSERT_TRUE(AwaitServers("the guide page reported", "game 311 "));
  PointerAway();
  ASSERT_TRUE(Await("the guide page drawn", FieldSettled()));
  KeepFrame("guide");
  ASSERT_NO_FATAL_FAILURE(Press({"ground under the guide", 0, 330, 300, kAnyColour}, [&](const Frame&) {
    const std::string log = zorvtest::ReadText(ServerLog());
    const size_t first = log.find("game 66 ");
    return first != std::string::npos && log.find("game 66 ", first + 1) != std::string::npos;
  }));

  // Every part of the game, then the field as it was.
  PlayParts();
  ASSERT_EQ(0, waitpid(client, nullptr, WNOHANG)) << "the client ended during the parts";
  ASSERT_NO_FATAL_FAILURE(BackToStart());

  // In the field the window's close box opens the logout window over it.
  PointerAway();
  const Frame field = m_Last;
  ASSERT_TRUE(window.RequestClose());
  ASSERT_TRUE(Await("the logout window", [&](const Frame& frame) {
    return !ColourNear(frame[size_t(kLogoutToTitle.y) * 800 + kLogoutToTitle.x],
                       field[size_t(kLogoutToTitle.y) * 800 + kLogoutToTitle.x]);
  }));
  KeepFrame("logout-close-box");
  ASSERT_NO_FATAL_FAILURE(Press(kLogoutToTitle, ServersGot("game 305 t_NNetDataClGs_LogoutReq")));
  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kTitleScreen));

  ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanEnd());
  const std::u16string log = ClientLog();
  size_t at = 0;
  for (const char16_t* line : {u"Client Initialize Completed.", u"Login Start2...", u"Login Start1...", u" log end. "}) {
    at = log.find(line, at);
    EXPECT_NE(std::u16string::npos, at) << "missing or out of order: "
                                         << std::string(line, line + std::char_traits<char16_t>::length(line));
    if (at == std::u16string::npos) at = 0;
  }
  const std::string output = zorvtest::ReadText(ServerLog());
  for (const char* secret : {kAccount, kPassword})
    EXPECT_EQ(std::string::npos, output.find(secret)) << "shown in the clear: " << secret;
}

}  // namespace
