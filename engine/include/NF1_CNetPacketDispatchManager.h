// Calls the handler object registered for a message's type. The game's
// dispatch managers, one per link, derive from this class and fill its two
// maps; Dispatch serves the first, Dispatch2 the second.
#pragma once

#include <win32.h>

#include <map>
#include <string>

namespace qvk {

// A handler of one or more message types.
class CNNetPacketHandler {
 public:
  explicit CNNetPacketHandler(WORD ushID) : m_ushID(ushID) {}
  virtual ~CNNetPacketHandler() = default;
  // Handles one packet (a message beginning with t_NNetMessangerData).
  virtual int Handle(UINT_PTR a, const void* pPacket, UINT_PTR c, UINT_PTR d) = 0;

  WORD m_ushID;
};

class CNNetPacketDispatchManager {
 public:
  // Entry flag: report each dispatch through OnTrace / OnTrace2.
  static constexpr DWORD ENTRY_FLG_TRACE = 1;

  struct t_Entry {
    CNNetPacketHandler* m_pHandler = nullptr;  // not owned
    std::string m_strName;
    DWORD m_dwFlags = 0;
  };

  CNNetPacketDispatchManager() = default;
  virtual ~CNNetPacketDispatchManager();
  CNNetPacketDispatchManager(const CNNetPacketDispatchManager&) = delete;
  CNNetPacketDispatchManager& operator=(const CNNetPacketDispatchManager&) = delete;

  // Called before a traced entry's handler runs.
  virtual void OnTrace(WORD ushHandlerID, const char* pszName);
  virtual void OnTrace2(WORD ushHandlerID, const char* pszName);
  virtual int CallHandler(CNNetPacketHandler* pHandler, UINT_PTR a, const void* pPacket, UINT_PTR c,
                          UINT_PTR d);
  virtual int CallHandler2(CNNetPacketHandler* pHandler, UINT_PTR a, const void* pPacket);

  // False when the first map has no entry for the packet's type.
  bool Dispatch(UINT_PTR a, const void* pPacket, UINT_PTR c, UINT_PTR d);
  // The same over the second map.
  bool Dispatch2(UINT_PTR a, const void* pPacket);

 protected:
  std::map<WORD, t_Entry> m_Map1;
  std::map<WORD, t_Entry> m_Map2;

 private:
  // The packet's entry in a map, or null.
  static const t_Entry* Find(const std::map<WORD, t_Entry>& map, const void* pPacket);
};

}  // namespace qvk
