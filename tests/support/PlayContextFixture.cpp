#include "PlayContextFixture.h"

#include "CStaticGameDataCl.h"
#include "CVrpProcessCl.h"
#include "Gam_CNFileSys.h"
#include "Gam_CNVrpSys.h"
#include "GameColorDefs.h"
#include "GameDataFiles.h"
#include "NgWordListWriter.h"
#include "ZivA_CNStdColorMapper.h"

namespace zorvtest {

void PlayContextFixture::SetUp() {
  std::vector<Sms2Message> messages = DefaultMessages();
  messages.insert(messages.end(), m_messages.begin(), m_messages.end());
  WriteStaticDataFiles(folder, "data", messages);
  gi.m_pFileSys = new qvk::CNFileSys(0.6f, 0xC00000, 1024, 16, 180);
  ASSERT_EQ(gi.m_pFileSys->Create({}, "data", nullptr), 0);
  gi.m_pStaticData = new CStaticGameDataCl;
  auto* colours = new qvk::CNStdColorMapper;
  colours->Create(kGameColorCount, GetGameColorDefs());
  colours->SetColor(32, kColour32);
  colours->SetColor(64, kColour64);
  gi.m_pColorMap = colours;
  gi.m_pVrpSys = new qvk::CNVrpSys;
  gi.m_pVrpSys->ResetProcessId();
  auto* process = new CVrpProcessCl;
  ASSERT_NE(gi.m_pVrpSys->CreateProcess("main", process), 0u);
  ASSERT_TRUE(process->Create());
  context = process->m_pGameContext;
  ASSERT_TRUE(context->Create());
  SetGameInterface(&gi);
  ASSERT_TRUE(gi.m_pStaticData->Load(*gi.m_pFileSys, &pkdMap, NgWordListKey().c_str()));
  ASSERT_EQ(GetGameContext(), context);
  ASSERT_TRUE(context->InitPlay());
}

void PlayContextFixture::TearDown() {
  SetGameInterface(nullptr);
  gi.m_pStaticData->Release();
  gi.m_pFileSys->Destroy();
  gi.Release();
}

}  // namespace zorvtest
