// The data the client loads once at start-up and keeps for the whole run:
// the ID data (behind its own global reference), the character resource
// manager, the battle action data, the nine NG-word lists and the three
// message tables, with the
// look-ups the windows need from them (resource sets of character types,
// enumerated texts, NG checks of names and texts).
#pragma once

#include "CBtlActDataTable.h"
#include "CCharaResManager.h"
#include "CFloorColorTable.h"
#include "CWordFilter.h"

#include <Sys_CCryptMessage2.h>

#include <array>
#include <map>
#include <memory>
#include <string>

namespace qvk {
class CNFileSys;
class CNPkdFileMap;
}  // namespace qvk

class CStaticGameDataCl {
 public:
  static constexpr int kWordListCount = 9;
  static constexpr int kMessageTableCount = 3;

  CStaticGameDataCl() = default;
  ~CStaticGameDataCl() { Release(); }
  CStaticGameDataCl(const CStaticGameDataCl&) = delete;
  CStaticGameDataCl& operator=(const CStaticGameDataCl&) = delete;

  // Creates the members, the ID data (its failure ends the load at once),
  // then initialises the resource manager and loads the battle action data
  // ("resource/btlact.dat"), the word lists (key pszNgKey) and the message
  // tables; a failure there releases everything.
  bool Load(qvk::CNFileSys& fileSys, qvk::CNPkdFileMap* pPkdMap, const char* pszNgKey);
  // Frees the disaster table, the message tables (third to first), the word lists, the battle
  // action data and the resource manager, then releases the ID data. Safe
  // on a partial load.
  void Release();
  bool IsLoaded() const { return m_bLoaded; }

  // The resource set of a character type: 0 for types 0 to 2 and unknown ones.
  int FindCharaRes(int nCharaType) const;
  // A text of the first message table; null without table or entry.
  const char16_t* GetMessage(uint32_t nNumber) const;
  // A text of a table (0 to 2); null without table or entry.
  const char16_t* GetMessage(int nTable, uint32_t nNumber) const;

  // Enumerated texts from the first message table.
  std::u16string& GetJobName(std::u16string& out, int nJob) const;
  std::u16string& GetTextTableA(std::u16string& out, int nValue) const;
  std::u16string& GetTextTableB(std::u16string& out, int nValue) const;
  std::u16string& GetTextTableC(std::u16string& out, int nValue) const;
  std::u16string& GetTextTableD(std::u16string& out, int nValue) const;
  // The battle bar's technique-group and target choices; empty when missing.
  std::u16string& GetBtlScutGroupText(std::u16string& out, int nValue) const;
  std::u16string& GetBtlScutCmdText(std::u16string& out, int nValue) const;

  // NG checks: 0 accepted, -1 the text could not be scrambled, -2 empty
  // (names), -4 a control character (texts), -20 a first character that is
  // no ASCII letter and not above U+00FF, -21 a word of list 1, -22 a word
  // of the check's own list, -23 a forbidden character (names).
  int CheckNgName(const char16_t* pszText) const { return CheckName(pszText, 3); }
  int CheckNgNameB(const char16_t* pszText) const { return CheckName(pszText, 4); }
  int CheckNgNameC(const char16_t* pszText) const { return CheckName(pszText, 5); }
  int CheckNgNameD(const char16_t* pszText) const { return CheckName(pszText, 9); }
  // A circle's name: the circle windows' check.
  int CheckNgCircleName(const char16_t* pszText) const { return CheckNgNameC(pszText); }
  int CheckNgTextA(const char16_t* pszText) const { return CheckText(pszText, 8); }
  int CheckNgTextB(const char16_t* pszText) const { return CheckText(pszText, 6); }

  CCharaResManager* GetCharaResManager() const { return m_pCharaResManager.get(); }
  const CBtlActDataTable* GetBtlActTable() const { return m_pBtlActTable.get(); }
  const std::map<int, int>& GetCharaTypeResMap() const { return m_CharaTypeResMap; }
  // Filled at the end of a load; null before.
  // Empties and frees the floor colour table.
  void ReleaseFloorColorMap();
  const CFloorColorTable* GetFloorColorTable() const { return m_pFloorColorTable.get(); }

 private:
  int CheckName(const char16_t* pszText, int nOwnList) const;
  int CheckText(const char16_t* pszText, int nOwnList) const;
  // Steps shared by the checks: list 1, then the own list.
  int CheckWords(const char16_t* pszText, int nOwnList) const;
  // The message's text, or the fallback when it has none.
  std::u16string& Lookup(std::u16string& out, uint32_t nNumber, const char16_t* pszMissing) const;
  bool LoadLists(const qvk::CNFileSys& fileSys, const char* pszNgKey);
  bool LoadMessages(const qvk::CNFileSys& fileSys);

  std::unique_ptr<CCharaResManager> m_pCharaResManager;
  std::unique_ptr<CBtlActDataTable> m_pBtlActTable;
  std::array<std::unique_ptr<CWordFilter>, kWordListCount> m_apWordFilters;
  bool m_bLoaded = false;
  std::map<int, int> m_CharaTypeResMap;
  std::array<std::unique_ptr<qvk::CCryptMessage2>, kMessageTableCount> m_apMessages;
  std::unique_ptr<CFloorColorTable> m_pFloorColorTable;
};

// The resource set of a job (1 to 7) and sex (1 male, 2 female); 0 for others.
int GetCharaResIdByJob(int nJob, int nSex, int nUnused);
// Inserts every pair of the ID data's type-to-set map (existing keys stay).
void CopyCharaTypeResMap(std::map<int, int>& dest);
