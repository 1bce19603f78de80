// The base looks of other characters by character id, for the chat lines and
// face icons that show characters who may not be on the own floor. A look
// comes from a known actor when there is one, else from the game server,
// asked for eight ids to a message (241) and answered by message 242. A
// look older than 60 seconds is asked for again when next requested; an
// unanswered query is forgotten after 10 seconds. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CNetRequest;

// Six opaque words in the form the character drawing uses (kind, face, hair
// and three more).
struct t_CharaBaseLook {
  uint32_t adwWords[6] = {};
};

struct t_CharaLookRecord {
  uint64_t qwId = 0;
  t_CharaBaseLook look;
  uint8_t byLookValid = 0;  // 1 when taken from a known actor, else as the server sent it
  uint32_t dwServerWord = 0;
  uint32_t dwStamp = 0;  // timeGetTime when last filled
};

// What the cache reaches outside itself. An empty link is a missing part:
// no actor manager (no actor looks, and ids of bit 63 are not asked for), no
// own actor or no server link (nothing is sent).
struct t_CharaLookLinks {
  // The look of an actor the actor manager knows; false when none has the id.
  std::function<bool(uint64_t qwId, t_CharaBaseLook& look)> FindActorLook;
  // The own actor's floor id and the own character's id; false without an own actor.
  std::function<bool(uint32_t& dwFloorId, uint64_t& qwId)> GetOwnActor;
  std::function<void(const CNetRequest& request)> SendToServer;
};

// Links of the game: the actor manager's actors (their character-kind
// record is their base look), the own player of the network context's play
// hooks and the plain send on its game-server link.
t_CharaLookLinks CharaLookNetLinks();

class CCharaLookCache {
 public:
  static constexpr uint16_t kTypeReq = 241;
  static constexpr uint16_t kTypeRes = 242;
  static constexpr uint32_t kRefreshMs = 60000;
  static constexpr uint32_t kQueryLifeMs = 10000;
  static constexpr size_t kBatch = 8;
  static constexpr size_t kRecordSize = 40;
  static constexpr size_t kRecordsAt = 32;

  CCharaLookCache() = default;
  ~CCharaLookCache() { Clear(); }
  CCharaLookCache(const CCharaLookCache&) = delete;
  CCharaLookCache& operator=(const CCharaLookCache&) = delete;

  void SetLinks(t_CharaLookLinks links) { m_Links = std::move(links); }
  // Makes sure the look is present or asked for. True.
  bool RequestLook(uint64_t qwId);
  // Null when no look is cached.
  const t_CharaLookRecord* Find(uint64_t qwId) const;
  bool IsKnownOrPending(uint64_t qwId) const;
  // Message 242: its records fill the cache. Records past the message's end
  // are not read.
  void OnLookRes(const uint8_t* pMsg, size_t uSize);
  // Once a frame: queued ids go out eight to a message in ascending order,
  // queries older than 10 seconds are forgotten.
  void Update();
  void Clear();

  size_t GetRecordCount() const { return m_Records.size(); }
  size_t GetPendingCount() const { return m_Pending.size(); }

 private:
  t_CharaLookRecord& Record(uint64_t qwId);
  void SendLookReq(const std::vector<uint64_t>& ids) const;

  t_CharaLookLinks m_Links;
  std::map<uint64_t, std::unique_ptr<t_CharaLookRecord>> m_Records;
  std::map<uint64_t, uint32_t> m_Pending;  // id -> time its query went out; 0 while queued
};

using CAppearanceCacheCl = CCharaLookCache;
