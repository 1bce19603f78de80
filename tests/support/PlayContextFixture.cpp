/*
 * Brings a game context into play in dependent steps: data files on disk, the file system over
 * them, colours, the process and its context, then the static data load and the start of play.
 * Teardown undoes this through the same interface object, which owns no global role by then.
 */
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

void StartPlayContext(CGameInterfaceCl& gi, CVrpProcessCl& process, const ScratchFolder& folder,
                      qvk::CNPkdFileMap& pkdMap, const std::vector<Sms2Message>& extra, CGameContextCl*& out) {
  std::vector<Sms2Message> messages = DefaultMessages();
  messages.insert(messages.end(), extra.begin(), extra.end());
  WriteStaticDataFiles(folder, "data", messages);
  gi.m_pFileSys = new qvk::CNFileSys(0.6f, 0xC00000, 1024, 16, 180);
  // A failed ASSERT returns from this function at once, so the steps below can rely on those
  // above.
  ASSERT_EQ(gi.m_pFileSys->Create({}, "data", nullptr), 0);
  gi.m_pStaticData = new CStaticGameDataCl;
  auto* colours = new qvk::CNStdColorMapper;
  colours->Create(kGameColorCount, GetGameColorDefs());
  colours->SetColor(32, PlayContextFixture::kColour32);
  colours->SetColor(64, PlayContextFixture::kColour64);
  gi.m_pColorMap = colours;
  ASSERT_TRUE(process.Create());
  CGameContextCl* context = process.m_pGameContext;
  ASSERT_TRUE(context->Create());
  SetGameInterface(&gi);
  ASSERT_TRUE(gi.m_pStaticData->Load(*gi.m_pFileSys, &pkdMap, NgWordListKey().c_str()));
  ASSERT_EQ(GetGameContext(), context);
  ASSERT_TRUE(context->InitPlay());
  // Assigned last, so a caller sees a context only after every step has worked.
  out = context;
}

void StopPlayContext(CGameInterfaceCl& gi) {
  // The null checks matter because gtest runs TearDown even when SetUp stopped early.
  if (gi.m_pStaticData != nullptr) gi.m_pStaticData->Release();
  if (gi.m_pFileSys != nullptr) gi.m_pFileSys->Destroy();
}

void PlayContextFixture::SetUp() {
  gi.m_pVrpSys = new qvk::CNVrpSys;
  gi.m_pVrpSys->ResetProcessId();
  auto* process = new CVrpProcessCl;
  ASSERT_NE(gi.m_pVrpSys->CreateProcess("main", process), 0u);
  StartPlayContext(gi, *process, folder, pkdMap, m_messages, context);
}

void PlayContextFixture::TearDown() {
  // Unregistered first, so the global pointer does not outlast the contents of gi.
  SetGameInterface(nullptr);
  StopPlayContext(gi);
  gi.Release();
}

}  // namespace zorvtest
