// Fuzz target: the guide's page walk on a UI system without a device. The
// input is a run of messages (fuzzsupport::SplitMessages): the first two are
// page files 1 and 2 (2 also stands as the menu page), each one after them
// one step of the player or the clock, picked by its first byte:
//   0: a help request (requester, file 1 or 2, page index)
//   1: a choice of the balloon's menu      2: a click on a control
//   3: an answer to the confirmation       4: a window menu choice
//   5: a click on the figure               else: up to 16 frames
// Commands, page jumps and timed events then run as the frame runs them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CAnimCursorManager.h"
#include "CGWScreen.h"
#include "CGWUISystem.h"
#include "CGWVimmickBalloonFrame.h"
#include "CGWVimmickFrame.h"
#include "Guide/CVimmickHost.h"
#include "Guide/CVimmickPageBook.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"
#include "support/FuzzGuideText.h"

namespace {

constexpr uint32_t kClickCode = 4;
constexpr uint32_t kMenuCode = 6;
constexpr uint32_t kAnswerCode = 85;

void Step(CGWVimmickFrame& frame, const std::vector<uint8_t>& m) {
  auto at = [&m](size_t i) -> uint32_t { return i < m.size() ? m[i] : 0; };
  switch (at(0)) {
    case 0:
      frame.QueueHelpRequest(at(1), 1 + int32_t(at(2) & 1), int32_t(at(3)) - 1);
      return;
    case 1:
      frame.OnCommand(kClickCode, CGWVimmickBalloonFrame::kMenuId, at(1), 0, nullptr);
      return;
    case 2:
      frame.OnCommand(kClickCode, CGWVimmickBalloonFrame::kMinimizeId + at(1) * 4 + at(2), 0, 0, nullptr);
      return;
    case 3:
      frame.OnCommand(kAnswerCode, CGWVimmickFrame::kConfirmId, at(1), 0, nullptr);
      return;
    case 4:
      frame.OnCommand(kMenuCode, 10000 + at(1) % 4, 0, 0, nullptr);
      return;
    case 5: {
      const RECT rc = frame.WindowRect();
      frame.OnButtonDown(1, 0, rc.left + int(at(1)), rc.top + int(at(2)));
      frame.OnButtonUp(1, 0, rc.left + int(at(1)), rc.top + int(at(2)));
      return;
    }
    default:
      for (uint32_t n = 0; n <= at(1) % 16; ++n) frame.OnUpdate();
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  fuzzsupport::UseGuideFiles();
  const std::vector<std::vector<uint8_t>> messages = fuzzsupport::SplitMessages(data, size);
  if (messages.size() < 2) return 0;
  for (int32_t file : {1, 2}) {
    const std::vector<uint8_t>& page = messages[size_t(file - 1)];
    fuzzsupport::WriteInputFile(CVimmickPageBook::PagePath(file), page.data(), page.size());
  }
  fuzzsupport::WriteInputFile(CVimmickPageBook::PagePath(CGWVimmickFrame::kMenuPage), messages[1].data(),
                              messages[1].size());
  CAnimCursorManager cursors;
  auto ui = std::make_unique<CGWUISystem>(800, 600);
  auto* desktop = new CGWScreen;
  desktop->InitScreenWindow(ui.get(), 0, 0, 800, 600, GWS_INPUTPASS);
  ui->Init(&cursors, desktop);
  auto* frame = new CGWVimmickFrame;
  if (frame->Create(ui.get(), u"guide", 672, 256, 112, 128, 0x2, 0, nullptr, nullptr, 29, 0, 0)) {
    for (size_t i = 2; i < messages.size(); ++i) Step(*frame, messages[i]);
    for (int n = 0; n < 8; ++n) frame->OnUpdate();
    frame->DestroyWindow();
  }
  delete frame;
  ui.reset();
  return 0;
}
