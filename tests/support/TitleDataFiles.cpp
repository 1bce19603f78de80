/*
 * Makes the title screens' sample files: image banks, animations, scene tables, texts and help
 * pages. Tile names drive much of it: TileNames lists them, TitleImageColour reads layer, row and
 * column back out of a name, and WriteTitleFiles does the same to place the tiles. Banks and loose
 * files take their colours from that one function, so an image looks the same from either source.
 * The Build functions only return bytes; the two Write functions put files in the scratch folder.
 */
#include "TitleDataFiles.h"

#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "PkdfWriter.h"
#include "TgaWriter.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace zorvtest {

namespace {

std::string Lower(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The tiles of the built-in scene: "bg_<layer>_<row>_<column>.tga".
std::vector<std::string> TileNames() {
  // Gives 30 names: 12 in layer 1 (four columns of three rows), then 2 for the top row of layer 2
  // and 16 for its lower rows. Each number must stay a single digit, because the readers of these
  // names look at fixed positions.
  std::vector<std::string> names;
  for (int column : {0, 1, 6, 7})
    for (int row = 0; row < 3; ++row) names.push_back("bg_1_" + std::to_string(row) + "_" + std::to_string(column) + ".tga");
  names.push_back("bg_2_0_6.tga");
  names.push_back("bg_2_0_7.tga");
  for (int column = 0; column < 8; ++column)
    for (int row = 1; row < 3; ++row) names.push_back("bg_2_" + std::to_string(row) + "_" + std::to_string(column) + ".tga");
  return names;
}

// A 16 x 16 TGA file of one colour.
std::string SolidTga(uint32_t argb) {
  TgaImage image;
  image.width = image.height = 16;
  // TgaImage defaults to an uncompressed 32-bit image, so each ARGB value is written whole, and
  // with one colour the row order makes no difference.
  image.pixels.assign(16 * 16, argb);
  return WriteTga(image);
}

// One cell showing a 16 x 16 image of "taki.bnd" for a second.
std::string TitleAnim(uint16_t image) {
  return BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 0, 0, 16, 16, image)}}}, {{60, {{60, {{0, 0}}}}}});
}

}  // namespace

std::vector<std::string> SceneCsvHeader() {
  return {"$export",   "$objtype",   "$name",      "$ofsX",      "$ofsY",      "$amdpkdfile",
          "$amdfile",  "$bndfile",   "$imagefile", "$imageSrcX", "$imageSrcY", "$imageSrcW",
          "$imageSrcH", "$d3dformat", "$scrollspeedscaleY", "$comment"};
}

// Each cell is found through its column's name, so a test can reorder, drop or add columns by
// passing another header. Cells are joined as they are, without quoting: a comma or line break
// inside a value would split it.
std::string BuildSceneCsv(const std::vector<TtlCsvRow>& rows, const std::vector<std::string>& header) {
  auto cellOf = [](const TtlCsvRow& row, const std::string& column) -> std::string {
    // Keys are lower case to match the lowered column name. The values are member pointers, so one
    // static map serves every row.
    static const std::map<std::string, std::string TtlCsvRow::*> kFields = {
        {"$export", &TtlCsvRow::exportMark}, {"$objtype", &TtlCsvRow::objType},
        {"$name", &TtlCsvRow::name},         {"$ofsx", &TtlCsvRow::ofsX},
        {"$ofsy", &TtlCsvRow::ofsY},         {"$amdpkdfile", &TtlCsvRow::amdPkd},
        {"$amdfile", &TtlCsvRow::amd},       {"$bndfile", &TtlCsvRow::bnd},
        {"$imagefile", &TtlCsvRow::image},   {"$imagesrcx", &TtlCsvRow::srcX},
        {"$imagesrcy", &TtlCsvRow::srcY},    {"$imagesrcw", &TtlCsvRow::srcW},
        {"$imagesrch", &TtlCsvRow::srcH},    {"$d3dformat", &TtlCsvRow::format},
        {"$scrollspeedscaley", &TtlCsvRow::scaleY}, {"$comment", &TtlCsvRow::comment}};
    const auto found = kFields.find(Lower(column));
    // A column with no matching field still gets an empty cell, which keeps the later cells under
    // their own headings.
    return found != kFields.end() ? row.*(found->second) : std::string();
  };
  std::string text;
  auto line = [&](const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + cells[i];
    text += "\r\n";
  };
  line(header);
  // As many remark cells as the header has, so this line is as wide as the others.
  line(std::vector<std::string>(header.size(), "remark"));
  for (const TtlCsvRow& row : rows) {
    std::vector<std::string> cells;
    for (const std::string& column : header) cells.push_back(cellOf(row, column));
    line(cells);
  }
  return text;
}

uint32_t TitleImageColour(const std::string& name) {
  // The logo halves are tested first, since their names are long enough to pass the length check
  // below and would be read as tiles.
  if (name == "title0.tga") return 0xFFF0E040;
  if (name == "title1.tga") return 0xFFE0A020;
  // "bg_<layer>_<row>_<column>.tga": sky blues for the far layer, greens for
  // the near one; each row and column a clearly different shade, so that the
  // camera's walk shows and a tile is told from its neighbours after the
  // texture's 16-bit formats.
  if (name.size() < 9) return 0xFF000000;
  const uint32_t layer = name[3] - '0', row = name[5] - '0', column = name[7] - '0';
  // For "bg_1_2_7.tga" red is 0x10 + 7 * 0x1E = 0xE2 and green 0x30 + 2 * 0x28 = 0x80, giving
  // 0xFFE280E0. Columns up to 7 and rows up to 2 keep both within a byte; larger ones could spill
  // into the next channel.
  const uint32_t red = 0x10 + column * 0x1E, green = (layer == 1 ? 0x30 : 0x90) + row * 0x28;
  return 0xFF000000 | red << 16 | green << 8 | (layer == 1 ? 0xE0 : 0x30);
}

std::vector<std::string> TitleBankImageNames() {
  std::vector<std::string> names = TileNames();
  names.push_back("title0.tga");
  names.push_back("title1.tga");
  return names;
}

std::string BuildTitleBgBank() {
  std::vector<BnkdImage> images;
  // The bank keeps the order of the names, so an image's index is its place in
  // TitleBankImageNames, with the logo halves last.
  for (const std::string& name : TitleBankImageNames()) images.push_back(BnkdSolid(name, 16, 16, TitleImageColour(name)));
  return BuildBnkd(images);
}

std::string BuildTitleLogoBank() {
  return BuildBnkd({BnkdSolid("cl_m1.tga", 16, 16, kTitleLogo1Colour), BnkdSolid("cl_m2.tga", 16, 16, kTitleLogo2Colour)});
}

std::string BuildTitleAnimPackage() {
  std::vector<PkdfMember> members;
  // The loop index becomes the image number in the animation, so BuildTitleAnimBank must add its
  // images in the same order. A new name also needs a colour in kTitleAnimColours.
  for (size_t i = 0; i < std::size(kTitleAnimNames); ++i)
    members.push_back({kTitleAnimNames[i], TitleAnim(static_cast<uint16_t>(i))});
  return BuildPkdf(members);
}

std::string BuildTitleAnimBank() {
  std::vector<BnkdImage> images;
  for (size_t i = 0; i < std::size(kTitleAnimNames); ++i)
    images.push_back(BnkdSolid("a" + std::to_string(i), 16, 16, kTitleAnimColours[i]));
  return BuildBnkd(images);
}

std::string BuildLicenceText(const std::vector<std::u16string>& lines) {
  // These two bytes are U+FEFF in little-endian order, the same order in which put writes each
  // unit.
  std::string bytes = "\xFF\xFE";
  auto put = [&bytes](char16_t unit) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  };
  // The last line gets its CR LF too, an empty line is just CR LF, and no lines at all leave only
  // the byte-order mark.
  for (const std::u16string& line : lines) {
    for (char16_t unit : line) put(unit);
    put(u'\r');
    put(u'\n');
  }
  return bytes;
}

std::vector<std::u16string> SampleLicenceLines() {
  return {u"利用規約（見本）", u"", u"この文書は見本のデータです。",
          u"第1条 このクライアントは試験のためのものです。",
          u"第2条 同意すると次の画面へ進みます。同意しない場合はタイトルへ戻ります。"};
}

std::vector<Sms2Message> TitleMessages() {
  return {{1900, u"ウェブページ"}, {1901, u"スタート"},  {1902, u"終了"},
          {1903, u"利用規約"},     {1904, u"同意する"},  {1905, u"同意しない"},
          {1921, u"利用規約を読み込めませんでした。"}};
}

void WriteHelpPages(const ScratchFolder& folder, const std::string& root) {
  // Both pages share this opening. Their text is plain ASCII, which has the same bytes in the
  // declared charset. The "$[...]" marks go into the files as they stand.
  const std::string head = "<html><head><meta charset=\"shift_jis\"></head><body style=\"background:#F0F0E0\">";
  folder.Write(root + "/help/douisyo_frame.htm",
               head + "<h3>Support call</h3><p>Calls waiting: $[wait_count]</p>"
                      "<p>A game master answers calls in the order they came.</p>"
                      "<p><a href=\"cmd:[next]\">Agree</a> <a href=\"cmd:[return]\">Close</a></p></body></html>");
  folder.Write(root + "/help/sousin.htm",
               head + "<h3>Request</h3><form><select name=\"mode\"><option value=\"bug\">Bug</option>"
                      "<option value=\"player\">Player</option></select><br>"
                      "<textarea name=\"contents\" rows=\"6\" cols=\"40\">$[contents]</textarea></form>"
                      "<p><a href=\"cmd:[next]\">Next</a> <a href=\"cmd:[return]\">Close</a></p></body></html>");
}

void WriteTitleFiles(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/resource/ttlbg.bnd", BuildTitleBgBank());
  folder.Write(root + "/resource/ttlbl.bnd", BuildTitleLogoBank());
  folder.Write(root + "/resource/ttlamd.pkd", BuildTitleAnimPackage());
  folder.Write(root + "/resource/taki.bnd", BuildTitleAnimBank());
  folder.Write(root + "/resource/licence.uni", BuildLicenceText(SampleLicenceLines()));
  // The layer's row leads and its sprites follow. Fields not named here keep the defaults of
  // TtlCsvRow, such as "*" for the export mark and "UNKNOWN" for the format.
  std::vector<TtlCsvRow> background{{.objType = "LAYER", .name = "LAYER0", .scaleY = "0.9"}};
  for (const std::string& name : TileNames()) {
    // Only the 12 tiles of layer 1 become loose files and table rows; the layer 2 tiles are found
    // in the bank alone.
    if (name.rfind("bg_1_", 0) != 0) continue;
    const int row = name[5] - '0', column = name[7] - '0';
    folder.Write(root + "/resource/tex/" + name, SolidTga(TitleImageColour(name)));
    // Tiles lie on a 512 grid: row 2, column 6 goes to x 3072, y 1024. The bottom row is 256 high,
    // so a column of tiles spans 512 + 512 + 256 = 1280.
    background.push_back({.objType = "SPRITE", .ofsX = std::to_string(column * 512),
                          .ofsY = std::to_string(row * 512), .image = "tex/" + name, .srcW = "512",
                          .srcH = row == 2 ? "256" : "512"});
  }
  folder.Write(root + "/title/ttlbgdata.csv", BuildSceneCsv(background));
  folder.Write(root + "/resource/tex/title0.tga", SolidTga(TitleImageColour("title0.tga")));
  folder.Write(root + "/title/ttlimgdata.csv",
               BuildSceneCsv({{.objType = "LAYER", .name = "TITLE"},
                              {.objType = "SPRITE", .image = "tex/title0.tga", .srcW = "512", .srcH = "320"}}));
}

}  // namespace zorvtest
