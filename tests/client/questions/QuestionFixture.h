// The requests that wait for an answer and the server's questions to the
// player, in the game server's room of the loopback servers with a game
// context in play (so system lines reach the chat history), a known own
// player and the test clock.
#pragma once

#include <gtest/gtest.h>
#include <layer/clock.h>

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CVrpProcessCl.h"
#include "Gam_CNPkdFileMap.h"
#include "Gam_CNVrpSys.h"
#include "NetContextFixture.h"
#include "PlayContextFixture.h"

namespace questiontest {

constexpr uint64_t kOwnId = 0x1122334455667788ull;
constexpr uint32_t kOwnFloor = 0x0A0B0C0D;
constexpr uint32_t kClock = 5000000;
// 2024-01-02 03:04:05.678 UTC in 100 ns units since 1601.
constexpr uint64_t kFileTime = 133486550456780000ull;

// A server message laid out by hand: the header, then zeros.
class ServerMessage {
 public:
  ServerMessage(uint16_t ushType, size_t uSize) : m_Bytes(uSize, 0) {
    qvk::t_NNetMessangerData::SetHead(m_Bytes.data(), ushType, static_cast<uint16_t>(uSize), false);
  }
  ServerMessage& Result(int16_t n) { return U16(10, static_cast<uint16_t>(n)); }
  ServerMessage& U8(size_t at, uint8_t v) {
    m_Bytes[at] = v;
    return *this;
  }
  ServerMessage& U16(size_t at, uint16_t v) {
    qvk::NPutLE16(&m_Bytes[at], v);
    return *this;
  }
  ServerMessage& U32(size_t at, uint32_t v) {
    qvk::NPutLE32(&m_Bytes[at], v);
    return *this;
  }
  ServerMessage& U64(size_t at, uint64_t v) {
    qvk::NPutLE64(&m_Bytes[at], v);
    return *this;
  }
  ServerMessage& Text(size_t at, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) U16(at + 2 * i, static_cast<uint16_t>(text[i]));
    return *this;
  }
  const uint8_t* Data() const { return m_Bytes.data(); }
  size_t Size() const { return m_Bytes.size(); }

 private:
  std::vector<uint8_t> m_Bytes;
};

class QuestionFixture : public zorvtest::NetContextFixture {
 protected:
  explicit QuestionFixture(std::vector<zorvtest::Sms2Message> messages) : m_Messages(std::move(messages)) {}

  void SetUp() override {
    NetContextFixture::SetUp();
    EnterRoom();
    auto* process = static_cast<CVrpProcessCl*>(gi.m_pVrpSys->GetCurrentProcess());
    zorvtest::StartPlayContext(gi, *process, folder, pkdMap, m_Messages, game);
    ASSERT_NE(game, nullptr);
    // Play gave the network context the game's hooks; the test's own player stands in.
    context->m_pPlayHooks = &hooks;
    hooks.m_Own.m_qwId = kOwnId;
    hooks.m_Own.m_dwFloorId = kOwnFloor;
    hooks.m_Own.m_Name = u"旅人";
    layer::UseTestClock(true);
    layer::SetTestClock(kClock);
    layer::SetTestSystemTime(kFileTime);
  }
  void TearDown() override {
    layer::UseTestClock(false);
    zorvtest::StopPlayContext(gi);
    NetContextFixture::TearDown();
  }
  // The texts of the chat lines so far.
  std::vector<std::u16string> Lines() const {
    std::vector<std::u16string> lines;
    for (const auto& line : game->m_pUIManager->GetChatManager()->GetHistory()) lines.push_back(line.strText);
    return lines;
  }
  // The lines after the first n.
  std::vector<std::u16string> LinesSince(size_t n) const {
    std::vector<std::u16string> lines = Lines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(n, lines.size())));
    return lines;
  }
  // The messages of a type the game server got, after a few frames.
  std::vector<std::vector<uint8_t>> Sent(uint16_t ushType) {
    Settle(8);
    return GameMessages(ushType);
  }
  static uint32_t U32At(const std::vector<uint8_t>& m, size_t at) { return qvk::NGetLE32(&m[at]); }
  static uint64_t U64At(const std::vector<uint8_t>& m, size_t at) { return qvk::NGetLE64(&m[at]); }
  static int16_t ResultOf(const std::vector<uint8_t>& m) { return static_cast<int16_t>(qvk::NGetLE16(&m[10])); }

  qvk::CNPkdFileMap pkdMap;
  CGameContextCl* game = nullptr;

 private:
  std::vector<zorvtest::Sms2Message> m_Messages;
};

}  // namespace questiontest
