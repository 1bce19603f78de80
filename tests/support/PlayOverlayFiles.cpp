/*
 * Builds the overlays' data files in memory and writes them below a root folder through the
 * ScratchFolder. An animation cell names its picture only by index, so the order in which images
 * enter a bank has to match the indices used by the cells that go with it. For the status icons
 * both sides are derived from the icon number; for the banner the order left, middle, right stands
 * for images 0, 1 and 2. The plain colours let a test tell from the drawn pixels which image was
 * shown.
 */
#include "PlayOverlayFiles.h"

#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "PkdfWriter.h"
#include "SampleBattleScene.h"
#include "ScratchFolder.h"
#include "StatusIconTables.h"
#include "TgaWriter.h"

#include <set>

namespace zorvtest {

namespace {

// Given twice to the writer, as the animation's length and as that of its only inner entry, so
// that the one cell shows from frame 0 to the end.
constexpr int kAnimLength = 60;

// One cell showing the image's w x h corner piece with its top-left corner at (x, y).
// (Bank images are made whole textures: their sides are powers of two.)
AnmdCell CornerCell(int16_t x, int16_t y, uint16_t w, uint16_t h, uint16_t image) {
  // The part is placed by its middle, so half of each side is added to the corner: an 8 x 8 piece
  // at (0, 0) gets (4, 4), a 4 x 4 piece at (8, 0) gets (10, 2).
  return {0, 0, {AnmdImagePart(int16_t(x + w / 2), int16_t(y + h / 2), 0, 0, w, h, image)}};
}

std::string StatusAnim(int nNumber) {
  const bool overlay = nNumber == 40 || nNumber == 41, extra = nNumber == 42;
  const uint16_t side = overlay || extra ? 4 : 8;
  // The icon number is used unchanged as the image index, so the bank must hold an image at that
  // very place.
  const AnmdCell cell = CornerCell(overlay ? 8 : 0, extra ? 8 : 0, side, side, uint16_t(nNumber));
  return BuildAnmdImage({cell}, {{kAnimLength, {{kAnimLength, {{0, 0}}}}}});
}

}  // namespace

uint32_t StatusAnimColor(int nNumber) {
  // Number 40 gives 0xFFA0805F: 40 * 4 is A0 and 255 - 160 is 5F. The number must not pass 63,
  // since at 64 the last term turns negative and would overwrite the other bytes.
  return 0xFF000000u | uint32_t(nNumber * 4) << 16 | 0x8000u | uint32_t(255 - nNumber * 4);
}

void WriteStatusIconFiles(const ScratchFolder& folder, const std::string& root) {
  // A set, because a name may occur in several definitions and must give one member only; it also
  // leaves the highest number last.
  std::set<int> numbers;
  // The number is read from characters 5 and 6, so "icon_07.amd" gives 7. Null entries are
  // skipped; a name without digits there makes std::stoi throw.
  for (const t_StatusIconDef& def : GetStatusIconDefs())
    for (const char* name : def.apszAnim)
      if (name != nullptr) numbers.insert(std::stoi(std::string(name).substr(5, 2)));
  std::vector<PkdfMember> members;
  for (int n : numbers)
    members.push_back({"icon_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".amd", StatusAnim(n)});
  folder.Write(root + "/resource/buffamd.pkd", BuildPkdf(members));
  std::vector<BnkdImage> images;
  // Runs through the gaps as well: with numbers 0 and 3 the bank still gets images 0 to 3,
  // otherwise image 3 would sit at index 1. The set must not be empty, as its last element is
  // read.
  for (int n = 0; n <= *numbers.rbegin(); ++n) {
    // These sides must agree with those StatusAnim gives its cells.
    const uint16_t side = n >= 40 && n <= 42 ? 4 : 8;
    images.push_back(BnkdSolid("e" + std::to_string(n), side, side, StatusAnimColor(n)));
  }
  folder.Write(root + "/resource/battleeff.bnd", BuildBnkd(images));
}

void WriteNoticeBannerFiles(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/resource/help.bnd", BuildBnkd({BnkdSolid("left", 32, 64, kBannerLeftColor),
                                                       BnkdSolid("middle", 256, 64, kBannerMiddleColor),
                                                       BnkdSolid("right", 32, 64, kBannerRightColor)}));
  // Three cells under one animation of three frames: frame 0 shows cell 0, frame 1 cell 1, frame 2
  // cell 2, so a piece is picked by its frame.
  const std::string banner =
      BuildAnmdImage({CornerCell(0, 0, 32, 40, 0), CornerCell(0, 0, 176, 40, 1), CornerCell(0, 0, 32, 40, 2)},
                     {{3, {{3, {{0, 0}, {1, 1}, {2, 2}}}}}});
  // The package is written as a whole, so the battle font's animations go in together with the
  // banner; without them the file would hold the banner alone.
  std::vector<PkdfMember> members = BattleFontAnims();
  members.push_back({"text_01.amd", banner});
  folder.Write(root + "/resource/battlefont_amd.pkd", BuildPkdf(members));
}

void WriteScreenShotStripFiles(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/resource/ttlbe.bnd", BuildBnkd({BnkdSolid("logo", 16, 16, 0xFF000000),
                                                        BnkdSolid("copyright.tga", 1024, 64, kStripColor)}));
  // The loose file has another colour than the bank's strip, which shows a test which of the two
  // was loaded.
  TgaImage strip;
  strip.width = 1024;
  strip.height = 64;
  strip.descriptor = 0x28;  // 8 alpha bits, rows from the top
  strip.pixels.assign(size_t(1024) * 64, kFallbackStripColor);
  folder.Write(root + "/title/tex/copyright.tga", WriteTga(strip));
}

void WriteLoadingPictureFile(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/resource/nowloading.bnd",
               BuildBnkd({BnkdSolid("nowloading.tga", kLoadingWidth, kLoadingHeight, kLoadingColor)}));
}

void WriteTargetMarkerFile(const ScratchFolder& folder, const std::string& root) {
  BnkdImage image = BnkdSolid("icom", 64, 256, kMarkerImageColor);
  // Paints a 24 x 30 piece, the end values being excluded. Pixels take four bytes, lowest byte of
  // the colour first, so 0xFFF0F020 is stored as 20 F0 F0 FF; pixel (12, 112) starts at byte (112
  // * 64 + 12) * 4 = 28720.
  for (int y = 112; y < 142; ++y)
    for (int x = 12; x < 36; ++x)
      for (int b = 0; b < 4; ++b) image.pixels[size_t(y * 64 + x) * 4 + b] = char(kMarkerColor >> (8 * b));
  folder.Write(root + "/resource/icom.bnd", BuildBnkd({image}));
}

// The status icons and the loading picture are not among these and need their own calls.
void WritePlayOverlayFiles(const ScratchFolder& folder, const std::string& root) {
  WriteNoticeBannerFiles(folder, root);
  WriteScreenShotStripFiles(folder, root);
  WriteTargetMarkerFile(folder, root);
}

std::vector<Sms2Message> PlayOverlayMessages() {
  std::vector<Sms2Message> messages;
  // Effect numbers start at 1, so the first text is message 3088, and its number is appended to
  // tell the effects apart.
  for (uint32_t n = 1; n <= kStatusIdCount; ++n) {
    // Decimal digits have the same codes in UTF-16, so copying them char by char is enough.
    const std::string number = std::to_string(n);
    messages.push_back({3087 + n, u"状態" + std::u16string(number.begin(), number.end())});
  }
  const std::vector<Sms2Message> texts = {
      {6900, u"プレイ時間の制限があります（%s）。"},
      {6901, u"プレイ時間の制限が予定されています（%s）。"},
      {6902, u"利用時間の設定"},
      {6903, u"期限：%d年%d月%d日%d時%02d分。"},
      {6904, u"残り回数："},
      {6905, u"%d回／%d回。"},
      {6906, u"%d回。"},
      {6907, u"あと%d回。"},
      {6909, u"残り時間は約%d分です。"},
      {6910, u"まもなく時間です。"},
      {9600, u"%sさんから%sへの招待が届きました。参加しますか？"},
      {9601, u"バトルへの招待"},
      {9700, u"%sさんに招待（%s）を届けられませんでした。"},
      {9701, u"招待（%s）は取り消されました（%s）。"},
      {9702, u"%sさんは招待（%s）に答えませんでした。"},
      {9703, u"%sさんからの招待（%s）は時間切れになりました。"},
      {9704, u"%sさんが%sさんの招待（%s）を受けました。"},
      {9705, u"%sさんの招待（%s）を受けました。"},
      {9706, u"%sさんが%sさんの招待（%s）を断りました。"},
      {9707, u"%sさんの招待（%s）を断りました。"},
  };
  messages.insert(messages.end(), texts.begin(), texts.end());
  return messages;
}

}  // namespace zorvtest
