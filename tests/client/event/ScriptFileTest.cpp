/*
 * Checks the script file format and the library that links scripts by name. An 80-byte file laid
 * out by hand is the reference: the assembler has to produce it, CScriptInfo has to read it back,
 * and the damage cases each break a fresh copy. The library tests write assembled files into a
 * scratch folder before LoadAll reads them, then link a user script against their exports, and the
 * last one runs a call from one file into another.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Event/CExScript.h"
#include "ScratchFolder.h"
#include "ScriptTestKit.h"

namespace {

using namespace eventtest;

// One data word, one text, one export and one import, so that no section of the file is empty.
// Code takes bytes 32 to 47, g lies at 48, the text at 52, the names at 55 and 59, and the two
// tables at 64 and 72.
const char kListing[] = ".data g 7\n.text hi \"hi\"\n.export g\nstart: push x:ext\nend\n";

// The file of kListing, from the format's tables.
std::string HandFile() {
  // The length has to be given: without it the string would stop at the first NUL, right after
  // YSC.
  return std::string(
      "YSC\0" "\0\0\0\0" "\x20\0\0\0" "\0\0\0\0" "\0\0\0\0" "\0\0\0\0" "\x40\0\0\0" "\x48\0\0\0"  // header
      "\0\0\x20\0" "\0\0\0\0" "\0\0\0\0"  // push, external operand: its link slot
      "\x0E\0\0\0"                        // end
      "\x07\0\0\0" "hi\0" "ext\0" "g\0" "\0\0\0"  // g, the text, the names, padding
      "\x3B\0\0\0" "\x30\0\0\0"                   // export g = 48
      "\x37\0\0\0" "\x20\0\0\0",                  // import ext at 32
      80);
}

// Stores the low byte first and does not grow the string, so at + 4 must not exceed its size.
void PutWord(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

TEST(ScriptFile, HandWrittenFileMatchesTheAssemblerAndReads) {
  ASSERT_EQ(zorvtest::AssembleYsb(kListing), HandFile());
  CScriptInfo script;
  ASSERT_TRUE(script.LoadBytes("hand.ysb", Bytes(HandFile())));
  EXPECT_EQ(script.GetCodeOffset(), 32u);
  ASSERT_EQ(script.GetExportCount(), 1u);
  EXPECT_STREQ(script.GetExportName(0), "g");
  EXPECT_EQ(script.GetExportValue(0), 48u);
  ASSERT_EQ(script.GetImportCount(), 1u);
  EXPECT_STREQ(script.GetImportName(0), "ext");
  // This is the offset of the push itself; the two words a link fills in follow it at 36 and 40.
  EXPECT_EQ(script.GetImportInsn(0), 32u);
}

// Each row breaks one thing in the 80 bytes. Table entries take 8 bytes, so moving the import
// table to 0x44 leaves the export table 4 bytes, half an entry. An import slot at 70 would need 12
// bytes for its instruction and two operand words, up to 82.
TEST(ScriptFile, DamagedFilesAreRefusedWithTheirMessage) {
  const struct {
    const char* name;
    void (*damage)(std::string&);
  } cases[] = {
      {"shorter than its header", [](std::string& b) { b.resize(20); }},
      {"wrong magic", [](std::string& b) { b[2] = 'D'; }},
      {"magic not ended by NUL", [](std::string& b) { b[3] = 'x'; }},
      {"code offset past the end", [](std::string& b) { PutWord(b, 8, 81); }},
      {"export table after the import table", [](std::string& b) { PutWord(b, 24, 0x50); }},
      {"import table past the end", [](std::string& b) { PutWord(b, 28, 0x58); }},
      {"export table of a part entry", [](std::string& b) { PutWord(b, 28, 0x44); }},
      {"import table of a part entry", [](std::string& b) { b.append(4, '\0'); }},
      {"export name outside the file", [](std::string& b) { PutWord(b, 64, 1000); }},
      {"name without its NUL", [](std::string& b) { PutWord(b, 72, 79); b[79] = 'x'; }},
      {"import slot past the end", [](std::string& b) { PutWord(b, 76, 70); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = HandFile();
    c.damage(bytes);
    CScriptInfo script;
    // The refusal is printed to stdout, so the capture has to start before the load and be
    // collected in every round.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(script.LoadBytes("bad.ysb", Bytes(bytes)));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CScriptInfo::Init()\tbad.ysb:スクリプトファイルではありません\n");
    EXPECT_EQ(script.GetSize(), 0u) << "the image is freed";
  }
}

TEST(ScriptFile, LoadingFromDisk) {
  ScratchFolder folder;
  folder.Write("good.ysb", HandFile());
  CScriptInfo script;
  EXPECT_TRUE(script.Load("good.ysb"));
  EXPECT_EQ(script.GetSize(), 80u);
  testing::internal::CaptureStdout();
  // The same object still holds the good file; the failed loads must release it, which the size of
  // 0 below shows.
  EXPECT_FALSE(script.Load(nullptr));
  EXPECT_FALSE(script.Load("missing.ysb"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "CScriptInfo::Init()\tスクリプトファイルを指定してください\n"
            "CScriptInfo::Init()\tmissing.ysb:スクリプトファイルが開けません\n");
  EXPECT_EQ(script.GetSize(), 0u);
}

TEST(ScriptLibrary, WalksTheFolderTreeSkippingUnderscoreFolders) {
  ScratchFolder folder;
  folder.Write("Lib/a.ysb", zorvtest::AssembleYsb(".data a 1\n.export a\nend"));
  folder.Write("Lib/_old/b.ysb", zorvtest::AssembleYsb(".data b 1\n.export b\nend"));
  folder.Write("Lib/sub/deeper/C.YSB", zorvtest::AssembleYsb(".data c 1\n.export c\nend"));
  folder.Write("Lib/notes.txt", "not a script");
  folder.Write("Lib/ysb", "no extension");
  CExScript library;
  CExScript::ErrorList errors;
  EXPECT_TRUE(library.LoadAll("Lib", &errors));
  // a.ysb and C.YSB count: the extension matches in either case, and folders are followed to any
  // depth shown here.
  EXPECT_EQ(library.GetScriptCount(), 2u);
  auto user = Script("push x:a\npush x:c\npush x:b\nend");
  EXPECT_FALSE(library.LinkScript(user.get(), &errors));
  EXPECT_EQ(errors, std::vector<std::string>{"b"});
}

TEST(ScriptLibrary, AFileExportingATakenNameIsRefusedWhole) {
  ScratchFolder folder;
  folder.Write("Lib/a.ysb", zorvtest::AssembleYsb(".data shared 1\n.data onlya 2\n.export shared\n.export onlya\nend"));
  // onlyb comes before the clash on shared, so refusing the file means taking back a name already
  // met. c.ysb clashes with itself.
  folder.Write("Lib/b.ysb", zorvtest::AssembleYsb(".data onlyb 3\n.data shared 4\n.export onlyb\n.export shared\nend"));
  folder.Write("Lib/c.ysb", zorvtest::AssembleYsb(".data twice 3\n.export twice\n.export twice\nend"));
  CExScript library;
  CExScript::ErrorList errors;
  EXPECT_FALSE(library.LoadAll("Lib", &errors));
  EXPECT_EQ(errors, (std::vector<std::string>{"shared", "twice"}));
  EXPECT_EQ(library.GetScriptCount(), 1u);
  errors.clear();
  auto user = Script("push x:onlya\npush x:onlyb\nend");
  EXPECT_FALSE(library.LinkScript(user.get(), &errors));
  EXPECT_EQ(errors, std::vector<std::string>{"onlyb"}) << "none of the refused file's names stays";
}

TEST(ScriptLibrary, LinkingWritesTheDefinersIdAndValueAndLeavesMissingSlots) {
  ScratchFolder folder;
  folder.Write("Lib/a.ysb", zorvtest::AssembleYsb(".data pad 0\n.data v 5\n.export v\nend"));
  CExScript library;
  ASSERT_TRUE(library.LoadAll("Lib", nullptr));
  // The pushes start at 32 and 44, so their operand pairs lie at 36 and 48. In the library file
  // the end takes 32 and pad 36, which puts v at 40.
  std::string bytes = zorvtest::AssembleYsb("push x:v\npush x:nope\nend");
  PutWord(bytes, 48, 0xAAAAAAAA);  // the second slot keeps what the file holds
  CScriptInfo user;
  ASSERT_TRUE(user.LoadBytes("user.ysb", Bytes(bytes)));
  CExScript::ErrorList errors;
  EXPECT_FALSE(library.LinkScript(&user, &errors));
  EXPECT_EQ(errors, std::vector<std::string>{"nope"});
  EXPECT_EQ(user.WordAt(36), 1u) << "the first library script";
  EXPECT_EQ(user.WordAt(40), 40u) << "v's offset in its file";
  EXPECT_EQ(user.WordAt(48), 0xAAAAAAAAu);
  auto plain = Script("end");
  EXPECT_TRUE(library.LinkScript(plain.get(), &errors));
  // errors still held nope from the failed link, so these calls must also leave the list empty.
  EXPECT_TRUE(library.LinkAll(&errors));
  EXPECT_TRUE(errors.empty());
}

TEST(ScriptLibrary, ScriptsCallAndShareVariablesAcrossFiles) {
  ScratchFolder folder;
  folder.Write("Lib/lib.ysb", zorvtest::AssembleYsb(
                                  ".data counter 100\n.export counter\n.export twice\n"
                                  "end\n"
                                  "twice: inc g:counter\npop 0\npush l:-16\npush l:-16\nadd\nreturn"));
  CExScript library;
  ASSERT_TRUE(library.LoadAll("Lib", nullptr));
  // The call raises counter to 101 and returns 21 + 21 = 42 above the argument; the inc here then
  // pushes 102 and the last push reads the same 102, which shows that both files use one variable.
  auto main = Script("push 21\ncall x:twice\ninc x:counter\npush x:counter\nend");
  CIntpret in;
  ASSERT_EQ(in.Start(main.get(), nullptr, &library, nullptr, 0), CIntpret::START_OK);
  EXPECT_FALSE(in.Run());
  EXPECT_EQ(StackOf(in), (std::vector<int32_t>{0, 21, 42, 102, 102}));
  EXPECT_EQ(in.GetCurrentScript(), main.get()) << "the return came back to the caller";
}

}  // namespace
