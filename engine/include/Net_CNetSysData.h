// The data blocks of the network system: an 18-byte head that opens with the
// start code 12 34 56 78, a kind-specific part, and the same 4 bytes as end
// code. All fields are little-endian on the wire; the records below are laid
// out byte for byte as they travel.
#pragma once

#include <win32.h>

namespace qvk {

enum : SHORT {
  DATA_ID_ADD_USER = 1025,
  DATA_ID_ADD_USER_LIST = 1026,
  DATA_ID_DEL_USER = 1027,
  DATA_ID_USER_ANY = 1028,
  DATA_ID_USER_ONE = 1029,
  DATA_ID_SET_SENDOKFLG = 1030,
  DATA_ID_NATFLG = 1031,
  DATA_ID_GET_SENDOKFLG = 1032,
  DATA_ID_ECHO = 1033,
  DATA_ID_END = 1034,
};

// Network types of a network system; bit 0x8000 means connected, bit
// 0x4000 a server.
enum : int {
  NET_NOTCONNECTED = 0,
  NET_CONNECTING = 1,
  NET_STANDALONE = 5,
  NET_CLIENT = 0x8002,
  NET_SERVER1 = 0xC003,  // every peer learns of every other
  NET_SERVER2 = 0xC004,  // peers learn only of the server
  NET_BASE_CONNECT = 0x8000,
  NET_BASE_SEREVER = 0x4000,
};

// Peer kinds.
enum : BYTE { NETUSERSYS_TYPE_NON = 0, NETUSERSYS_TYPE_SV = 1, NETUSERSYS_TYPE_ETCT = 2 };

// NAT states.
enum : BYTE {
  CNETSYS_NATFLG_NON = 0,      // not probed yet
  CNETSYS_NATFLG_INQUIRY = 1,  // probe running
  CNETSYS_NATFLG_NOUSE = 2,    // no address translation
  CNETSYS_NATFLG_USE = 3,      // address translation in the way
};

// Send flags of user blocks.
enum : BYTE {
  SEND_FLG_DIRECT = 2,
  SEND_FLG_DIRECT_LOOSE = 4,  // a block for a peer that is not ready waits instead of being dropped
  SEND_FLG_SERVER_THROUGH = 16,
  SEND_FLG_ICMP = 32,
  SEND_FLG_UDP = 64,
};

// Addressed user numbers.
enum : SHORT { NETUSER_TO_LIST = -1, NETUSER_TO_ALL = -16, NETUSER_TO_SERVER = -17 };

constexpr BYTE NNETDATA_CODE[4] = {0x12, 0x34, 0x56, 0x78};
constexpr DWORD NNETDATA_NO_UID = 0x0000FFFF;
// The check word: the checksum of the 2 first bytes of a block, which are
// always the start code's.
constexpr WORD NNETDATA_CHECK_WORD = 0xCBED;
constexpr int NNETDATA_ICMP_SIZE = 48;

#pragma pack(push, 1)

struct t_NNetDataHead {
  BYTE m_abyStartCode[4];
  WORD m_ushSize;  // the block length; for the echo block the ICMP offset
  SHORT m_shID;
  WORD m_ushEndCodeOfs;
  SHORT m_tySendNetUserNo;
  WORD m_ushCheck;
  DWORD m_tySendNetUID;

  // Writes the start code and the id, and names no sender.
  void Init(SHORT shID);
  // True when the id is a data id, the start code is there and the size
  // leaves 4 bytes of a buffer of iBufSize.
  bool IsValidHead(int iBufSize) const;
  // Stores the end code's place and writes the end code there.
  void SetEndCode(int iOfs, int iReceiveBufSize);
  void SetSize(int iSize, int iReceiveBufSize);
  // True when the end code lies at m_ushEndCodeOfs.
  bool HasEndCode() const;
};
static_assert(sizeof(t_NNetDataHead) == 18);

// One peer inside the add-user blocks.
struct t_NNetDataAddUserOne {
  DWORD m_Sock;  // the peer's socket number as the server knows it
  DWORD m_tyNetUID;
  DWORD m_ulAddr;  // network byte order
  WORD m_ushTcpPort;
  WORD m_ushUdpPort;
  BYTE m_tyNatFlg;
  BYTE m_tySysType;
  BYTE m_bySendOkFlg;
  BYTE m_byPad;
};
static_assert(sizeof(t_NNetDataAddUserOne) == 20);

struct t_NNetDataAddUser {
  t_NNetDataHead m_Head;
  BYTE m_abyPad[2];
  t_NNetDataAddUserOne m_One;
  BYTE m_abyEndCode[4];
};
static_assert(sizeof(t_NNetDataAddUser) == 44);

// Followed by m_dwNum entries and the end code.
struct t_NNetDataAddUserList {
  t_NNetDataHead m_Head;
  BYTE m_abyPad[2];
  DWORD m_dwNum;
  DWORD m_pToUserSys;  // the sender's own token for the receiver (its UID here)
  BYTE m_abySvAdapterAddr[6];
  BYTE m_abyPad2[2];
  DWORD m_SockTo;  // the receiver's socket number: its own entry
  t_NNetDataAddUserOne* GetEntries() { return reinterpret_cast<t_NNetDataAddUserOne*>(this + 1); }
  const t_NNetDataAddUserOne* GetEntries() const {
    return reinterpret_cast<const t_NNetDataAddUserOne*>(this + 1);
  }
  static int SizeFor(int n) { return 20 * n + 44; }
};
static_assert(sizeof(t_NNetDataAddUserList) == 40);

struct t_NNetDataDelUser {
  t_NNetDataHead m_Head;
  BYTE m_abyPad[2];
  DWORD m_Sock;
  BYTE m_abyEndCode[4];
};
static_assert(sizeof(t_NNetDataDelUser) == 28);

// In front of the user data of the user blocks: its author and length.
struct t_NNetDataUserCont {
  SHORT m_tySendNetUserNo;
  WORD m_ushUserBufSize;
  DWORD m_tySendNetUID;
  BYTE* GetData() { return reinterpret_cast<BYTE*>(this + 1); }
  const BYTE* GetData() const { return reinterpret_cast<const BYTE*>(this + 1); }
};
static_assert(sizeof(t_NNetDataUserCont) == 8);

// The fields both user blocks share, behind the head.
struct t_NNetDataUserMe {
  t_NNetDataHead m_Head;
  BYTE m_tySendFlg;
  CHAR m_chToUserNoNum;
  SHORT m_tySendNetUserNo;  // addressed user number
};

struct t_NNetDataUserOne : t_NNetDataUserMe {
  SHORT m_tyToUserNo;
  DWORD m_tyToNetUID;
  t_NNetDataUserCont m_Cont;
};
static_assert(sizeof(t_NNetDataUserOne) == 36);

constexpr int NNETDATA_USER_ANY_MAX = 8;
struct t_NNetDataUserAny : t_NNetDataUserMe {
  SHORT m_tyToUserNo[NNETDATA_USER_ANY_MAX];
  BYTE m_abyPad[2];
  DWORD m_tyNetUID[NNETDATA_USER_ANY_MAX];
  t_NNetDataUserCont m_Cont;
};
static_assert(sizeof(t_NNetDataUserAny) == 80);

struct t_NNetDataSendOkFlg {
  t_NNetDataHead m_Head;
  BYTE m_abyPad[2];
  DWORD m_tyToNetUID;  // 0: everybody
  DWORD m_tyNetUID;    // whose flag this is
  SHORT m_tyNetUserNo;
  BYTE m_byFlg;
  BYTE m_abyEndCode[4];
  BYTE m_byPad;
};
static_assert(sizeof(t_NNetDataSendOkFlg) == 36);

struct t_NNetDataNatFlg {
  t_NNetDataHead m_Head;
  BYTE m_abyPad[2];
  DWORD m_tyNetUID;
  SHORT m_tyNetUserNo;
  BYTE m_tyNatFlg;
  BYTE m_abyEndCode[4];
  BYTE m_byPad;
};
static_assert(sizeof(t_NNetDataNatFlg) == 32);

struct t_NNetDataGetSendOkFlg {
  t_NNetDataHead m_Head;
  WORD m_tyToUserNo;
  DWORD m_tyToNetUID;
  DWORD m_dwKind;  // 1: a request
  BYTE m_abyEndCode[4];
};
static_assert(sizeof(t_NNetDataGetSendOkFlg) == 32);

struct t_NNetDataEcho {
  t_NNetDataHead m_Head;  // m_ushSize holds the ICMP offset, 20
  SHORT m_tyToUserNo;     // -16: every peer but the sender
  BYTE m_abyIcmp[NNETDATA_ICMP_SIZE];
  BYTE m_abyEndCode[4];
};
static_assert(sizeof(t_NNetDataEcho) == 72);

#pragma pack(pop)

// The user-block helpers: header size (80 or 36) and the container.
int NNetDataGetHeaderSize(const t_NNetDataHead* pHead);
t_NNetDataUserCont* NNetDataGetUserCont(t_NNetDataHead* pHead);
const t_NNetDataUserCont* NNetDataGetUserCont(const t_NNetDataHead* pHead);

// Byte order of a whole block (sending) or of its body only (receiving,
// after the head was converted on its own). The ids must be data ids.
void NNetDataSwapHead(t_NNetDataHead* pHead);
void NNetDataSwapAll(BYTE* pBlock);
void NNetDataSwapBody(BYTE* pBlock);

// Searches iAvail bytes from pbyPos for a block head: 2 a whole block,
// 1 a head whose block is not complete yet, 0 none. The head's offset from
// pbyPos is given back. iUserNumMax bounds the sender number; iBufSize the
// end code's place. With bSwap the head is read in the swapped byte order.
int NNetDataFindBlockHead(const BYTE* pbyPos, int iAvail, int iUserNumMax, int iBufSize, bool bSwap,
                          int* piOfs);

}  // namespace qvk
