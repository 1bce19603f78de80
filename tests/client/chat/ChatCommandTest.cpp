// The chat commands: lookup by name and abbreviation, the runner's results,
// each command's row as a table of typed lines and what they do, /help's
// selection and order, and the completion words.
#include <gtest/gtest.h>

#include "Chat/CChatCommandSet.h"
#include "FakeCommandPorts.h"
#include "SampleMessages.h"

#include <Sys_CNTextComplement.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using chattest::FakeCommandPorts;
using chattest::Narrow;
using Calls = std::vector<std::string>;

// Sends typed lines through RunChatCommand, using a set built from the real command table and fake
// ports that note each effect as a short string. The tests compare those strings, the return code
// and the error text, so no window or server is needed. Some tests first change the own actor's
// state in the ports, because the same line can act, be refused with a message or do nothing
// depending on it. Others rebuild the set with an extra table or a completer. The last test stands
// apart and checks the sample message table.
class ChatCommandTest : public ::testing::Test {
 protected:
  ChatCommandTest() {
    set.Build(0, GetChatCommandTable(), nullptr, nullptr, 0);
    ports.set = &set;
    ports.own.m_qwId = 1;
    ports.own.m_bCanAct = true;
  }
  // Gives 1 when a command was found, 0 for a plain chat line, -1 for an unknown command and -2
  // for a masked command typed without its slash. In the last two cases error holds the whole line
  // in single quotes.
  int Run(const std::u16string& line, uint32_t context = 0) { return RunChatCommand(set, ports, context, line, error); }

  CChatCommandSet set;
  FakeCommandPorts ports;
  std::u16string error;
};

TEST_F(ChatCommandTest, TableHas97Commands) {
  std::vector<const t_ChatCommandRow*> rows;
  set.List(rows, 0, CChatCommandSet::kAll, nullptr);
  // A command added to the table changes this count and the one in
  // ListOrderPutsOtherCharactersLast.
  EXPECT_EQ(rows.size(), 97u);
}

TEST_F(ChatCommandTest, LinesAndWhatTheyDo) {
  // The party id and the reply name let /p and /r reach the chat call. WithoutAPartyOrReplyTarget
  // shows the refusals when they are not set.
  ports.own.m_dwPartyId = 5;
  ports.reply = u"Carl";
  struct Case {
    std::u16string line;
    Calls calls;
  };
  // A chat entry reads kind, name in brackets, text: "/whi Bob hello you" becomes "chat 2 [Bob]
  // hello you". Blanks between the command and its text are dropped but those inside the text
  // stay, as in "/say  two  words", and the ideographic space U+3000 separates words like a plain
  // one. Command names match in upper or lower case and may be shortened. A chat command without
  // its text answers with a message and its usage line.
  const std::vector<Case> cases = {
      {u"/p hi", {"chat 4 [] hi"}},
      {u"/pa hi", {"chat 4 [] hi"}},
      {u"/PARTY hi", {"chat 4 [] hi"}},
      {u"/Party hi", {"chat 4 [] hi"}},
      {u"/sh x", {"chat 3 [] x"}},
      {u"/say  two  words", {"chat 1 [] two  words"}},
      {u"/em waves", {"chat 6 [] waves"}},
      {u"/whi Bob hello you", {"chat 2 [Bob] hello you"}},
      {u"/whisper\u3000Bob\u3000hi", {"chat 2 [Bob] hi"}},
      {u"/r back", {"chat 2 [Carl] back"}},
      {u"/shout", {"msg 3/65 #1064()", "text 3/65 /shout <message>"}},
      {u"/say", {"msg 1/65 #1063()", "text 1/65 /say <message>"}},
      {u"/emote", {"msg 6/65 #1065()", "text 6/65 /emote <message>"}},
      {u"/whisper", {"msg 2/65 #1000()", "text 2/65 /whisper <name> <message>"}},
      {u"/whisper Bob", {"msg 2/65 #1001()", "text 2/65 /whisper <name> <message>"}},
      {u"/reply", {"msg 2/65 #1003()", "text 2/65 /reply <message>"}},
      {u"/party", {"msg 4/65 #1005()", "text 4/65 /party <message>"}},
      {u"/wave", {"emote 1 11 -1"}},
      {u"/glad moff don", {"emote 4 01 -1"}},
      {u"/sit off", {"emote 6 10 2"}},
      {u"/sit", {"emote 6 10 1"}},
      {u"/sleep on mon doff", {"emote 7 10 1"}},
      {u"/fighting", {"emote 9 11 -1"}},
      {u"/!", {"balloon 10201000"}},
      {u"/???", {"balloon 10201021"}},
      {u"/gj", {"balloon 10201029"}},
      {u"/wait", {"balloon 10201028"}},
      {u"/arrow1", {"balloon 10201045"}},
      {u"/afk", {"mode 1 1"}},
      {u"/lfg off", {"mode 2 0"}},
      {u"/anon", {"show 0 1"}},
      {u"/showsignboard off", {"show 1 0"}},
      {u"/showsyscursor", {"option 0 1"}},
      {u"/enterchatmode on", {"option 1 1", "msg 14/66 #1032(ON)"}},
      {u"/logout title", {"logout 0"}},
      {u"/logout desktop", {"logout 1"}},
      {u"/logout", {"text 14/65 /logout <title/desktop>"}},
      {u"/tar Bob", {"target 0 22"}},
      {u"/as Bob", {"target 1 22"}},
      {u"/target Nobody", {}},
      {u"/targetnext", {"target 0 30"}},
      {u"/targetprev", {"target 0 10"}},
      {u"/who Bob", {"search Bob"}},
      {u"/partyexpmode 2", {"msg 14/65 #1023()", "text 14/65 /partyexpmode <expmode>"}},
      {u"/partylootmode", {"msg 14/65 #1025()", "text 14/65 /partylootmode <lootmode>"}},
      {u"/reliefreq", {"msg 14/65 #1033()"}},
      {u"/escape", {"msg 14/65 #1033()"}},
      {u"/follow on", {"msg 14/65 #1016()"}},
      {u"/followrelease", {"msg 14/65 #1036()"}},
      {u"/supportbattle", {"msg 14/65 #1016()"}},
      {u"/useitem", {"msg 14/65 #1041()", "text 14/65 /useitem [itemname] <name>"}},
      {u"/useitem Ether", {"msg 14/65 #1042()"}},
      {u"/useitem Potion Nobody", {"msg 14/65 #1043()"}},
      {u"/skill", {"msg 14/65 #1049()", "text 14/65 /skill [skillname] <name>"}},
      {u"/skill Fire", {"msg 14/65 #1050()"}},
      {u"/skill Guard", {"msg 14/65 #1051()"}},
      {u"/skill Heal Nobody", {"msg 14/65 #1052()"}},
      {u"/equip", {"msg 14/65 #1045()", "text 14/65 /equip <slot> [itemname]"}},
      {u"/equip head", {"msg 14/65 #1046()", "text 14/65 /equip <slot> [itemname]"}},
  };
  for (const Case& c : cases) {
    ports.calls.clear();
    // The result is 1 even for a line that is refused or has no effect, such as "/target Nobody":
    // it says that the command was found, not that it succeeded.
    EXPECT_EQ(Run(c.line), 1) << Narrow(c.line);
    EXPECT_EQ(ports.calls, c.calls) << Narrow(c.line);
  }
}

// The calls are not cleared between the lines, so the one comparison at the end checks their order
// too, and a line that should do nothing shows by adding no entry. The state also builds up: each
// change to ports.own holds for all lines after it.
TEST_F(ChatCommandTest, StateDependentCommands) {
  ports.own.m_dwModeFlags = 1;
  Run(u"/afk");  // away already: toggled off
  // 30 is the id /targetnext picks in the table test, so here the pick equals the present target
  // and no call is made.
  ports.own.m_qwTargetId = 30;
  Run(u"/targetnext");  // unchanged target: nothing
  Run(u"/targetnear");
  // The table test sets neither a target nor these flags, and there both commands end in message
  // 1016.
  ports.targetFlags = 0x400;
  Run(u"/supportbattle");
  Run(u"/follow");
  ports.own.m_bCarried = true;
  Run(u"/follow");
  ports.own.m_bInBattle = true;
  Run(u"/reliefreq");
  Run(u"/logout title");
  ports.own.m_bCanAct = false;
  Run(u"/wave");
  ports.own.m_bShowsEmoteBalloon = true;
  Run(u"/heart1");
  EXPECT_EQ(ports.calls, (Calls{"mode 1 0", "support 30", "follow 30 1", "msg 14/65 #1031()", "relief", "msg 14/65 #1007()"}));
}

TEST_F(ChatCommandTest, WithoutAPartyOrReplyTarget) {
  Run(u"/p hi");
  Run(u"/reply hi");
  EXPECT_EQ(ports.calls, (Calls{"msg 4/65 #1009()", "msg 2/65 #1002()"}));
}

TEST_F(ChatCommandTest, NotFound) {
  // An abbreviation can be too short: "/sh" finds shout and "/whi" finds whisper, but "/s", "/w"
  // and "/wh" find nothing.
  for (const std::u16string line : {u"/s x", u"/w name text", u"/nosuch", u"/", u"/wh x"}) {
    EXPECT_EQ(Run(line), -1) << Narrow(line);
    EXPECT_EQ(error, u"'" + line + u"'");
  }
  // The runner shows nothing itself for an unknown command; the caller gets only the code and the
  // error text.
  EXPECT_TRUE(ports.calls.empty());
}

TEST_F(ChatCommandTest, LinesWithoutSlashAreChat) {
  // A command's name without the slash is still chat, so this gives 0 and not a say command.
  EXPECT_EQ(Run(u"say hello"), 0);
  EXPECT_EQ(Run(u"hello"), 0);
  EXPECT_EQ(Run(std::u16string(70, u'a')), 0);
  EXPECT_TRUE(ports.calls.empty());
}

// An extra table for Build, closed by a row of nulls. The function casts the ports down to
// FakeCommandPorts, which holds only because this fixture passes that type, and the comma
// expression records the call and then returns 1.
const t_ChatCommandRow kMasked[] = {
    {u"kick", 0x80, kCmdNormal, 0, 0, [](CChatCommandPorts& p, uint32_t, const std::u16string&, const char16_t*,
                                         uint32_t) { return static_cast<FakeCommandPorts&>(p).Call("kick"), 1; },
     0, u"/kick"},
    {nullptr, 0, 0, 0, 0, nullptr, 0, nullptr},
};

TEST_F(ChatCommandTest, MaskedCommandsNeedTheirBit) {
  set.Build(0x80, GetChatCommandTable(), kMasked, nullptr, 0);
  // With the mask's bit in the context, the bare name is caught with -2 instead of passing as
  // chat. With the slash but without the bit, the command looks unknown and gives -1.
  EXPECT_EQ(Run(u"kick Bob", 0x80), -2);
  EXPECT_EQ(error, u"'kick Bob'");
  EXPECT_EQ(Run(u"/kick", 0x01), -1);
  EXPECT_EQ(Run(u"/kick", 0x80), 1);
  EXPECT_EQ(ports.calls, Calls{"kick"});
}

TEST_F(ChatCommandTest, HelpSelectsAndOrders) {
  Run(u"/help EMOTE");
  ASSERT_GE(ports.calls.size(), 2u);
  EXPECT_EQ(ports.calls.front(), "msg 14/67 #1039()");
  EXPECT_EQ(ports.calls.back(), "msg 14/67 #1040()");
  // The 2 stands for the opening and closing messages; the other 57 entries are the names of the
  // selected group.
  EXPECT_EQ(ports.calls.size(), 2u + 10 + 47);
  ports.calls.clear();
  Run(u"/help a");
  EXPECT_EQ(ports.calls, (Calls{"msg 14/67 #1039()", "text 14/67 assist", "text 14/67 arrow9", "text 14/67 arrow8",
                                "text 14/67 arrow7", "text 14/67 arrow6", "text 14/67 arrow4", "text 14/67 arrow3",
                                "text 14/67 arrow2", "text 14/67 arrow1", "text 14/67 anon", "text 14/67 angry",
                                "text 14/67 afk", "msg 14/67 #1040()"}));
  ports.calls.clear();
  // A group keyword and a prefix work together: only normal commands that begin with "par" are
  // listed, nine of them.
  Run(u"/help NORMAL par");
  EXPECT_EQ(ports.calls.size(), 2u + 9);
  ports.calls.clear();
  Run(u"/help emote");  // keywords are case-sensitive: a prefix
  EXPECT_EQ(ports.calls, (Calls{"msg 14/67 #1039()", "text 14/67 emote", "msg 14/67 #1040()"}));
}

TEST_F(ChatCommandTest, ListOrderPutsOtherCharactersLast) {
  std::vector<const t_ChatCommandRow*> rows;
  set.List(rows, 0, CChatCommandSet::kAll, nullptr);
  ASSERT_EQ(rows.size(), 97u);
  EXPECT_EQ(std::u16string(rows.front()->m_pszName), u"assist");
  EXPECT_EQ(std::u16string(rows[rows.size() - 3]->m_pszName), u"???");
  EXPECT_EQ(std::u16string(rows[rows.size() - 2]->m_pszName), u"?");
  EXPECT_EQ(std::u16string(rows.back()->m_pszName), u"!");
}

TEST_F(ChatCommandTest, CompletionTakesEveryListedCommand) {
  qvk::CNTextComplement complete;
  set.Build(0, GetChatCommandTable(), nullptr, &complete, 0);
  char16_t out[64] = {};
  // The completion words include the slash. Only the part after the 7 typed characters is written
  // to out.
  ASSERT_GE(complete.Complete(out, 64, u"/partyk", 7), 0);
  EXPECT_EQ(std::u16string(out), u"ick");  // the rest of "/partykick"
}

}  // namespace

// Every message the commands show (their refusals, /help's first and last
// lines, the unknown command's line) has a text in the sample message table:
// a missing one shows as an empty line, and /help then ends on its last names.
TEST(ChatCommandSampleTexts, EveryMessageTheCommandsShowHasItsText) {
  const std::vector<zorvtest::Sms2Message> table = zorvtest::SampleMessages();
  const uint32_t shown[] = {1000, 1001, 1002, 1003, 1005, 1007, 1008, 1009, 1014, 1015, 1016, 1017, 1018, 1019,
                            1020, 1023, 1025, 1027, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038,
                            1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052,
                            1056, 1058, 1063, 1064, 1065, 1069, 1070, 2203, 2204, 2205, 2206, 2207, 2209, 8200};
  // The test knows only the numbers listed above, so a message newly used by a command has to be
  // added there to be covered.
  for (uint32_t number : shown) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [number](const zorvtest::Sms2Message& m) { return m.number == number; });
    // The end check must come first, as found may not be dereferenced when the number is absent. A
    // number with an empty text fails as well.
    EXPECT_TRUE(found != table.end() && !found->text.empty()) << "message " << number;
  }
}
