// The own character's friend list (list 0, with each friend's on-line
// state) and refusal list (list 1), as the server keeps them. Any other
// list number selects no list. The changed flag is set on every change.
#pragma once

#include "CFriendListBaseCl.h"

#include <cstddef>
#include <cstdint>

class CChunkRun;

class CFriendListCl {
 public:
  static constexpr int kFriends = 0;
  static constexpr int kRefused = 1;

  // Refills both lists from a run of records 188 to 190 (the walk of
  // RecordRunWalk.h): the head's counts say how many items of list 0 come
  // first, the rest go to list 1. False for a first record other than 188
  // or an item that cannot be added.
  static bool Decode(CChunkRun& run, const uint8_t* pFirst, CFriendListCl& list, bool bWalkOn);

  CFriendListBaseCl* GetList(int nList);
  const CFriendListBaseCl* GetList(int nList) const;
  size_t Count(int nList) const;
  // By id, else by name; -1 when none (or for another list number).
  int Find(int nList, uint64_t qwId, const std::u16string& name) const;
  bool UpdateFriend(uint64_t qwId, const std::u16string& name, uint32_t dwState);
  int RemoveFrom(int nList, uint64_t qwId, const std::u16string& name);
  // Before the player adds a name to list nList: 0, or the refusal below.
  enum ECheckAdd : int {
    kNoActor = -255,
    kNullName = -254,
    kEmptyName = -253,
    kListFull = -1,
    kBadLength = -2,
    kBadName = -3,
    kInFriends = -4,
    kInRefused = -5,
  };
  int CheckAdd(int nList, const char16_t* pszName) const;
  // At floor construction: both lists copied from the play-in data's.
  void OnFloorConstruct(const CFriendListCl& source);

  uint32_t m_dwChanged = 1;

 private:
  CFriendListBaseCl m_Lists[2];
};
