// The client as far as the message and balloon output reach: static data
// with its message tables (the default messages and the test's own), the
// game's colour mapper with colour ids 32 and 64 set to known values, and
// the process "main" whose game context has started play.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "Gam_CNPkdFileMap.h"
#include "ScratchFolder.h"
#include "Sms2Writer.h"

class CVrpProcessCl;

namespace zorvtest {

// Gives the process of gi (its virtual-process system exists) a game context
// in play: the static data files with the default messages and the given
// ones below "data", and gi's file system, static data and colour mapper
// (ids 32 and 64 as PlayContextFixture sets them). Fails the test on a step
// that does not work; out stays null then.
void StartPlayContext(CGameInterfaceCl& gi, CVrpProcessCl& process, const ScratchFolder& folder,
                      qvk::CNPkdFileMap& pkdMap, const std::vector<Sms2Message>& messages, CGameContextCl*& out);
// Releases the static data and the file system that StartPlayContext made.
void StopPlayContext(CGameInterfaceCl& gi);

class PlayContextFixture : public ::testing::Test {
 public:
  static constexpr uint32_t kColour32 = 0xFF102030;
  static constexpr uint32_t kColour64 = 0xFF405060;

 protected:
  // The messages added to the default ones.
  explicit PlayContextFixture(std::vector<Sms2Message> messages = {}) : m_messages(std::move(messages)) {}

  void SetUp() override;
  void TearDown() override;

  ScratchFolder folder;
  qvk::CNPkdFileMap pkdMap;
  CGameInterfaceCl gi;
  CGameContextCl* context = nullptr;

 private:
  std::vector<Sms2Message> m_messages;
};

}  // namespace zorvtest
