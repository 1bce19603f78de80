// The field entered with the loopback server's crafting sample: its items,
// money and recipes, and its answers to the crafting requests.
#pragma once

#include "../playin/PlayInFixture.h"

#include "loopback/CraftAnswers.h"

namespace crafttest {

class CraftTest : public playintest::PlayInTest {
 protected:
  void SetUp() override {
    PlayInTest::SetUp();
    servers.m_Game.m_Craft = loopback::SampleCraft();
    servers.m_Game.m_Craft.m_bAnswer = true;
    servers.m_Game.m_OwnLists = servers.m_Game.m_Craft.OwnListRecords();
    ASSERT_NO_FATAL_FAILURE(EnterField());
  }
};

}  // namespace crafttest
