// The title's data made by the tests and the sample data set: the scene CSV
// tables, the scene's image bank ("ttlbg.bnd": a solid colour per tile and
// for the title logo's two halves), the attract logos' bank ("ttlbl.bnd"),
// the terms text and the title screens' messages. Our own shapes and
// colours, no real game content.
#pragma once

#include "ScratchFolder.h"
#include "Sms2Writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

// One row of a scene CSV table, in its text form.
struct TtlCsvRow {
  std::string exportMark = "*";
  std::string objType{};
  std::string name{};
  std::string ofsX = "0", ofsY = "0";
  std::string amdPkd{}, amd{}, bnd{}, image{};
  std::string srcX = "0", srcY = "0", srcW = "0", srcH = "0";
  std::string format = "UNKNOWN";
  std::string scaleY = "1.0";
  std::string comment{};
};

// The sixteen column names as the client expects them.
std::vector<std::string> SceneCsvHeader();
// Row 0 the header (each header cell taken from the names given, in that
// order, mapped to the row fields by name ignoring case), row 1 a line of
// remarks, then the rows; comma-separated, CR LF line ends.
std::string BuildSceneCsv(const std::vector<TtlCsvRow>& rows,
                          const std::vector<std::string>& header = SceneCsvHeader());

// The colour of a scene bank image (every image is one colour).
uint32_t TitleImageColour(const std::string& name);
// The names of the scene bank's images: the built-in scene's tiles and
// "title0.tga", "title1.tga".
std::vector<std::string> TitleBankImageNames();
// "ttlbg.bnd": every image 16 x 16 of its colour.
std::string BuildTitleBgBank();
// "ttlbl.bnd": "cl_m1.tga" and "cl_m2.tga".
std::string BuildTitleLogoBank();
constexpr uint32_t kTitleLogo1Colour = 0xFF3060C0;
constexpr uint32_t kTitleLogo2Colour = 0xFFC06030;
// The built-in scene's animations: "ttlamd.pkd" holds each as one 16 x 16
// image of "taki.bnd" (image i for animation i, in its colour).
constexpr const char* kTitleAnimNames[] = {"taki.amd", "rainbow.amd", "mon.amd", "se024.amd", "incidence.amd"};
constexpr uint32_t kTitleAnimColours[] = {0xFFA0E0FF, 0xFFFF80C0, 0xFF806040, 0xFF40FF40, 0xFFFFFFA0};
std::string BuildTitleAnimPackage();
std::string BuildTitleAnimBank();
// A UTF-16LE text with its byte-order mark, lines ending in CR LF.
std::string BuildLicenceText(const std::vector<std::u16string>& lines);
// The lines of the sample terms text.
std::vector<std::u16string> SampleLicenceLines();
// The texts of the title screens' buttons and the missing-terms line.
std::vector<Sms2Message> TitleMessages();

// Two support-call pages below folder/root/help: the consent page (with the
// waiting count) and the request form, linking to "cmd:" commands.
void WriteHelpPages(const ScratchFolder& folder, const std::string& root);

// Writes below folder/root: resource/ttlbg.bnd, resource/ttlbl.bnd, the
// animations resource/ttlamd.pkd and resource/taki.bnd,
// resource/licence.uni and the scene tables title/ttlbgdata.csv and
// title/ttlimgdata.csv (the far layer of the built-in scene and the logo's
// left half, from loose files under resource/tex/).
void WriteTitleFiles(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
