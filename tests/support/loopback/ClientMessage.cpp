/*
 * Turns the raw bytes of one client message into a name, a list of named values and, where a check
 * fails, a problem text. DecodeClientMessage reads the type, looks it up in the table of its link
 * and demands the exact size before DecodeField reads each listed offset; layouts of size 0 go to
 * DecodeVariable, which measures as it reads. Length checks sit in these callers, as DecodeField
 * has none of its own. Checks that fail are noted in the message rather than thrown, and Describe
 * prints the result on one line with secrets masked.
 */
#include "loopback/ClientMessage.h"
#include "loopback/WireText.h"

#include <Net_LeBytes.h>
#include <Sys_ExNameCRC.h>
#include <Sys_NSha1.h>
#include <Sys_TNSecureStrBuff.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace loopback {

namespace {

// Integers land in m_qwValue, F32 in m_dValue, and the texts and Bytes in m_Text. Crc and Digest
// do more than read: they compute their value over the bytes that follow them and compare.
enum class EKind { U8, U16, S16, U32, S32, U64, F32, Text8, Text16, SecureSecret, Name, Crc, Digest, Bytes };

// One value at a fixed offset, counted from the first byte of the message, header included. The
// width comes from the kind, or from m_uCount where the kind has no width of its own: adapter at 9
// with 6 bytes ends at 15, where room begins.
struct t_FieldSpec {
  size_t m_uAt;
  EKind m_eKind;
  const char* m_pszName;
  size_t m_uCount = 0;  // bytes of Text8 and Bytes, characters of Text16
};

// The listed fields must lie inside m_uSize, because that size is all that is compared before they
// are read. They need not cover every byte.
struct t_Layout {
  const char* m_pszName;
  size_t m_uSize;  // 0: variable, the size comes from the message
  std::vector<t_FieldSpec> m_Fields;
};

using K = EKind;

// Fields shared by many requests.
const std::vector<t_FieldSpec> kIdWord = {{12, K::U64, "own_id"}, {20, K::U32, "own_word"}};
// The same two fields as kIdWord the other way round. Both lists end at byte 24, so whatever is
// appended to either starts there.
const std::vector<t_FieldSpec> kWordId = {{12, K::U32, "own_word"}, {16, K::U64, "own_id"}};

// Takes the first list by value, so a shared prefix such as kWordId stays unchanged while each
// layout gets its own longer copy.
std::vector<t_FieldSpec> operator+(std::vector<t_FieldSpec> a, const std::vector<t_FieldSpec>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Built once, at the first call, and handed out by reference. Sizes can be checked by adding up: a
// SecureSecret takes 70 bytes, so in type 32 the account fills 9 to 78, the password 79 to 148,
// and the whole is 149.
const std::map<uint16_t, t_Layout>& MasterLayouts() {
  // The frame client's own messages: a 9-byte header, their fields from 9.
  static const std::vector<t_FieldSpec> kLoginSession = {{9, K::U32, "account_id"}, {13, K::U32, "login_sid"}};
  static const std::map<uint16_t, t_Layout> layouts = {
      {9, {"keep-alive", 9, {}}},
      {13, {"game-server start", 17, {{9, K::Bytes, "adapter", 6}, {15, K::U16, "room"}}}},
      {16,
       {"room-in report",
        20,
        {{9, K::U8, "result"}, {10, K::U16, "room"}, {12, K::U32, "room_key"}, {16, K::U32, "server_uid"}}}},
      {18,
       {"room request", 19, {{9, K::U16, "room"}, {11, K::U32, "change_seq"}, {15, K::U32, "room_value"}}}},
      {20, {"end lobby room", 9, {}}},
      {24, {"room port", 13, {{9, K::U16, "tcp_port"}, {11, K::U16, "room"}}}},
      {32, {"engine login", 149, {{9, K::SecureSecret, "account"}, {79, K::SecureSecret, "password"}}}},
      {34,
       {"engine logout",
        87,
        {{9, K::SecureSecret, "account"}, {79, K::U32, "account_id"}, {83, K::U32, "login_sid"}}}},
      {36, {"fake shout start", 17, kLoginSession}},
      {38, {"fake connect", 17, kLoginSession}},
      {49, {"error acknowledgement", 9, {}}},
      {51,
       {"t_NNetDataClMs_LoginReq",
        176,
        {{12, K::Crc, "crc"},
         {16, K::U16, "size_word"},
         {18, K::U16, "version"},
         {20, K::U32, "client_version1"},
         {24, K::U32, "client_version2"},
         {28, K::U32, "engine_login_word"},
         {32, K::SecureSecret, "account_id"},
         {102, K::SecureSecret, "password"},
         {172, K::U32, "zero"}}}},
      {53, {"t_NNetDataClMs_CharaListReq", 9, {}}},
      {55,
       {"t_NNetDataClMs_CharaCreateReq",
        156,
        {{12, K::Digest, "digest"},
         {32, K::U32, "making_word1"},
         {36, K::U32, "making_word2"},
         {40, K::Name, "name"},
         {108, K::U32, "job"},
         {112, K::U32, "one"},
         {116, K::U32, "sex"},
         {120, K::U32, "look_a"},
         {124, K::U32, "look_b"},
         {128, K::U32, "look_c"},
         {132, K::U32, "look_d"},
         {136, K::U32, "look_e"},
         {140, K::U32, "look_g"},
         {144, K::U32, "look_f"},
         {148, K::U32, "all_ones"},
         {152, K::U32, "birthplace"}}}},
      {57, {"t_NNetDataClMs_CharaDeleteReq", 20, {{12, K::U64, "chara_id"}}}},
      {59, {"t_NNetDataClMs_CharaSelectReq", 24, {{12, K::U64, "chara_id"}, {20, K::U32, "tutorial_flags"}}}},
      {61, {"t_NNetDataClMs_MakeParamReq", 9, {}}},
  };
  return layouts;
}

// The types of size 0 here (62, 78, 81, 105 and 285) each have a branch in DecodeVariable. A new
// one needs its branch too, or it is reported with its name but no fields.
const std::map<uint16_t, t_Layout>& GameLayouts() {
  static const std::vector<t_FieldSpec> kActorValue = {
      {12, K::U64, "actor_id"}, {20, K::U32, "own_word"}, {24, K::U32, "value"}};
  static const std::vector<t_FieldSpec> kBattleValue =
      kWordId + std::vector<t_FieldSpec>{{24, K::U64, "battle_id"}, {32, K::U32, "value"}};
  // The five words a battle question's reply echoes.
  static const std::vector<t_FieldSpec> kBattleEcho = {
      {12, K::U64, "own_id"}, {20, K::U32, "floor_id"}, {24, K::U64, "battle_id"}};
  static const std::map<uint16_t, t_Layout> layouts = {
      {1, {"echo", 10, {{9, K::U8, "request"}}}},
      {2, {"ping", 13, {{9, K::U32, "sequence"}}}},
      {4, {"account id", 13, {{9, K::U32, "account_id"}}}},
      {49, {"error acknowledgement", 9, {}}},
      {51,
       {"t_NNetDataClGs_FloorConnectReq",
        56,
        {{12, K::Crc, "crc"},
         {16, K::U16, "size_word"},
         {18, K::U16, "version"},
         {20, K::U32, "connect_word1"},
         {24, K::U32, "connect_word2"},
         {28, K::U32, "connect_word3"},
         {32, K::U32, "connect_word4"},
         {36, K::U32, "connect_word5"},
         {40, K::U64, "chara_id"},
         {48, K::U32, "select_word"},
         {52, K::U32, "room_no"}}}},
      {53,
       {"t_NNetDataClGs_FloorConnectAck",
        28,
        {{12, K::U32, "answer_no"}, {16, K::U32, "echo1"}, {20, K::U32, "echo2"}, {24, K::U32, "echo3"}}}},
      {56,
       {"t_NNetDataClGs_ZoneChangeRes",
        36,
        {{12, K::U32, "word1"},
         {16, K::U32, "word2"},
         {20, K::U32, "word3"},
         {24, K::U32, "word4"},
         {28, K::U32, "word5"},
         {32, K::U32, "word6"}}}},
      {57,
       {"t_NNetDataClGs_FirstDataReq",
        40,
        {{12, K::U32, "time"},
         {16, K::U64, "filetime"},
         {24, K::U64, "own_id"},
         {32, K::U32, "own_word"},
         {36, K::U32, "zero"}}}},
      {61,
       {"t_NNetDataClGs_ActorInfoReq",
        32,
        {{12, K::U64, "own_id"}, {20, K::U64, "actor_id"}, {28, K::U32, "own_word"}}}},
      {62, {"t_NNetDataClGs_ActorRefreshReq", 0, {}}},
      {66,
       {"t_NNetDataClGs_MoveReq",
        68,
        {{12, K::U32, "sequence"},
         {16, K::U32, "time"},
         {20, K::U64, "filetime"},
         {28, K::U64, "actor_id"},
         {36, K::U32, "floor_id"},
         {40, K::U32, "kind"},
         {44, K::F32, "start_x"},
         {48, K::F32, "start_y"},
         {52, K::F32, "cut_x"},
         {56, K::F32, "cut_y"},
         {60, K::S16, "goal_x"},
         {62, K::S16, "goal_y"},
         {64, K::U8, "direction"},
         {65, K::U8, "speed_mode"},
         {66, K::U8, "confined"},
         {67, K::U8, "zero"}}}},
      {71, {"t_NNetDataClGs_ActorDirReq", 28, kActorValue}},
      {73, {"t_NNetDataClGs_MotionReq", 32, kActorValue + std::vector<t_FieldSpec>{{28, K::U8, "flag"}}}},
      {75, {"t_NNetDataClGs_BalloonReq", 28, kActorValue}},
      {78, {"t_NNetDataClGs_TargetReq", 0, {}}},
      {81, {"t_NNetDataClGs_ChatSay", 0, {}}},
      {84,
       {"item request",
        84,
        {{12, K::U32, "request_no"},
         {16, K::U32, "own_word"},
         {20, K::U64, "own_id"},
         {28, K::Bytes, "key", 16},
         {44, K::U32, "from_box"},
         {48, K::S32, "from_slot"},
         {52, K::S32, "count"},
         {56, K::U32, "to_box"},
         {60, K::S32, "to_slot"},
         {64, K::Bytes, "target_key", 16},
         {80, K::U32, "extra"}}}},
      {102,
       {"t_NNetDataClGs_UICommandReq",
        52,
        {{12, K::U32, "request_no"}, {40, K::U32, "command"}, {44, K::U64, "target_id"}}}},
      {105, {"t_NNetDataClGs_HelpPageReq", 0, {}}},
      {109,
       {"t_NNetDataClGs_ActorEquipReq", 36,
        kWordId + std::vector<t_FieldSpec>{{24, K::U64, "actor_id"}, {32, K::U8, "flag"}}}},
      {158,
       {"t_NNetDataClGs_BattleStartRes",
        32,
        {{12, K::U32, "start_word1"}, {16, K::U32, "start_word2"}, {20, K::U32, "floor_id"},
         {24, K::U64, "battle_id"}}}},
      {159,
       {"t_NNetDataClGs_BattleCommandReq", 32,
        kIdWord + std::vector<t_FieldSpec>{{24, K::U64, "battle_id"}}}},
      {162, {"t_NNetDataClGs_BattleActorLeaveRes", 32, kBattleEcho}},
      {164, {"t_NNetDataClGs_BattleActionRes", 32, kBattleEcho}},
      {167,
       {"t_NNetDataClGs_BattleActionReq",
        92,
        {{12, K::U32, "size"},
         {16, K::U32, "floor_id"},
         {20, K::U64, "battle_id"},
         {28, K::U32, "time"},
         {32, K::U64, "filetime"},
         {40, K::U16, "record"},
         {42, K::U16, "record_words"},
         {44, K::U64, "actor_id"},
         {52, K::F32, "x"},
         {56, K::F32, "y"},
         {60, K::U32, "direction"},
         {64, K::U32, "action"},
         {68, K::U32, "wait"},
         {72, K::U32, "flags"},
         {76, K::U64, "target_id"},
         {84, K::U32, "hit_mode"}}}},
      {168,
       {"t_NNetDataClGs_BattleInputReq",
        56,
        {{12, K::U32, "own_word"},
         {16, K::U64, "battle_id"},
         {24, K::U64, "own_id"},
         {32, K::U32, "value"},
         {36, K::U64, "target_id"},
         {44, K::U32, "time"},
         {48, K::U64, "filetime"}}}},
      {171, {"t_NNetDataClGs_PlayStateReq", 28, kWordId + std::vector<t_FieldSpec>{{24, K::U32, "value"}}}},
      {174, {"t_NNetDataClGs_BattleItemReq", 36, kBattleValue}},
      {176, {"t_NNetDataClGs_BattleAutoReq", 36, kBattleValue}},
      {198,
       {"t_NNetDataClGs_ActorCheckReq", 48,
        kIdWord + std::vector<t_FieldSpec>{{24, K::U64, "checked_id"},
                                           {32, K::U32, "cell_x"},
                                           {36, K::U32, "cell_y"},
                                           {40, K::U32, "word"},
                                           {44, K::U8, "f1"},
                                           {45, K::U8, "f2"}}}},
      {200,
       {"t_NNetDataClGs_PlayerActionReq",
        44,
        {{12, K::U32, "value"},
         {16, K::U64, "own_id"},
         {24, K::U32, "own_word"},
         {28, K::U64, "target_id"},
         {36, K::U32, "kind"},
         {40, K::U32, "extra"}}}},
      {205,
       {"t_NNetDataClGs_ReturnHomeReq",
        28,
        {{12, K::U32, "return_point"}, {16, K::U64, "own_id"}, {24, K::U32, "own_word"}}}},
      {208,
       {"t_NNetDataGs_EventEnd", 112,
        kIdWord + std::vector<t_FieldSpec>{{24, K::Text8, "event", 64},
                                           {88, K::U32, "value1"},
                                           {92, K::U32, "value2"},
                                           {96, K::U32, "value3"},
                                           {100, K::U32, "value4"},
                                           {104, K::U32, "value5"},
                                           {108, K::U32, "zero"}}}},
      {213,
       {"t_NNetDataClGs_SelectAnswer", 36,
        kIdWord + std::vector<t_FieldSpec>{{24, K::U32, "a"}, {28, K::U32, "b"}, {32, K::U32, "c"}}}},
      {235,
       {"t_NNetDataClGs_FollowReq", 36,
        kWordId + std::vector<t_FieldSpec>{{24, K::U64, "target_id"}, {32, K::U8, "on"}}}},
      {246,
       {"t_NNetDataClGs_ActorDetailReq", 36,
        kIdWord + std::vector<t_FieldSpec>{{24, K::U64, "actor_id"}, {32, K::U16, "value"}}}},
      {264, {"t_NNetDataClGs_ReliefReq", 32, kIdWord + std::vector<t_FieldSpec>{{24, K::U64, "battle_id"}}}},
      {265,
       {"t_NNetDataClGs_SupportBattleReq", 32, kIdWord + std::vector<t_FieldSpec>{{24, K::U64, "value"}}}},
      {272,
       {"t_NNetDataClGs_CookReq", 24, std::vector<t_FieldSpec>{{12, K::U64, "own_id"}, {20, K::U32, "recipe_id"}}}},
      {283,
       {"t_NNetDataGs_FriendListOp", 108,
        kWordId + std::vector<t_FieldSpec>{{24, K::U32, "operation"},
                                           {28, K::U32, "value28"},
                                           {32, K::U32, "value32"},
                                           {36, K::U64, "other_id"},
                                           {44, K::Text16, "name", 32}}}},
      {285, {"t_NNetDataClGs_FriendMemoReq", 0, {}}},
      {287,
       {"t_NNetDataClGs_ShowFlagReq", 32,
        kWordId + std::vector<t_FieldSpec>{{24, K::U32, "kind"}, {28, K::U32, "on"}}}},
      {293,
       {"t_NNetDataClGs_BattleOptionReq", 44,
        kWordId + std::vector<t_FieldSpec>{{24, K::U64, "battle_id"},
                                           {32, K::U8, "a"},
                                           {33, K::U8, "d"},
                                           {34, K::U16, "e"},
                                           {36, K::U32, "b"},
                                           {40, K::U32, "c"}}}},
      {305, {"t_NNetDataClGs_LogoutReq", 28, kIdWord + std::vector<t_FieldSpec>{{24, K::U32, "kind"}}}},
      {311,
       {"t_NNetDataClGs_HelpTriggerReq",
        40,
        {{12, K::U64, "own_id"},
         {20, K::U32, "a"},
         {24, K::U32, "form"},
         {28, K::U32, "b_or_minus_one"},
         {32, K::U32, "c"},
         {36, K::U32, "last"}}}},
      {317, {"t_NNetDataClGs_OptionSetReq", 28, kWordId + std::vector<t_FieldSpec>{{24, K::U8, "on"}}}},
      {356,
       {"t_NNetDataClGs_ActorNameReq",
        28,
        {{12, K::U32, "actor_word"}, {16, K::U32, "floor_id"}, {20, K::U64, "actor_id"}}}},
      {420, {"t_NNetDataClGs_ChatModeReq", 28, kWordId + std::vector<t_FieldSpec>{{24, K::U32, "value"}}}},
      {424,
       {"t_NNetDataClGs_SkitEndReq", 36,
        kWordId + std::vector<t_FieldSpec>{{24, K::U32, "skit_id"},
                                           {28, K::U32, "value1"},
                                           {32, K::U32, "value2"}}}},
      {432,
       {"t_NNetDataClGs_CharaTitleReq", 36,
        kIdWord + std::vector<t_FieldSpec>{{24, K::U64, "actor_id"}, {32, K::U16, "value"}}}},
  };
  return layouts;
}

// Stops at the first NUL or after uChars characters, so a field filled to its end needs no
// terminator. The caller must make sure that 2 * uChars bytes can be read.
std::u16string Wide(const uint8_t* p, size_t uChars) {
  std::u16string text;
  for (size_t i = 0; i < uChars; ++i) {
    const char16_t c = NGetLE16(p + 2 * i);
    if (c == 0) break;
    text += c;
  }
  return text;
}

// A 70-byte protected text record; false when its check fails.
bool SecureText(const uint8_t* p, std::string& text) {
  // The assertion ties the class to the wire: the bytes are copied straight over the object, so a
  // change in its size must stop the build. Copying also avoids reading through a pointer that may
  // be misaligned.
  qvk::TNSecureStrBuff<65> record;
  static_assert(sizeof record == 70);
  std::memcpy(&record, p, sizeof record);
  char sz[65];
  const int n = record.GetString(sz, sizeof sz);
  text = n >= 0 ? sz : "";
  return n >= 0;
}

// A checked name record {key, length, protected UTF-16}; false when its check
// fails.
bool CheckedName(const uint8_t* p, std::string& text) {
  // 32 UTF-16 characters take 64 bytes and the key and length 4 more, 68 in all. In type 55 the
  // name starts at 40, so it ends at 108, where job begins.
  qvk::TNSecureStrBuff<32, char16_t> record;
  static_assert(sizeof record == 68);
  std::memcpy(&record, p, sizeof record);
  char16_t sz[32];
  const int n = record.GetString(sz, 32);
  text = n >= 0 ? Utf8(sz) : "";
  return n >= 0;
}

// Reads without a bounds check, so the caller must already know that the field lies inside the
// message. The field is appended even when its check fails, with the reason in m_Problem; that
// holds one text, so a later failure replaces an earlier one.
void DecodeField(t_ClientMessage& message, const t_FieldSpec& spec) {
  const uint8_t* p = message.m_Bytes.data() + spec.m_uAt;
  t_DecodedField field;
  field.m_Name = spec.m_pszName;
  switch (spec.m_eKind) {
    case K::U8:
      field.m_qwValue = p[0];
      break;
    case K::U16:
      field.m_qwValue = NGetLE16(p);
      break;
    case K::S16:
      // The chain of casts extends the sign: 0xFFFF becomes 64 one bits, which a cast to int64_t
      // reads back as -1. Without the int16_t step it would be 65535.
      field.m_qwValue = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(NGetLE16(p))));
      break;
    case K::U32:
      field.m_qwValue = NGetLE32(p);
      break;
    case K::S32:
      field.m_qwValue = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(NGetLE32(p))));
      break;
    case K::U64:
      field.m_qwValue = NGetLE64(p);
      break;
    case K::F32: {
      const uint32_t bits = NGetLE32(p);
      float f;
      // Copies the bit pattern; a conversion would turn 0x3F800000 into 1065353216.0 instead of
      // 1.0.
      std::memcpy(&f, &bits, 4);
      field.m_dValue = f;
      field.m_bFloat = true;
      break;
    }
    case K::Text8:
      // The bound matters when the text fills the whole field and no NUL follows.
      field.m_Text.assign(reinterpret_cast<const char*>(p),
                          strnlen(reinterpret_cast<const char*>(p), spec.m_uCount));
      break;
    case K::Text16:
      field.m_Text = Utf8(Wide(p, spec.m_uCount));
      break;
    case K::SecureSecret:
      // Set before the check, so Describe masks the value whether or not it passes. Field still
      // returns the plain text.
      field.m_bSecret = true;
      if (!SecureText(p, field.m_Text)) message.m_Problem = std::string(spec.m_pszName) + " fails its check";
      break;
    case K::Bytes:
      for (size_t i = 0; i < spec.m_uCount; ++i) {
        char hex[4];
        // The separator goes before every byte but the first, as in 0a:1b:2c. Colon, two digits
        // and the NUL fill the four characters exactly.
        std::snprintf(hex, sizeof hex, i == 0 ? "%02x" : ":%02x", p[i]);
        field.m_Text += hex;
      }
      break;
    case K::Name:
      if (!CheckedName(p, field.m_Text)) message.m_Problem = std::string(spec.m_pszName) + " fails its check";
      break;
    case K::Crc: {
      const size_t uSize = message.m_Bytes.size();
      field.m_qwValue = NGetLE32(p);
      // The CRC word itself sits at 12 to 15, so the sum runs from 16 to the end: 160 bytes for
      // the 176-byte login request, 40 for the 56-byte connect request.
      if (NGetLE32(p) != CalcCRCDataVal(message.m_Bytes.data() + 16, static_cast<uint32_t>(uSize - 16)))
        message.m_Problem = "the CRC does not match";
      break;
    }
    case K::Digest: {
      uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
      // A SHA-1 digest is 20 bytes, so from offset 12 it ends at 32 and the hash covers what
      // follows, 124 bytes of the 156. The digest is not kept in the field; only a mismatch is
      // reported.
      qvk::NCalcSha1(digest, message.m_Bytes.data() + 32, static_cast<uint32_t>(message.m_Bytes.size() - 32));
      if (std::memcmp(digest, p, sizeof digest) != 0) message.m_Problem = "the digest does not match";
      break;
    }
  }
  message.m_Fields.push_back(field);
}

void AddNumber(t_ClientMessage& message, const char* pszName, uint64_t qwValue) {
  t_DecodedField field;
  field.m_Name = pszName;
  field.m_qwValue = qwValue;
  message.m_Fields.push_back(field);
}

void AddText(t_ClientMessage& message, const std::string& name, const std::string& text) {
  t_DecodedField field;
  field.m_Name = name;
  field.m_Text = text;
  message.m_Fields.push_back(field);
}

// The records of variable size: their fixed part and what follows it.
void DecodeVariable(t_ClientMessage& m) {
  const uint8_t* p = m.m_Bytes.data();
  const size_t uSize = m.m_Bytes.size();
  // Used after the type test in each condition, so that only the branch for this type can report a
  // short message. Once it returns true, the fixed offsets of that branch can be read.
  auto need = [&](size_t uBytes) {
    if (uSize >= uBytes) return true;
    m.m_Problem = "shorter than its fixed part";
    return false;
  };
  if (m.m_ushType == 62 && need(52)) {
    for (const t_FieldSpec& spec : std::vector<t_FieldSpec>{{12, K::U32, "size"},
                                                            {16, K::U64, "own_id"},
                                                            {24, K::U64, "given_id"},
                                                            {32, K::U32, "own_word"},
                                                            {36, K::U32, "time"},
                                                            {40, K::U64, "filetime"},
                                                            {48, K::U32, "count"}})
      DecodeField(m, spec);
    const uint32_t n = NGetLE32(p + 48);
    // The 8ull makes the product 64-bit, so a huge count cannot wrap round to a matching size.
    if (uSize != 52 + 8ull * n) m.m_Problem = "the id count does not match the size";
    // After a mismatch the ids that are really there are still read. With 68 bytes and a count of
    // 3, ids end at 60 and 68, and the third would end at 76, so two are added.
    for (uint32_t i = 0; i < n && 52 + 8 * (i + 1) <= uSize; ++i)
      AddNumber(m, "id", NGetLE64(p + 52 + 8 * i));
  }
  if (m.m_ushType == 78 && need(48)) {
    for (const t_FieldSpec& spec : std::vector<t_FieldSpec>{{12, K::U32, "size"},
                                                            {16, K::U64, "own_id"},
                                                            {24, K::U32, "own_word"},
                                                            {28, K::U64, "battle_id"},
                                                            {36, K::U64, "target_id"},
                                                            {44, K::U8, "flag"}})
      DecodeField(m, spec);
    // No length is read for the name: it takes the rest of the message, up to a NUL if there is
    // one. At exactly 48 bytes it is empty, and an odd last byte is dropped by the division.
    AddText(m, "name", Utf8(Wide(p + 48, (uSize - 48) / 2)));
  }
  if (m.m_ushType == 81 && need(52)) {
    for (const t_FieldSpec& spec : std::vector<t_FieldSpec>{{12, K::U32, "serial"},
                                                            {20, K::U64, "own_id"},
                                                            {40, K::U8, "kind"},
                                                            {44, K::U16, "size"},
                                                            {46, K::S16, "name_length"}})
      DecodeField(m, spec);
    // The name and the text follow, each ending with its NUL.
    size_t uAt = 52;
    for (const char* name : {"name", "text"}) {
      // Finds the NUL first, then copies what lies before it. For "Hi" at 52 the NUL is at 56, so
      // two characters are taken and the next text starts at 58.
      size_t uEnd = uAt;
      while (uEnd + 2 <= uSize && NGetLE16(p + uEnd) != 0) uEnd += 2;
      // The loop also ends when the bytes run out; too little room for a NUL here tells that case
      // apart from a NUL found.
      if (uEnd + 2 > uSize) {
        m.m_Problem = std::string("the ") + name + " runs past the message";
        return;
      }
      AddText(m, name, Utf8(Wide(p + uAt, (uEnd - uAt) / 2)));
      uAt = uEnd + 2;
    }
  }
  if (m.m_ushType == 285 && need(40)) {
    for (const t_FieldSpec& spec : std::vector<t_FieldSpec>{{12, K::U32, "size"},
                                                            {16, K::U32, "own_word"},
                                                            {20, K::U64, "own_id"},
                                                            {28, K::U64, "filetime"},
                                                            {36, K::U32, "count"}})
      DecodeField(m, spec);
    const uint32_t n = NGetLE32(p + 36);
    // An entry is two words and 32 UTF-16 characters: 4 + 4 + 64 = 72 bytes. As with type 62,
    // entries that fit are read even if the count is wrong.
    if (uSize != 40 + 72ull * n) m.m_Problem = "the entry count does not match the size";
    for (uint32_t i = 0; i < n && 40 + 72 * (i + 1) <= uSize; ++i) {
      const uint8_t* e = p + 40 + 72 * i;
      AddNumber(m, "first", NGetLE32(e));
      AddNumber(m, "second", NGetLE32(e + 4));
      AddText(m, "name", Utf8(Wide(e + 8, 32)));
    }
  }
  if (m.m_ushType == 105 && need(28)) {
    for (const t_FieldSpec& spec :
         std::vector<t_FieldSpec>{{12, K::U32, "size"}, {16, K::U64, "own_id"}, {24, K::U32, "pairs"}})
      DecodeField(m, spec);
    size_t uAt = 28;
    for (uint32_t i = 0; i < NGetLE32(p + 24); ++i) {
      std::string texts[2];
      for (std::string& text : texts) {
        // The order of the tests matters: the length may be read only once its four bytes are
        // known to exist. Zero is refused because the closing byte is subtracted below, and 0 - 1
        // would wrap to a huge length.
        if (uAt + 4 > uSize || NGetLE32(p + uAt) == 0 || uAt + 4 + NGetLE32(p + uAt) > uSize) {
          m.m_Problem = "a pair runs past the message";
          return;
        }
        // A length of 4 gives a text of 3 characters and moves uAt by 8. The text has to be taken
        // before uAt moves, since its length is read again at uAt.
        text.assign(reinterpret_cast<const char*>(p + uAt + 4), NGetLE32(p + uAt) - 1);
        uAt += 4 + NGetLE32(p + uAt);
      }
      // The first text names the field and the second is its value, so Field finds a pair by its
      // own key.
      AddText(m, texts[0], texts[1]);
    }
  }
}

}  // namespace

// Returns the first match, so of the repeated id fields in type 62 only the first can be reached
// this way. An unknown name gives a shared default field that lives as long as the program; a
// found one is a reference into m_Fields and ends with the message.
const t_DecodedField& t_ClientMessage::Field(const std::string& name) const {
  static const t_DecodedField kNone;
  for (const t_DecodedField& field : m_Fields)
    if (field.m_Name == name) return field;
  return kNone;
}

std::string t_ClientMessage::Describe() const {
  std::string line = m_eLink == ELink::Master ? "master " : "game ";
  line += std::to_string(m_ushType) + " " + (m_Name.empty() ? "(no layout)" : m_Name);
  for (const t_DecodedField& field : m_Fields) {
    line += " " + field.m_Name + "=";
    // Tested first: a secret holds its plain text in m_Text, and the next branch would print it.
    if (field.m_bSecret) {
      line += "***";
    } else if (!field.m_Text.empty()) {
      line += "\"" + field.m_Text + "\"";
    } else if (field.m_bFloat) {
      char number[32];
      std::snprintf(number, sizeof number, "%g", field.m_dValue);
      line += number;
    } else {
      line += std::to_string(field.m_qwValue);
    }
  }
  if (!m_Problem.empty()) line += " [" + m_Problem + "]";
  return line;
}

// Every early return hands back what is known so far: the link and bytes, then the type, then the
// name.
t_ClientMessage DecodeClientMessage(ELink eLink, const std::vector<uint8_t>& bytes) {
  t_ClientMessage message;
  message.m_eLink = eLink;
  message.m_Bytes = bytes;
  if (bytes.size() < 9) {
    message.m_Problem = "shorter than a header";
    return message;
  }
  message.m_ushType = NGetLE16(bytes.data() + 1);
  // The same number means different messages on the two links: 51 is a login request to the master
  // server and a floor connect request to the game.
  const auto& layouts = eLink == ELink::Master ? MasterLayouts() : GameLayouts();
  auto it = layouts.find(message.m_ushType);
  // A type without a layout is not a problem: the name stays empty and Describe prints (no
  // layout).
  if (it == layouts.end()) return message;
  const t_Layout& layout = it->second;
  message.m_Name = layout.m_pszName;
  // Must come before the size comparison, which no message could pass against 0.
  if (layout.m_uSize == 0) {
    DecodeVariable(message);
    return message;
  }
  // Only equality will do: a shorter message would be read past its end by DecodeField, and a
  // longer one has bytes the layout does not know.
  if (bytes.size() != layout.m_uSize) {
    message.m_Problem = "size " + std::to_string(bytes.size()) + ", layout " + std::to_string(layout.m_uSize);
    return message;
  }
  for (const t_FieldSpec& spec : layout.m_Fields) DecodeField(message, spec);
  return message;
}

}  // namespace loopback
