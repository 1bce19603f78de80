#include "SampleGuideFiles.h"

#include "AnmdWriter.h"
#include "ArtCanvas.h"
#include "BnkdWriter.h"
#include "GuidePageWriter.h"
#include "PkdfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace zorvtest {

namespace {

// Textures are made in powers of two: the figure lies in the lower middle of its 128 x 128 picture.
constexpr int kFigureW = 128;
constexpr int kFigureH = 128;
constexpr float kX = 24;
constexpr float kY = 32;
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
  c.FillEllipse(kX + 40, kY + 70, 26, 24, fur);                               // body
  c.FillEllipse(kX + 40, kY + 74, 14, 16, kBelly);                            // belly
  c.FillPolygon({{kX + 16, kY + 22}, {kX + 22, kY + 2}, {kX + 34, kY + 16}}, fur);  // ears
  c.FillPolygon({{kX + 64, kY + 22}, {kX + 58, kY + 2}, {kX + 46, kY + 16}}, fur);
  c.FillEllipse(kX + 40, kY + 30, 26, 22, fur);                               // head
  c.FillEllipse(kX + 70, kY + 78, 6, 12, ArtShade(fur, 0.9f));                // tail
  for (float x : {kX + 30, kX + 50}) {
    if (look.eyes == 1) {
      c.Line(x - 4, kY + 28, x + 4, kY + 28, 2, kInk);
    } else {
      c.FillEllipse(x, kY + 28, look.eyes == 2 ? 4.5f : 3, look.eyes == 2 ? 5.5f : 4, kInk);
    }
    c.FillEllipse(x + (x < kX + 40 ? -6 : 6), kY + 36, 4, 2.5f, kCheek);
  }
  c.Line(kX + 40 - look.mouth / 2, kY + 40, kX + 40 + look.mouth / 2, kY + 40, 1.5f, kInk);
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

}  // namespace

void PaintGuideButtons(ArtCanvas& c) {
  for (int n = 0; n < 2; ++n) {
    const int top = 272 + 16 * n;
    c.FillRect(128, top, 144, top + 16, n == 0 ? 0xFFF4EAD2 : 0xFFD8C8A8);
    c.Bevel(128, top, 144, top + 16, 1, n == 0 ? 0xFFFFFFFF : 0xFF8A7050, n == 0 ? 0xFF8A7050 : 0xFFFFFFFF);
    c.FillRect(132, top + 10, 140, top + 12, kInk);
  }
}

namespace {

// The speech bubble's nine parts (16 x 16 at their places in the frame image)
// and its tail: parchment with a brown rim, rounded corners.
std::string BubbleImage() {
  constexpr uint32_t kPaper = 0xFFFFF8E6;
  constexpr uint32_t kRim = 0xFF7A5A36;
  ArtCanvas c(136, 104);
  // Each part from the distance to the bubble's edge: {left, top} of the part and which sides are edges.
  struct Part {
    int x, y;
    bool left, top, right, bottom;
  } parts[] = {{8, 8, true, true, false, false},    {8, 40, true, false, false, false},
               {8, 72, true, false, false, true},   {40, 8, false, true, false, false},
               {120, 8, false, true, true, false},  {40, 40, false, false, false, false},
               {120, 40, false, false, true, false}, {40, 72, false, false, false, true},
               {120, 72, false, false, true, true}};
  for (const Part& p : parts)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Distances from the part's outer sides, rounded at a corner.
        const float dx = p.left ? float(x) : p.right ? float(15 - x) : 99.0f;
        const float dy = p.top ? float(y) : p.bottom ? float(15 - y) : 99.0f;
        float d = std::min(dx, dy);
        if (dx < 12 && dy < 12) d = 12.0f - std::hypot(12.0f - dx, 12.0f - dy);
        if (d < 0) continue;
        c.Set(p.x + x, p.y + y, d < 2.0f ? kRim : kPaper);
      }
  // The tail pointing down from the bottom edge: paper over the edge, a rimmed point below it.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float half = y < 16 ? 16.0f : 16.0f * float(32 - y) / 16.0f;
      const float from = std::fabs(float(x) - 15.5f);
      if (from > half) continue;
      c.Set(72 + x, 72 + y, y >= 14 && half - from < 2.0f ? kRim : kPaper);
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

void WriteGuideFigure(const ScratchFolder& folder, const std::string& root) {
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
}

void WriteGuideFiles(const ScratchFolder& folder, const std::string& root) {
  // In the one folder "UI" (the balloon's frame is there; its buttons are in the frame skin, WriteFrameSkin),
  // the pages in "help" beside the help pages.
  // The balloons are 200 wide: at the frame's left they end right of the field's middle.
  folder.Write(root + "/UI/image/hukidashi.tga", BubbleImage());
  folder.Write(root + "/help/" + GuidePageName(1).substr(5), BuildGuidePage(GreetingBook()));
  folder.Write(root + "/help/" + GuidePageName(1001).substr(5), BuildGuidePage(SupportBook()));
  folder.Write(root + "/help/" + GuidePageName(1004).substr(5), BuildGuidePage(SorryBook()));
  folder.Write(root + "/help/CSV/vpd0001.csv", "PAGE,,1,2\n");
}

}  // namespace zorvtest
