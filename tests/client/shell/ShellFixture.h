// The client started in-process on the headless host with a scratch data
// folder whose message table holds the texts the shell shows: the error
// watch's two formats, an error text for every message number of the error
// table ("m" and the number) and the error screen's lines.
#pragma once

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"

#include "ClientProcess.h"
#include "GameFrame.h"
#include "GameDataFiles.h"
#include "MediaWriter.h"
#include "PlayOverlayFiles.h"
#include "ScratchFolder.h"
#include "Sms2Writer.h"

#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <Sys_CNAllPurposeDataMap.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace shelltest {

inline std::vector<zorvtest::Sms2Message> ShellMessages() {
  std::vector<zorvtest::Sms2Message> messages = zorvtest::DefaultMessages();
  for (uint32_t n = 3600; n <= 3657; ++n) {
    if (n == 3639 || n == 3641) continue;
    const std::string text = "m" + std::to_string(n);
    messages.push_back({n, std::u16string(text.begin(), text.end())});
  }
  messages.push_back({3639, u"致命: %s (%d)"});
  messages.push_back({3641, u"切断: %s (%d)"});
  messages.push_back({7700, u"クリックでタイトルへ"});
  messages.push_back({7701, u"説明"});
  messages.push_back({7517, u"%s (%s)"});  // the player-named title's tooltip
  return messages;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { layer::headless::Reset(); }
  void TearDown() override {
    End();
    layer::headless::Reset();
  }

  // A fresh client in a fresh folder (a running one ends first).
  void Start(const std::string& options = "") {
    End();
    layer::headless::Reset();
    folder_ = std::make_unique<ScratchFolder>();
    zorvtest::WriteStaticDataFiles(*folder_, "data", ShellMessages());
    zorvtest::WritePlayOverlayFiles(*folder_, "data");
    // The title menu starts its music.
    ASSERT_TRUE(zorvtest::WriteTone((folder_->Path() / "data/resource/MSC_MAIN_TITLE.dat").string(),
                                    zorvtest::Tone{0.5}));
    folder_->Write("userdata/gameoption.ini", "[GameProperty]\r\n" + options);
    WriteExtraFiles();
    app_ = std::make_unique<CZorvAppCl>();
    ASSERT_TRUE(app_->InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    window_ = app_->m_pMainWnd->m_hWnd;
  }
  // Files of a test's own, written over the defaults before the client starts.
  virtual void WriteExtraFiles() {}
  // Runs the clean-up of a client whose loop has ended, and lets go of it.
  void End() {
    if (app_ != nullptr && g_pGameInterface != nullptr) {
      app_->m_bConfirmClose = 0;
      if (IsWindow(window_)) PostMessageA(window_, WM_CLOSE, 0, 0);
      app_->Run();
    }
    app_.reset();
    folder_.reset();
  }
  // One frame of one advancing step, as the game runs it.
  void Frame() { zorvtest::StepGameFrame(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  bool FramesUntilMode(uint32_t mode, int limit) {
    for (int i = 0; i < limit && Mode() != mode; ++i) Frame();
    return Mode() == mode;
  }
  CGameContextCl* Context() const { return GetGameContext(); }
  uint32_t Mode() const { return Context()->m_pTaskSys->GetTaskCtrl()->GetMode(); }
  bool HasData(int32_t id) const { return Context()->m_pDataMap->IsRegisted(id); }
  bool HasTask(uint32_t id) const { return Context()->m_pTaskSys->FindTask(id) != nullptr; }
  std::u16string Log() {
    app_->m_Log.Flush(0);
    return zorvtest::ReadUtf16File(folder_->Path() / "log" / "client_0.log");
  }
  // The message loop to its end; its result.
  int Run() { return app_->Run(); }
  // Closes without the question; the message loop's result.
  int Close() {
    app_->m_bConfirmClose = 0;
    PostMessageA(window_, WM_CLOSE, 0, 0);
    return Run();
  }

  std::unique_ptr<ScratchFolder> folder_;
  std::unique_ptr<CZorvAppCl> app_;
  HWND window_ = nullptr;
};

}  // namespace shelltest
