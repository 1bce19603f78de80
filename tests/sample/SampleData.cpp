/*
 * Builds a ready-made data folder for the client and puts it into a run folder that has none. The
 * writers fill one scratch folder under the prefix "data", most of them through the test-support
 * library and the voices through a local helper. Tones and the movie come last, because they
 * report failure and can end the run before anything reaches the target. The recursive copy at the
 * end is the step that creates the target.
 */
#include "SampleData.h"

#include "BattleActFiles.h"
#include "CharaPictureFiles.h"
#include "FacePortraitFiles.h"
#include "FieldEffectFiles.h"
#include "GameDataFiles.h"
#include "LoginDataFiles.h"
#include "MediaWriter.h"
#include "PlayOverlayFiles.h"
#include "SampleArt.h"
#include "SampleBattleMarks.h"
#include "SampleBattleScene.h"
#include "SampleEffectFiles.h"
#include "SampleEventScripts.h"
#include "SampleFaceSkin.h"
#include "SampleGrowthFiles.h"
#include "SampleGuideFiles.h"
#include "SampleFrameSkin.h"
#include "SampleItemIcons.h"
#include "SampleMessages.h"
#include "SampleServers.h"
#include "SampleBattleBarSkins.h"
#include "SampleKeypadSkin.h"
#include "SampleStatusSkins.h"
#include "SampleBattlePanelSkins.h"
#include "SampleChatSkin.h"
#include "SampleChatTexts.h"
#include "SampleControlSkins.h"
#include "SampleMiniMapSkin.h"
#include "SampleTown.h"
#include "ScratchFolder.h"
#include "Sms2Writer.h"
#include "StatusWindowTexts.h"
#include "SystemWindowTexts.h"
#include "SampleSkillTexts.h"
#include "SampleTitleAnims.h"
#include "TitleDataFiles.h"
#include "TrueTypeWriter.h"
#include "UiSkinSet.h"
#include "UiTextureSet.h"
#include "WaveWriter.h"

#include <cmath>
#include <string>

namespace fs = std::filesystem;

std::u16string SampleStatusAddress() {
  const std::string text = std::string(sample::kStatusHost) + ":" + std::to_string(sample::kStatusUdpPort) +
                           "," + std::to_string(sample::kStatusTcpPort);
  return std::u16string(text.begin(), text.end());
}

namespace {

// The sample hero's voices (body 1, first voice type): a short tone each,
// higher for a later line, so a player tells them apart: the battle-end
// lines (3010-3060, by how well the gauge was kept), then the damage
// (4010-4030), action (4040), event (4050) and attack lines (4060-4160).
void WriteHeroVoices(ScratchFolder& scratch) {
  // Two separate ranges, both ends included: 6 lines from 3010 to 3060 and 16 from 4010 to 4160,
  // so 22 files.
  std::vector<int> lines;
  for (int line = 3010; line <= 3060; line += 10) lines.push_back(line);
  for (int line = 4010; line <= 4160; line += 10) lines.push_back(line);
  for (const int line : lines) {
    // At 22050 samples a second, 11025 samples last 0.5 s for the battle-end lines and 6615 last
    // 0.3 s for the others.
    std::vector<int16_t> samples(line < 4000 ? 11025 : 6615);
    const double step = 2.0 * 3.14159265358979 * (300.0 + (line % 1000)) / 22050.0;
    // The peak of 6000 stays well inside the 16-bit range, so the cast can't overflow.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(6000.0 * std::sin(step * double(i)));
    // The rate given here must match the divisor in the step, or pitch and length both shift.
    scratch.Write("data/resource/BM001_" + std::to_string(line) + ".dat",
                  zorvtest::BuildWave({1, 22050, 16}, zorvtest::Pcm16Bytes(samples)));
  }
}

}  // namespace

bool WriteSampleData(const fs::path& runFolder, std::string& error, const std::u16string& statusAddress) {
  // Resolved before any other work, so a relative run folder refers to the directory current at
  // the call, and the target has a parent path to create.
  const fs::path target = fs::absolute(runFolder / "data");
  // Anything at that path counts, even an empty folder: the call succeeds, error stays untouched
  // and the status address given is not applied.
  if (fs::exists(target)) return true;  // a data folder of the user's own stays as it is
  // Declared outside the block because the result is read after the scratch folder's scope ends;
  // it starts out meaning success.
  std::error_code failure;
  {
    // The writers work in a scratch folder; the finished set is copied in one go.
    ScratchFolder scratch;
    const std::vector<zorvtest::Sms2Message> messages = zorvtest::SampleMessages();
    // Runs before the UI texture writer, which replaces textures of this basic set.
    zorvtest::WriteStaticDataFiles(scratch, "data", messages);
    // The UI image list's textures again, with the sample's status-bar gauges.
    zorvtest::WriteUiTextureSet(scratch, "data", zorvtest::SampleUiImageColour);
    zorvtest::WriteSampleBtlActData(scratch, "data");
    zorvtest::WriteSampleBattleScene(scratch, "data");
    zorvtest::WriteSampleBattleMarks(scratch, "data");
    zorvtest::WritePlayOverlayFiles(scratch, "data");
    zorvtest::WriteGrowthMeterImage(scratch, "data");
    zorvtest::WriteSampleTown(scratch, "data");
    zorvtest::WriteTitleFiles(scratch, "data");
    zorvtest::WriteTitleAnims(scratch, "data");
    zorvtest::WriteLoginFiles(scratch, "data");
    zorvtest::WriteTitleSkins(scratch, "data");
    zorvtest::WriteCharaPictures(scratch, "data");
    zorvtest::WriteFacePortraits(scratch, "data");
    zorvtest::WriteHelpPages(scratch, "data");
    zorvtest::WriteFootprintFiles(scratch, "data");
    zorvtest::WriteSampleEffects(scratch, "data");
    zorvtest::WriteBalloonFrameFiles(scratch, "data");
    zorvtest::WriteGuideFiles(scratch, "data");
    zorvtest::WriteFrameSkin(scratch, "data");
    zorvtest::WriteControlSkinsOfTheSample(scratch, "data");
    zorvtest::WriteShadowFiles(scratch, "data");
    zorvtest::WriteSampleFontFiles(scratch, "data");
    zorvtest::WriteSampleArt(scratch, "data");
    zorvtest::WriteSampleItemIcons(scratch, "data");
    zorvtest::WriteStatusSkins(scratch, "data");
    zorvtest::WriteFaceSkin(scratch, "data");
    zorvtest::WriteBattleBarSkins(scratch, "data");
    zorvtest::WriteBattlePanelSkins(scratch, "data");
    zorvtest::WriteChatSkin(scratch, "data");
    zorvtest::WriteMiniMapSkin(scratch, "data");
    zorvtest::WriteKeypadSkin(scratch, "data");
    zorvtest::WriteSampleEventScripts(scratch, "data");
    WriteHeroVoices(scratch);
    // The title menu's copyright line.
    scratch.Write("data/resource/zorvmsg3_jp.sms",
                  zorvtest::BuildSms2({{1000, u"見本データ ― 試験用クライアント"}}));
    // The address is stored as given, with no check of its form here.
    scratch.Write(
        "data/resource/zorvmsg2_jp.sms",
        zorvtest::BuildSms2({{1000, statusAddress.empty() ? SampleStatusAddress() : statusAddress}}));
    // The title music: a quiet tone of a few seconds.
    if (!zorvtest::WriteTone((scratch.Path() / "data/resource/MSC_MAIN_TITLE.dat").string(),
                             zorvtest::Tone{4.0, 330.0, 0.2})) {
      error = "the title music could not be written";
      return false;
    }
    // The battle music: a brighter tone.
    if (!zorvtest::WriteTone((scratch.Path() / "data/resource/MSC_ORVANDE_BATTLE.dat").string(),
                             zorvtest::Tone{4.0, 440.0, 0.2})) {
      error = "the battle music could not be written";
      return false;
    }
    if (!zorvtest::WriteClip((scratch.Path() / "data/resource/mop.dat").string(),
                             zorvtest::OpeningMovieClip())) {
      error = "resource/mop.dat: the movie could not be encoded";
      return false;
    }
    // A run folder that already exists is no error; a missing one is made with its parents.
    fs::create_directories(target.parent_path(), failure);
    if (!failure) fs::copy(scratch.Path() / "data", target, fs::copy_options::recursive, failure);
  }
  // Covers both the folder creation and the copy, so the message names the target whichever of
  // them failed.
  if (failure) error = target.string() + ": " + failure.message();
  return !failure;
}
