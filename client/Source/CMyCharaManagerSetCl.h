// The own character's per-character managers (shortcut bars, skill deck,
// macros, friends, cooking recipes, battle notices) and the values the server sends
// for it: a value pair, a display flag and the rates 8 to 12 whose scores
// the status window shows. Lives as long as the own character's data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CCookingListCl;
class CFriendListCl;
class CMacroDataCl;
class CNoticeBoard;
class CScutDataCl;

class CMyCharaManagerSetCl {
 public:
  static constexpr int kFirstRate = 8;
  static constexpr int kLastRate = 12;
  static constexpr uint16_t kRateRecord = 196;

  // Makes every manager; one whose memory cannot be had stays null. The
  // notice board is set up on the game interface's file services.
  CMyCharaManagerSetCl();
  ~CMyCharaManagerSetCl();
  CMyCharaManagerSetCl(const CMyCharaManagerSetCl&) = delete;
  CMyCharaManagerSetCl& operator=(const CMyCharaManagerSetCl&) = delete;

  void SetValues(uint32_t dwValue1, uint32_t dwValue2);
  // Copies the five rates of a record 196 of uSize bytes; false for another
  // id or a record too short for them.
  bool SetRates(const uint8_t* pRecord, size_t uSize);
  // The five rates as a record 196 carries them, one f32 a word.
  void SetRateWords(const uint32_t (&adwWords)[5]);
  // The score of rate 8 to 12 for the own actor whose status block starts
  // with nStatusValue (null: no status block): 1000 - int(199 r + 0.5) +
  // int((S - 1) r + 0.5), S cut to at most 200; -1 for another index or
  // without a status block.
  int32_t GetRateScore(int nIndex, const int32_t* pnStatusValue) const;

  std::unique_ptr<CScutDataCl> m_pShortcuts;
  std::unique_ptr<CScutDataCl> m_pSkillDeck;
  uint32_t m_dwValue1 = 0;
  uint32_t m_dwValue2 = 0;
  bool m_bDisplayFlag = true;
  float m_afRates[kLastRate - kFirstRate + 1] = {};
  std::unique_ptr<CMacroDataCl> m_pMacros;
  std::unique_ptr<CFriendListCl> m_pFriends;
  std::u16string m_Text;
  std::unique_ptr<CCookingListCl> m_pRecipes;
  std::unique_ptr<CNoticeBoard> m_pNotices;
 private:
  void InitNotices();
};
