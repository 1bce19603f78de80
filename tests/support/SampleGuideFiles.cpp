#include "SampleGuideFiles.h"

#include "AnmdWriter.h"
#include "ArtCanvas.h"
#include "BnkdWriter.h"
#include "GuidePageWriter.h"
#include "PkdfWriter.h"

#include <cstdio>
#include <vector>

namespace zorvtest {

namespace {

constexpr int kFigureW = 80;
constexpr int kFigureH = 96;
constexpr uint32_t kFur = 0xFFF2C27A;
constexpr uint32_t kBelly = 0xFFFFF1DC;
constexpr uint32_t kInk = 0xFF3A2A1E;
constexpr uint32_t kCheek = 0xC0F08A8A;

// Pose 1 to 8: the fur's tint, eyes open (0), shut (1) or wide (2), and the mouth's width.
struct PoseLook {
  float tint;
  int eyes;
  float mouth;
};
constexpr PoseLook kPoses[8] = {{1.0f, 0, 4}, {1.05f, 0, 6}, {1.1f, 1, 8}, {1.0f, 1, 6},
                                {0.9f, 0, 3}, {1.05f, 1, 5}, {1.0f, 2, 7}, {0.85f, 1, 2}};

ArtCanvas Figure(const PoseLook& look) {
  ArtCanvas c(kFigureW, kFigureH);
  const uint32_t fur = ArtShade(kFur, look.tint);
  c.FillEllipse(40, 70, 26, 24, fur);                          // body
  c.FillEllipse(40, 74, 14, 16, kBelly);                       // belly
  c.FillPolygon({{16, 22}, {22, 2}, {34, 16}}, fur);           // ears
  c.FillPolygon({{64, 22}, {58, 2}, {46, 16}}, fur);
  c.FillEllipse(40, 30, 26, 22, fur);                          // head
  c.FillEllipse(70, 78, 6, 12, ArtShade(fur, 0.9f));           // tail
  for (float x : {30.0f, 50.0f}) {
    if (look.eyes == 1) {
      c.Line(x - 4, 28, x + 4, 28, 2, kInk);
    } else {
      c.FillEllipse(x, 28, look.eyes == 2 ? 4.5f : 3, look.eyes == 2 ? 5.5f : 4, kInk);
    }
    c.FillEllipse(x + (x < 40 ? -6 : 6), 36, 4, 2.5f, kCheek);
  }
  c.Line(40 - look.mouth / 2, 40, 40 + look.mouth / 2, 40, 1.5f, kInk);
  c.Outline(kInk);
  return c;
}

// Two cells of the pose's image, the figure's feet on the anchor, one a
// little higher: a slow bob.
std::string PoseAnim(uint16_t image, bool once) {
  const int16_t x = 0, y = -kFigureH / 2;  // a part is placed by its centre
  std::vector<AnmdCell> cells{{0, 0, {AnmdImagePart(x, y, 0, 0, kFigureW, kFigureH, image)}},
                              {0, 0, {AnmdImagePart(x, int16_t(y - 2), 0, 0, kFigureW, kFigureH, image)}}};
  AnmdTrack track{60, {{0, 0}, {30, 1}}};
  track.loops = !once;
  return BuildAnmdImage(cells, {{60, {track}}});
}

// The minimise button's two parts in the UI image: a bar on a light square, pressed darker.
std::string ButtonImage() {
  ArtCanvas c(160, 320);
  for (int n = 0; n < 2; ++n) {
    const int top = 272 + 16 * n;
    c.FillRect(128, top, 144, top + 16, n == 0 ? 0xFFF4EAD2 : 0xFFD8C8A8);
    c.Bevel(128, top, 144, top + 16, 1, n == 0 ? 0xFFFFFFFF : 0xFF8A7050, n == 0 ? 0xFF8A7050 : 0xFFFFFFFF);
    c.FillRect(132, top + 10, 140, top + 12, kInk);
  }
  return c.Tga();
}

GuideRows GreetingBook() {
  return {
      {u"VERSION", u"1"},
      {u"PAGENUM", u"2"},
      {u"PAGE", u"", u"1", u"2"},
      {u"LAYOUT", u"FREE", u"PAGE", u"MINIMIZE", u"TEXT", u"BLANK8", u"MENU"},
      {u"VIMMICKTYPE", u"VIMMICK_TYPE_NIKO"},
      {u"WINDOW_W", u"200"},
      {u"TEXT", u"0", u"ようこそ！<BR>ぼくは<COLOR=FFC04000>ゔぃみっく<COLOR=FF000000>だにゃ。\n何を知りたい？"},
      {u"SELECT", u"歩き方"},
      {u"SELECT", u"ほかのこと"},
      {u"SELECT", u"またあとで"},
      {u"COMMAND", u"CMD_SELECT_1", u"EXEC_PAGECHANGE", u"1", u"1"},
      {u"COMMAND", u"CMD_SELECT_2", u"EXEC_PAGECHANGE", u"1000", u"0"},
      {u"COMMAND", u"CMD_SELECT_3", u"EXEC_EXIT"},
      {u"PAGE", u"", u"2", u"2"},
      {u"LAYOUT", u"FREE", u"PAGE", u"MINIMIZE", u"TEXT", u"BLANK8", u"BTN_BACKNEXT"},
      {u"VIMMICKTYPE", u"VIMMICK_TYPE_WAI"},
      {u"WINDOW_W", u"200"},
      {u"TEXT", u"0", u"地面を<UNDERLINE=ON>クリック<UNDERLINE=OFF>すると、そこまで歩くにゃ。\n人を右クリックすると、できることが出るにゃ。"},
      {u"COMMAND", u"CMD_BUTTON_1", u"EXEC_PAGECHANGE", u"1", u"0"},
      {u"COMMAND", u"CMD_BUTTON_2", u"EXEC_EXIT"},
      {u"TIMEREVENT", u"TIMERID_VIMMICK_ANIME1", u"240", u"0", u"1", u"EXEC_VIMMICKTYPE", u"VIMMICK_TYPE_NIKO"},
  };
}

GuideRows SupportBook() {
  return {
      {u"PAGE", u"", u"1", u"1"},
      {u"LAYOUT", u"LAYOUT_3"},
      {u"VIMMICKTYPE", u"VIMMICK_TYPE_TEHE"},
      {u"TEXT", u"0", u"困ったときは、メニューの「GMコール」から<BR>呼んでほしいにゃ。"},
      {u"COMMAND", u"CMD_BUTTON_1", u"EXEC_EXIT"},
  };
}

GuideRows SorryBook() {
  return {
      {u"PAGE", u"", u"1", u"1"},
      {u"LAYOUT", u"LAYOUT_3"},
      {u"VIMMICKTYPE", u"VIMMICK_TYPE_PUN"},
      {u"TEXT", u"0", u"そのページはまだないにゃ…"},
      {u"COMMAND", u"CMD_BUTTON_1", u"EXEC_EXIT"},
  };
}

}  // namespace

void WriteGuideFiles(const ScratchFolder& folder, const std::string& root) {
  std::vector<BnkdImage> poses;
  std::vector<PkdfMember> anims;
  for (uint16_t n = 0; n < 8; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "vimmick_%02u", unsigned(n));
    poses.push_back(Figure(kPoses[n]).Bank(std::string(name) + ".tga"));
    anims.push_back({std::string(name) + ".amd", PoseAnim(n, n == 6)});
  }
  folder.Write(root + "/resource/vimmick.bnd", BuildBnkd(poses));
  folder.Write(root + "/resource/vimmick_amd.pkd", BuildPkdf(anims));
  // In the one folder "UI" (the balloon's frame is there), the pages in "help" beside the help pages.
  // The balloons are 200 wide: at the frame's left they end right of the field's middle.
  folder.Write(root + "/UI/image/ui_003.tga", ButtonImage());
  folder.Write(root + "/help/" + GuidePageName(1).substr(5), BuildGuidePage(GreetingBook()));
  folder.Write(root + "/help/" + GuidePageName(1001).substr(5), BuildGuidePage(SupportBook()));
  folder.Write(root + "/help/" + GuidePageName(1004).substr(5), BuildGuidePage(SorryBook()));
  folder.Write(root + "/help/CSV/vpd0001.csv", "PAGE,,1,2\n");
}

}  // namespace zorvtest
