#include "SampleChatSkin.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <cstdint>
#include <vector>

namespace zorvtest {

namespace {

constexpr char kAtlas[] = "UI\\image\\sample_chat.tga";
constexpr int kIcon = 24, kButton = 16, kBarH = 24;
constexpr int kE = kChatFrameEdge;
constexpr uint32_t kBarTop = 0xFFE8DCC0, kBar = 0xFFD0C0A0, kField = 0xFFFBF6EA, kNameField = 0xFFE8EEF8;

SkinPartRow Row(const char* name, int x, int y, int w, int h) {
  return SkinPartRow{name, kAtlas, {x, y, w, h}};
}

// A round mode icon in its colour with a letter, in row 0.
void ModeIcons(ArtCanvas& atlas, std::vector<SkinPartRow>& rows) {
  struct Mode {
    const char* name;
    uint32_t colour;
    char letter;
  };
  const Mode modes[] = {{"GW_IMG_CHAT_MODE_SAY", 0xFFE8E0D0, 'S'},     {"GW_IMG_CHAT_MODE_PARTY", 0xFF60B0F0, 'P'},
                        {"GW_IMG_CHAT_MODE_WHISPER", 0xFFF080C0, 'W'}, {"GW_IMG_CHAT_MODE_SHOUT", 0xFFF0A040, 'H'},
                        {"GW_IMG_CHAT_MODE_CIRCLE", 0xFF70D070, 'C'},  {"GW_IMG_CHAT_MODE_PUSH", 0xFF908878, ' '}};
  int x = 0;
  for (const Mode& mode : modes) {
    atlas.FillEllipse(x + 12.0f, 12.0f, 10.5f, 10.5f, 0xFF302820);
    atlas.FillEllipse(x + 12.0f, 12.0f, 9.0f, 9.0f, mode.colour);
    if (mode.letter != ' ') atlas.LetterInBox(mode.letter, x + 4, 4, x + 20, 20, 0xFF302820, 0x00000000);
    rows.push_back(Row(mode.name, x, 0, kIcon, kIcon));
    x += kIcon;
  }
}

// The input bar's caps, middle and fields, in row 24.
void InputBar(ArtCanvas& atlas, std::vector<SkinPartRow>& rows) {
  const int y = kIcon;
  atlas.VerticalGradient(0, y, 40, y + kBarH, kBarTop, kBar);
  atlas.VerticalGradient(40, y, 56, y + kBarH, kBarTop, kBar);
  atlas.VerticalGradient(56, y, 84, y + kBarH, kBarTop, kBar);
  atlas.FillRect(84, y, 100, y + 18, kField);
  atlas.Bevel(84, y, 100, y + 18, 1, 0xFF8C8070, 0xFFFFFFFF);
  atlas.FillRect(100, y, 116, y + 18, kNameField);
  atlas.Bevel(100, y, 116, y + 18, 1, 0xFF8C8070, 0xFFFFFFFF);
  rows.push_back(Row("GW_IMG_CHAT_BAR_L", 0, y, 40, kBarH));
  rows.push_back(Row("GW_IMG_CHAT_BAR_C", 40, y, 16, kBarH));
  rows.push_back(Row("GW_IMG_CHAT_BAR_R", 56, y, 28, kBarH));
  rows.push_back(Row("GW_IMG_CHAT_BAR_FIELD", 84, y, 16, 18));
  rows.push_back(Row("GW_IMG_CHAT_BAR_NAME", 100, y, 16, 18));
}

// The close, name-menu and filter buttons, in row 48.
void Buttons(ArtCanvas& atlas, std::vector<SkinPartRow>& rows) {
  const int y = kIcon + kBarH;
  const char* names[] = {"GW_IMG_CHAT_BTN_CLOSE", "GW_IMG_CHAT_BTN_NAMEMENU", "GW_IMG_CHAT_BTN_FILTER"};
  for (int i = 0; i < 3; ++i) {
    const int x = i * kButton;
    atlas.FillRect(x, y, x + kButton, y + kButton, 0xFF7A6E60);
    atlas.Bevel(x, y, x + kButton, y + kButton, 1, 0xFFC8B8A0, 0xFF3C342C);
    rows.push_back(Row(names[i], x, y, kButton, kButton));
  }
  atlas.Line(4.5f, y + 4.5f, 11.5f, y + 11.5f, 2.0f, 0xFFF8F0E0);  // a cross
  atlas.Line(11.5f, y + 4.5f, 4.5f, y + 11.5f, 2.0f, 0xFFF8F0E0);
  atlas.FillPolygon({{kButton + 4.0f, y + 6.0f}, {kButton + 12.0f, y + 6.0f}, {kButton + 8.0f, y + 11.0f}},
                    0xFFF8F0E0);  // a down arrow
  for (int line = 0; line < 3; ++line)
    atlas.FillRect(2 * kButton + 4, y + 4 + 3 * line, 2 * kButton + 12, y + 5 + 3 * line, 0xFFF8F0E0);
}

// The frame's nine pieces (and the corner with the grip), in row 64: a rim
// one pixel wide along the outside of the corners and edges, the head band
// in the top pieces, the ground everywhere else.
void Frame(ArtCanvas& atlas, std::vector<SkinPartRow>& rows) {
  const int y = kIcon + kBarH + kButton;
  constexpr int kH = kChatFrameHead;
  struct Piece {
    const char* name;
    int w, h;
    bool rimLeft, rimTop, rimRight, rimBottom;
  };
  const Piece pieces[] = {
      {"GW_IMG_CHAT_FRAME_LU", kE, kH, true, true, false, false},
      {"GW_IMG_CHAT_FRAME_U", kE, kH, false, true, false, false},
      {"GW_IMG_CHAT_FRAME_RU", kE, kH, false, true, true, false},
      {"GW_IMG_CHAT_FRAME_L", kE, kE, true, false, false, false},
      {"GW_IMG_CHAT_FRAME_R", kE, kE, false, false, true, false},
      {"GW_IMG_CHAT_FRAME_LD", kE, kE, true, false, false, true},
      {"GW_IMG_CHAT_FRAME_D", kE, kE, false, false, false, true},
      {"GW_IMG_CHAT_FRAME_RD", kE, kE, false, false, true, true},
      {"GW_IMG_CHAT_FRAME_RD_NOGRIP", kE, kE, false, false, true, true},
      {"GW_IMG_CHAT_FRAME_C", kE, kE, false, false, false, false},
  };
  int x = 0;
  for (const Piece& p : pieces) {
    atlas.FillRect(x, y, x + p.w, y + p.h, p.h == kH ? kChatFrameHeadBand : kChatFrameGround);
    if (p.rimLeft) atlas.FillRect(x, y, x + 1, y + p.h, kChatFrameRim);
    if (p.rimTop) atlas.FillRect(x, y, x + p.w, y + 1, kChatFrameRim);
    if (p.rimRight) atlas.FillRect(x + p.w - 1, y, x + p.w, y + p.h, kChatFrameRim);
    if (p.rimBottom) atlas.FillRect(x, y + p.h - 1, x + p.w, y + p.h, kChatFrameRim);
    rows.push_back(Row(p.name, x, y, p.w, p.h));
    x += p.w + 2;  // apart, so that no piece samples its neighbour
  }
  // The grip: three short diagonal strokes in the bottom-right corner.
  const int gx = 7 * (kE + 2);
  for (int i = 1; i <= 3; ++i) atlas.Line(gx + kE - 1.0f - i * 1.5f, y + kE - 1.0f, gx + kE - 1.0f, y + kE - 1.0f - i * 1.5f, 0.8f, kChatFrameRim);
}

}  // namespace

void WriteChatSkin(const ScratchFolder& folder, const std::string& relative) {
  ArtCanvas atlas(256, 128);
  std::vector<SkinPartRow> rows;
  ModeIcons(atlas, rows);
  InputBar(atlas, rows);
  Buttons(atlas, rows);
  Frame(atlas, rows);
  folder.Write(relative + "/UI/chat.bcv", BuildSkinFile(rows));
  folder.Write(relative + "/UI/image/sample_chat.tga", atlas.Tga());
}

}  // namespace zorvtest
