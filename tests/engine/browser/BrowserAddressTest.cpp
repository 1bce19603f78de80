// Relative addresses in a page shown from a folder: images, frames and links
// are taken from the page's folder, ".." climbs out of it and a leading '/'
// starts at the root, as in file paths. Files of the same name elsewhere are
// decoys that show when an address is taken from the wrong folder.
#include "BrowserPageFixture.h"
#include "TgaWriter.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kCyan = 0xFF00FFFFu,
                   kYellow = 0xFFFFFF00u, kGrey = 0xFF808080u;
constexpr int kLeft = 80, kTop = 60;  // where the fixture puts the browser window

class BrowserAddress : public BrowserPage {
 protected:
  void SetUp() override {
    BrowserPage::SetUp();
    m_root = m_folder.Path().string();
    Picture("sub/pic.tga", kRed);
    Picture("pic.tga", kGrey);
    Picture("up.tga", kGreen);
    Picture("other/abs.tga", kBlue);
    Picture("sub/inner/pic.tga", kCyan);
    m_folder.Write("sub/inner/frame.htm",
                   "<body style=\"margin:0;background:#ffff00\">"
                   "<img style=\"display:block\" src=\"pic.tga\" width=\"10\" height=\"10\"></body>");
    m_folder.Write("inner/frame.htm", "<body style=\"background:#808080\"></body>");
    // Pages of one name in three folders, each saying where it is.
    for (const auto& [path, where] : {std::pair{"sub/next.htm", "sub"}, std::pair{"next.htm", "top"},
                                      std::pair{"other/next.htm", "other"}})
      m_folder.Write(path, std::string("<input name=\"where\" value=\"") + where + "\">");
    // Three images and three links: from the page's folder, from the folder
    // above, and from the root.
    std::string page = "<body style=\"margin:0\">";
    for (const std::string& src :
         {std::string("pic.tga"), std::string("../up.tga"), m_root + "/other/abs.tga"})
      page += "<img style=\"display:block\" width=\"10\" height=\"10\" src=\"" + src + "\">";
    page += "<iframe src=\"inner/frame.htm\" width=\"60\" height=\"60\" style=\"display:block;border:0\">";
    page += "</iframe>";
    for (const std::string& href :
         {std::string("next.htm"), std::string("../next.htm"), m_root + "/other/next.htm"})
      page += "<a style=\"display:block;height:20px\" href=\"" + href + "\">link</a>";
    m_folder.Write("sub/page.htm", page + "</body>");
  }

  // A 1 x 1 picture of the colour.
  void Picture(const std::string& path, uint32_t colour) {
    zorvtest::TgaImage image;
    image.depth = 24;
    image.width = image.height = 1;
    image.pixels = {colour & 0xFFFFFFu};
    m_folder.Write(path, zorvtest::WriteTga(image));
  }
  void Open(const std::string& address) {
    m_browser.Navigate(address.c_str(), nullptr);
    InputWindow::Pump();
    ASSERT_EQ(m_browser.IsDocumentComplete(), 1) << address;
  }
  std::string Location() {
    char buffer[512];
    m_browser.GetLocationURL(buffer, sizeof buffer);
    return buffer;
  }
  static RECT Area(int left, int top, int right, int bottom) {
    return {kLeft + left, kTop + top, kLeft + right, kTop + bottom};
  }

  std::string m_root;  // the scratch folder's full path, from the root
};

TEST_F(BrowserAddress, APageInAFolderTakesItsImagesFramesAndLinksFromThatFolder) {
  // The same page by a relative path, with the Windows separator, and as a
  // file address with a drive.
  for (const std::string& folder :
       {std::string("sub/"), std::string("sub\\"), "file:///C:" + m_root + "/sub/"}) {
    SCOPED_TRACE(folder);
    Open(folder + "page.htm");
    const std::vector<uint32_t> frame = Frame();
    EXPECT_EQ(CountNear(frame, 800, Area(0, 0, 10, 10), kRed), 100) << "pic.tga from the page's folder";
    EXPECT_EQ(CountNear(frame, 800, Area(0, 10, 10, 20), kGreen), 100) << "../up.tga from the folder above";
    EXPECT_EQ(CountNear(frame, 800, Area(0, 20, 10, 30), kBlue), 100) << "a path from the root";
    // The frame's page comes from below the page's folder, and its image
    // from the frame's own folder.
    EXPECT_EQ(CountNear(frame, 800, Area(10, 30, 60, 90), kYellow), 50 * 60);
    EXPECT_EQ(CountNear(frame, 800, Area(0, 30, 10, 40), kCyan), 100);

    const struct {
      int y;
      const char* where;
    } links[] = {{100, "sub"}, {120, "top"}, {140, "other"}};
    for (const auto& link : links) {
      SCOPED_TRACE(link.where);
      Open(folder + "page.htm");
      Click(20, link.y);
      InputWindow::Pump();
      ASSERT_EQ(m_browser.IsDocumentComplete(), 1);
      EXPECT_EQ(Value("input", "where", 0), link.where);
    }
    Open(folder + "page.htm");
    Click(20, 100);
    InputWindow::Pump();
    EXPECT_EQ(Location(), folder + "next.htm");
  }
}

}  // namespace
