// The chat commands: a fixed table indexed by first letter, found by name
// or abbreviation, listed for /help and the input line's completion, and
// run by RunChatCommand with their arguments.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CChatCommandPorts;
namespace qvk {
class CNTextComplement;
}

using ChatCommandHandler = int (*)(CChatCommandPorts& ports, uint32_t dwContext, const std::u16string& args,
                                   const char16_t* pszUsage, uint32_t dwExtra);

struct t_ChatCommandRow {
  const char16_t* m_pszName;  // null ends a table
  uint32_t m_dwMask;          // 0: everyone; else a common bit with the context word
  uint8_t m_byFlags;          // low 4 bits category (1 NORMAL, 2 EMOTE); 0x10 abbreviable
  uint8_t m_byListFlags;      // 0x40: never listed
  int8_t m_cMinAbbr;
  ChatCommandHandler m_pfnHandler;
  uint32_t m_dwExtra;
  const char16_t* m_pszUsage;
};

constexpr uint8_t kCmdNormal = 1;
constexpr uint8_t kCmdEmote = 2;
constexpr uint8_t kCmdAbbreviable = 0x10;
constexpr uint8_t kCmdUnlisted = 0x40;

// The client's table (97 rows and the end row).
const t_ChatCommandRow* GetChatCommandTable();

class CChatCommandSet {
 public:
  // Which rows List takes: 0 all, 1 NORMAL, 2 EMOTE, 3 ALL, 4 GM.
  enum EFilter : int { kAll = 0, kNormal = 1, kEmote = 2, kAllRows = 3, kMasked = 4 };

  void Build(uint32_t dwContext, const t_ChatCommandRow* pTable, const t_ChatCommandRow* pExtra,
             qvk::CNTextComplement* pComplete, uint32_t dwCompleteFlag);
  void Register(uint32_t dwContext, const t_ChatCommandRow* pRow, bool bTakeMasked);
  const t_ChatCommandRow* Find(const std::u16string& name, bool bAbbreviation) const;
  void List(std::vector<const t_ChatCommandRow*>& out, uint32_t dwContext, int nFilter,
            const char16_t* pszPrefix) const;

 private:
  static size_t ListOf(char16_t chFirst);
  std::array<std::vector<const t_ChatCommandRow*>, 27> m_Lists;
};

// Runs one typed line: 0 not a command (send it as chat), -1 not found or not
// available (error text "'/%s'"), -2 a bare command word that needs a mask
// (error text "'%s'"), else the handler's result.
int RunChatCommand(const CChatCommandSet& set, CChatCommandPorts& ports, uint32_t dwContext,
                   const std::u16string& line, std::u16string& error);

// Argument words: separated by runs of U+0020 and U+3000, each cut to
// uMax characters.
std::vector<std::u16string> SplitChatWords(const std::u16string& text, size_t uMax = 63);
// The text after the first word and the separators that follow it.
std::u16string ChatRestAfterWord(const std::u16string& text);
bool ChatWordIs(const std::u16string& word, const char16_t* pszOption);

// /help: lists the commands the words select (see the handler table).
int ChatHelp(const CChatCommandSet& set, CChatCommandPorts& ports, uint32_t dwContext, const std::u16string& args);
