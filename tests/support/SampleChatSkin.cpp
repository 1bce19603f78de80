#include "SampleChatSkin.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <algorithm>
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

// Places a piece at (x, y) with a one-pixel border of its own edge colours
// around it, so that a stretched piece never blends in its neighbours.
void Place(ArtCanvas& atlas, const ArtCanvas& piece, int x, int y) {
  for (int py = -1; py <= piece.Height(); ++py)
    for (int px = -1; px <= piece.Width(); ++px)
      atlas.Set(x + px, y + py,
                piece.At(std::clamp(px, 0, piece.Width() - 1), std::clamp(py, 0, piece.Height() - 1)));
}

// Pieces stand in rows, two pixels apart for their borders.
struct Shelf {
  ArtCanvas& atlas;
  std::vector<SkinPartRow>& rows;
  int x = 1, y = 1, tallest = 0;

  void Put(const char* name, const ArtCanvas& piece) {
    Place(atlas, piece, x, y);
    rows.push_back(Row(name, x, y, piece.Width(), piece.Height()));
    x += piece.Width() + 2;
    tallest = std::max(tallest, piece.Height());
  }
  void NextRow() {
    x = 1;
    y += tallest + 2;
    tallest = 0;
  }
};

// A round mode icon in its colour with a letter.
ArtCanvas ModeIcon(uint32_t colour, char letter) {
  ArtCanvas icon(kIcon, kIcon);
  icon.FillEllipse(12.0f, 12.0f, 10.5f, 10.5f, 0xFF302820);
  icon.FillEllipse(12.0f, 12.0f, 9.0f, 9.0f, colour);
  if (letter != ' ') icon.LetterInBox(letter, 4, 4, 20, 20, 0xFF302820, 0x00000000);
  return icon;
}

void ModeIcons(Shelf& shelf) {
  struct Mode {
    const char* name;
    uint32_t colour;
    char letter;
  };
  const Mode modes[] = {{"GW_IMG_CHAT_MODE_SAY", 0xFFE8E0D0, 'S'},     {"GW_IMG_CHAT_MODE_PARTY", 0xFF60B0F0, 'P'},
                        {"GW_IMG_CHAT_MODE_WHISPER", 0xFFF080C0, 'W'}, {"GW_IMG_CHAT_MODE_SHOUT", 0xFFF0A040, 'H'},
                        {"GW_IMG_CHAT_MODE_CIRCLE", 0xFF70D070, 'C'},  {"GW_IMG_CHAT_MODE_PUSH", 0xFF908878, ' '}};
  for (const Mode& mode : modes) shelf.Put(mode.name, ModeIcon(mode.colour, mode.letter));
  shelf.NextRow();
}

// The input bar's caps and middle, light so that the window's dark input
// text and mode letter read on them, and its two fields.
void InputBar(Shelf& shelf) {
  const auto bar = [](int w) {
    ArtCanvas piece(w, kBarH);
    piece.VerticalGradient(0, 0, w, kBarH, kBarTop, kBar);
    return piece;
  };
  // Flat: the fields are stretched along the bar.
  const auto field = [](uint32_t colour) { return ArtCanvas(16, 18, colour); };
  shelf.Put("GW_IMG_CHAT_BAR_L", bar(40));
  shelf.Put("GW_IMG_CHAT_BAR_C", bar(16));
  shelf.Put("GW_IMG_CHAT_BAR_R", bar(28));
  shelf.Put("GW_IMG_CHAT_BAR_FIELD", field(kField));
  shelf.Put("GW_IMG_CHAT_BAR_NAME", field(kNameField));
  shelf.NextRow();
}

// The close, name-menu and filter buttons.
void Buttons(Shelf& shelf) {
  const char* names[] = {"GW_IMG_CHAT_BTN_CLOSE", "GW_IMG_CHAT_BTN_NAMEMENU", "GW_IMG_CHAT_BTN_FILTER"};
  for (int i = 0; i < 3; ++i) {
    ArtCanvas button(kButton, kButton);
    button.FillRect(0, 0, kButton, kButton, 0xFF7A6E60);
    button.Bevel(0, 0, kButton, kButton, 1, 0xFFC8B8A0, 0xFF3C342C);
    if (i == 0) {  // a cross
      button.Line(4.5f, 4.5f, 11.5f, 11.5f, 2.0f, 0xFFF8F0E0);
      button.Line(11.5f, 4.5f, 4.5f, 11.5f, 2.0f, 0xFFF8F0E0);
    } else if (i == 1) {  // a down arrow
      button.FillPolygon({{4.0f, 6.0f}, {12.0f, 6.0f}, {8.0f, 11.0f}}, 0xFFF8F0E0);
    } else {  // three lines
      for (int line = 0; line < 3; ++line) button.FillRect(4, 4 + 3 * line, 12, 5 + 3 * line, 0xFFF8F0E0);
    }
    shelf.Put(names[i], button);
  }
  shelf.NextRow();
}

// The frame's nine pieces (and the corner with the grip): a rim one pixel
// wide along the outside of the corners and edges, the head band in the top
// pieces, the ground everywhere else.
void Frame(Shelf& shelf) {
  constexpr int kH = kChatFrameHead;
  struct Piece {
    const char* name;
    int h;
    bool rimLeft, rimTop, rimRight, rimBottom, grip;
  };
  const Piece pieces[] = {
      {"GW_IMG_CHAT_FRAME_LU", kH, true, true, false, false, false},
      {"GW_IMG_CHAT_FRAME_U", kH, false, true, false, false, false},
      {"GW_IMG_CHAT_FRAME_RU", kH, false, true, true, false, false},
      {"GW_IMG_CHAT_FRAME_L", kE, true, false, false, false, false},
      {"GW_IMG_CHAT_FRAME_R", kE, false, false, true, false, false},
      {"GW_IMG_CHAT_FRAME_LD", kE, true, false, false, true, false},
      {"GW_IMG_CHAT_FRAME_D", kE, false, false, false, true, false},
      {"GW_IMG_CHAT_FRAME_RD", kE, false, false, true, true, true},
      {"GW_IMG_CHAT_FRAME_RD_NOGRIP", kE, false, false, true, true, false},
      {"GW_IMG_CHAT_FRAME_C", kE, false, false, false, false, false},
  };
  for (const Piece& p : pieces) {
    ArtCanvas piece(kE, p.h, p.h == kH ? kChatFrameHeadBand : kChatFrameGround);
    if (p.rimLeft) piece.FillRect(0, 0, 1, p.h, kChatFrameRim);
    if (p.rimTop) piece.FillRect(0, 0, kE, 1, kChatFrameRim);
    if (p.rimRight) piece.FillRect(kE - 1, 0, kE, p.h, kChatFrameRim);
    if (p.rimBottom) piece.FillRect(0, p.h - 1, kE, p.h, kChatFrameRim);
    // The grip: three short diagonal strokes in the corner.
    for (int i = 1; p.grip && i <= 3; ++i)
      piece.Line(kE - 1.0f - i * 1.5f, kE - 1.0f, kE - 1.0f, kE - 1.0f - i * 1.5f, 0.8f, kChatFrameRim);
    shelf.Put(p.name, piece);
  }
}

}  // namespace

void WriteChatSkin(const ScratchFolder& folder, const std::string& relative) {
  ArtCanvas atlas(256, 128);
  std::vector<SkinPartRow> rows;
  Shelf shelf{atlas, rows};
  ModeIcons(shelf);
  InputBar(shelf);
  Buttons(shelf);
  Frame(shelf);
  folder.Write(relative + "/UI/chat.bcv", BuildSkinFile(rows));
  folder.Write(relative + "/UI/image/sample_chat.tga", atlas.Tga());
}

}  // namespace zorvtest
