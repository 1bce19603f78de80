// The layer's web-browser control on the ActiveX host, with the engine's
// browser window over it: events in the control's order from the message
// loop, local pages and pages written from memory, no network, command
// links, and form fields read and written by the game.
#include "BrowserPageFixture.h"

#include <atlhost.h>
#include <exdisp.h>
#include <layer/browser.h>
#include <mshtml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Records the events of a control by id, with the frame they name.
class EventLog final : public IDispatch {
 public:
  std::vector<DISPID> ids;
  // Events with fewer than two arguments add nothing here, so this list can be shorter than ids.
  // The pointers are held without a reference and serve only for comparison.
  std::vector<IDispatch*> frames;
  // While set, each BeforeNavigate2 is answered with a cancel.
  bool cancel = false;
  std::function<void(DISPID)> then;  // runs inside the handler, after the event is logged
  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    *ppv = nullptr;
    // The control may ask for the event interface by its own id. It is a dispatch interface, so
    // the same pointer answers for it.
    if (iid != IID_IDispatch && iid != IID_IUnknown && iid != DIID_DWebBrowserEvents2) return E_NOINTERFACE;
    *ppv = this;
    return S_OK;
  }
  // The counts are fixed because the log is a member of the fixture and is never freed through
  // COM. The connection must be ended before the fixture goes.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    ids.push_back(id);
    // Arguments are stored last to first. The frame is the first declared argument and so sits at
    // cArgs - 1: with two arguments, a frame and an address, it is rgvarg[1]. By the same rule the
    // cancel flag of BeforeNavigate2, declared last, is rgvarg[0].
    if (params != nullptr && params->cArgs >= 2) frames.push_back(params->rgvarg[params->cArgs - 1].pdispVal);
    if (id == DISPID_BEFORENAVIGATE2 && cancel) *params->rgvarg[0].pboolVal = VARIANT_TRUE;
    // Called last, so the handler sees the current event already in ids and frames.
    if (then) then(id);
    return S_OK;
  }
};

class BrowserControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AtlAxWinInit());
    // The window text is the program id of the control that the host window creates, so no
    // separate creation call is needed.
    m_host = CreateWindowExA(0, "AtlAxWin71", "Shell.Explorer", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300,
                             m_window.Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    auto* control =
        reinterpret_cast<IUnknown*>(SendMessageA(m_host, RegisterWindowMessageA("WM_ATLGETCONTROL"), 0, 0));
    ASSERT_NE(control, nullptr);
    control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_browser));
    IConnectionPointContainer* container = nullptr;
    control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    // The events arrive only through this connection. The cookie from Advise is what TearDown
    // needs to end it.
    container->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_point);
    container->Release();
    m_point->Advise(&m_log, &m_cookie);
  }
  void TearDown() override {
    // The connection ends first, so that closing the control cannot call the log any more. The
    // host window is destroyed before AtlAxWinTerm gives up the window class it belongs to.
    m_point->Unadvise(m_cookie);
    m_point->Release();
    m_browser->Release();
    DestroyWindow(m_host);
    AtlAxWinTerm();
  }
  // Only starts the navigation; the caller has to pump messages before the page and its events are
  // there. The variant owns the string, and VariantClear frees it.
  void Navigate(const std::u16string& url) {
    VARIANT address;
    VariantInit(&address);
    address.vt = VT_BSTR;
    address.bstrVal = SysAllocString(url.c_str());
    m_browser->Navigate2(&address, nullptr, nullptr, nullptr, nullptr);
    VariantClear(&address);
  }
  std::u16string Location() {
    BSTR text = nullptr;
    m_browser->get_LocationURL(&text);
    // A null BSTR is a valid empty string, so it is turned into one here. SysFreeString accepts
    // null as well.
    std::u16string location = text != nullptr ? text : u"";
    SysFreeString(text);
    return location;
  }

  ScratchFolder m_folder;
  // Constructed before SetUp uses it as the host's parent, and destroyed after TearDown has
  // removed the host.
  InputWindow m_window;
  HWND m_host = nullptr;
  IWebBrowser2* m_browser = nullptr;
  IConnectionPoint* m_point = nullptr;
  DWORD m_cookie = 0;
  EventLog m_log;
};

TEST_F(BrowserControl, NavigationEventsComeFromTheMessageLoopInOrder) {
  Navigate(u"about:blank");
  EXPECT_TRUE(m_log.ids.empty());  // nothing inside Navigate2
  InputWindow::Pump();
  EXPECT_EQ(m_log.ids,
            (std::vector<DISPID>{DISPID_BEFORENAVIGATE2, DISPID_NAVIGATECOMPLETE2, DISPID_DOCUMENTCOMPLETE}));
  ASSERT_EQ(m_log.frames.size(), 3u);
  EXPECT_EQ(m_log.frames[1], m_log.frames[2]);  // the top frame of both completions
  EXPECT_EQ(Location(), u"about:blank");
}

TEST_F(BrowserControl, ACancelledNavigationLeavesThePage) {
  Navigate(u"about:blank");
  InputWindow::Pump();
  // Drops the events of the first page, so that the list below holds only those of the cancelled
  // navigation.
  m_log.ids.clear();
  m_log.cancel = true;
  Navigate(u"file:///nowhere.htm");
  InputWindow::Pump();
  // A cancel ends the sequence at once: neither an error nor a completion follows, and the address
  // stays that of the old page.
  EXPECT_EQ(m_log.ids, (std::vector<DISPID>{DISPID_BEFORENAVIGATE2}));
  EXPECT_EQ(Location(), u"about:blank");
}

TEST_F(BrowserControl, NetworkAndMissingPagesRaiseNavigateErrorAndShowAnErrorPage) {
  for (const std::u16string url :
       {u"http://example.invalid/", u"https://example.invalid/", u"missing/page.htm"}) {
    m_log.ids.clear();
    Navigate(url);
    InputWindow::Pump();
    // The error comes between the start and the two completions, because the error page is loaded
    // in place of the one asked for. The location still gives the address that failed.
    EXPECT_EQ(m_log.ids, (std::vector<DISPID>{DISPID_BEFORENAVIGATE2, DISPID_NAVIGATEERROR,
                                              DISPID_NAVIGATECOMPLETE2, DISPID_DOCUMENTCOMPLETE}));
    EXPECT_EQ(Location(), url);
  }
}

TEST_F(BrowserControl, FramesLoadWithTheirOwnEventsBeforeThePageCompletes) {
  std::ofstream("set.htm") << "<frameset cols=\"50%,*\"><frame name=\"l\" src=\"a.htm\">"
                              "<frame name=\"r\" src=\"missing.htm\"></frameset>";
  std::ofstream("a.htm") << "<p>left</p>";
  Navigate(u"set.htm");
  InputWindow::Pump();
  // By position: 0 and 1 are the page's start and navigation, 2 to 4 the left frame's full load, 5
  // to 8 the right frame's with its error, and 9 the page's completion. The checks on frames below
  // use these positions.
  EXPECT_EQ(m_log.ids, (std::vector<DISPID>{DISPID_BEFORENAVIGATE2, DISPID_NAVIGATECOMPLETE2,
                                            DISPID_BEFORENAVIGATE2, DISPID_NAVIGATECOMPLETE2,
                                            DISPID_DOCUMENTCOMPLETE, DISPID_BEFORENAVIGATE2,
                                            DISPID_NAVIGATEERROR, DISPID_NAVIGATECOMPLETE2,
                                            DISPID_DOCUMENTCOMPLETE, DISPID_DOCUMENTCOMPLETE}));
  ASSERT_EQ(m_log.frames.size(), 10u);
  IDispatch* top = m_log.frames[0];
  EXPECT_EQ(m_log.frames[1], top);
  EXPECT_EQ(m_log.frames[9], top);  // the page completes last
  EXPECT_NE(m_log.frames[2], top);
  EXPECT_EQ(m_log.frames[4], m_log.frames[2]);
  EXPECT_NE(m_log.frames[5], m_log.frames[2]);

  // the document's frames collection holds both, by position and by name
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(m_browser->get_Document(&dispatch), S_OK);
  IHTMLDocument2* document = nullptr;
  dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document));
  dispatch->Release();
  IHTMLFramesCollection2* frames = nullptr;
  ASSERT_EQ(document->get_frames(&frames), S_OK);
  LONG count = 0;
  frames->get_length(&count);
  EXPECT_EQ(count, 2);
  VARIANT index, frame;
  VariantInit(&index);
  index.vt = VT_BSTR;
  index.bstrVal = SysAllocString(u"r");
  ASSERT_EQ(frames->item(&index, &frame), S_OK);
  // The collection gives the same object that the events named, so a script's frame and an event's
  // frame can be compared by pointer. Position 5 is the start of the right frame's load.
  EXPECT_EQ(frame.pdispVal, m_log.frames[5]);
  VariantClear(&frame);
  VariantClear(&index);
  frames->Release();
  document->Release();

  // a navigation aimed at a frame by name loads only that frame
  m_log.ids.clear();
  m_log.frames.clear();
  VARIANT address, target;
  VariantInit(&address);
  VariantInit(&target);
  address.vt = target.vt = VT_BSTR;
  address.bstrVal = SysAllocString(u"a.htm");
  // The third argument of Navigate2 names the frame to load into; the name is the one given in the
  // frame set.
  target.bstrVal = SysAllocString(u"r");
  m_browser->Navigate2(&address, nullptr, &target, nullptr, nullptr);
  VariantClear(&address);
  VariantClear(&target);
  InputWindow::Pump();
  EXPECT_EQ(m_log.ids,
            (std::vector<DISPID>{DISPID_BEFORENAVIGATE2, DISPID_NAVIGATECOMPLETE2, DISPID_DOCUMENTCOMPLETE}));
  // All three events must name one frame, whichever it is, so the list is compared with three
  // copies of its first entry. The next check makes sure that it is not the page itself.
  EXPECT_EQ(m_log.frames, (std::vector<IDispatch*>(3, m_log.frames.empty() ? nullptr : m_log.frames[0])));
  EXPECT_NE(m_log.frames.front(), top);
  // The location is that of the top page, which a load inside a frame does not change.
  EXPECT_EQ(Location(), u"set.htm");
}

TEST_F(BrowserControl, APageWrittenWhileFramesLoadStopsTheirLoading) {
  std::ofstream("set.htm") << "<frameset cols=\"*,*,*\"><frame src=\"a.htm\"><frame src=\"a.htm\">"
                              "<frame src=\"a.htm\"></frameset>";
  std::ofstream("a.htm") << "<p>a</p>";
  m_log.then = [this](DISPID id) {
    // Each navigation event logs one frame. The page's start and navigation make two, the first
    // frame's start and navigation make four, so the size is 4 exactly when the first frame has
    // navigated.
    if (id != DISPID_NAVIGATECOMPLETE2 || m_log.frames.size() != 4) return;  // the first frame's
    IDispatch* dispatch = nullptr;
    m_browser->get_Document(&dispatch);
    IHTMLDocument2* document = nullptr;
    dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document));
    dispatch->Release();
    VARIANT none;
    VariantInit(&none);
    // This replaces the document from inside an event, while the control is still walking through
    // the frames of the old one. It must not go on to frames that no longer exist.
    document->open(nullptr, none, none, none, nullptr);
    document->close();  // an empty page in place of the frame set, frames and all
    document->Release();
  };
  Navigate(u"set.htm");
  InputWindow::Pump();
  m_log.then = nullptr;
  // Undisturbed, three frames would give 12 events: 2 for the page, 3 for each frame and the
  // page's completion. Here the first frame and the page still complete, but the second and third
  // frames never start.
  EXPECT_EQ(m_log.ids, (std::vector<DISPID>{DISPID_BEFORENAVIGATE2, DISPID_NAVIGATECOMPLETE2,
                                            DISPID_BEFORENAVIGATE2, DISPID_NAVIGATECOMPLETE2,
                                            DISPID_DOCUMENTCOMPLETE, DISPID_DOCUMENTCOMPLETE}));
  IDispatch* dispatch = nullptr;
  m_browser->get_Document(&dispatch);
  IHTMLDocument2* document = nullptr;
  dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document));
  dispatch->Release();
  IHTMLFramesCollection2* frames = nullptr;
  document->get_frames(&frames);
  // Starts at -1 so that a call that writes nothing cannot pass for an empty collection.
  LONG count = -1;
  frames->get_length(&count);
  EXPECT_EQ(count, 0);
  frames->Release();
  document->Release();
}

TEST_F(BrowserControl, APageHoldingItselfStopsLoadingFramesAtADepth) {
  // The page holds itself in a frame, so without a limit on depth the loading would never end.
  std::ofstream("self.htm") << "<iframe src=\"self.htm\"></iframe>";
  Navigate(u"self.htm");
  InputWindow::Pump();
  const auto completes = std::count(m_log.ids.begin(), m_log.ids.end(), DISPID_DOCUMENTCOMPLETE);
  EXPECT_EQ(completes, 5);  // the page and four frames, each inside the one before
}

TEST_F(BrowserControl, QuitEndsTheEventsAndRefusesNavigation) {
  m_browser->Quit();
  // No messages are pumped here: unlike the navigation events, OnQuit comes from inside the call.
  EXPECT_EQ(m_log.ids, (std::vector<DISPID>{DISPID_ONQUIT}));
  VARIANT address;
  VariantInit(&address);
  EXPECT_EQ(m_browser->Navigate2(&address, nullptr, nullptr, nullptr, nullptr), E_FAIL);
}

// The help form, in code page 932 as the game's pages are.
const char kForm[] =
    "<html><body><form>"
    "<select name=\"mode\"><option value=\"0\">\x8e\xbf\x96\xe2</option>"
    "<option value=\"1\" selected>\x95\x73\x8b\xef\x8d\x87</option></select>"
    "<textarea name=\"contents\">\x82\xa0\x82\xa2</textarea>"
    "<input type=\"text\" name=\"contents\" value=\"mid\">"
    "<textarea name=\"contents\">second</textarea>"
    "<input type=\"checkbox\" name=\"agree\" checked>"
    "<a href=\"cmd:[gmcall:12]\">call</a>"
    "</form></body></html>";

TEST_F(BrowserPage, TheGameReadsAndWritesTheFormFields) {
  Show(kForm);
  // The index counts only the elements that match both tag and name. The form has a text area, an
  // input and another text area called "contents", so index 1 is "second" among the text areas but
  // "mid" when the tag is null.
  EXPECT_EQ(Value("textarea", "contents", 0), "\x82\xa0\x82\xa2");
  EXPECT_EQ(Value("textarea", "contents", 1), "second");
  EXPECT_EQ(Value(nullptr, "contents", 1), "mid");
  char buffer[32];
  ASSERT_EQ(m_browser.GetSelectedValue("mode", 0, buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), "1");
  ASSERT_EQ(m_browser.SelectOption("mode", 0, "0"), 1);
  m_browser.GetSelectedValue("mode", 0, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), "0");
  // The option is looked up by its value and not by the selection, which the step above has moved
  // to "0".
  ASSERT_EQ(m_browser.GetOptionText("mode", 0, "1", buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), "\x95\x73\x8b\xef\x8d\x87");
  int checked = 0;
  ASSERT_EQ(m_browser.GetChecked("agree", 0, &checked), 1);
  EXPECT_EQ(checked, 1);
  m_browser.SetChecked("agree", 0, 0);
  m_browser.GetChecked("agree", 0, &checked);
  EXPECT_EQ(checked, 0);
  // No tag is given, so index 0 is the first element named "contents", the text area at the top.
  ASSERT_EQ(m_browser.SetValue("contents", 0, "\x93\xfa\x96\x7b"), 1);
  EXPECT_EQ(Value("textarea", "contents", 0), "\x93\xfa\x96\x7b");
}

TEST_F(BrowserPage, CommandLinksRunAndThePageStays) {
  Show(kForm);
  m_browser.Navigate("cmd:[gmcall:12]", nullptr);
  InputWindow::Pump();
  // Only the text between the colon and the closing bracket reaches the game.
  EXPECT_EQ(m_calls, (std::vector<std::string>{"12"}));
  EXPECT_EQ(Value("textarea", "contents", 1), "second");  // cancelled: still the form
}

TEST_F(BrowserPage, ClicksAndTypingReachTheFieldsAndLinks) {
  // Three rows of 30 pixels without a margin: the text field lies at y 0 to 30, the box at 30 to
  // 60 and the link at 60 to 90. The clicks at y 5, 35 and 65 each hit one of them.
  Show(
      "<body style=\"margin:0\"><div style=\"height:30px\"><input name=\"t\" value=\"ab\"></div>"
      "<div style=\"height:30px\"><input type=\"checkbox\" name=\"c\"></div>"
      "<div style=\"height:30px\"><a href=\"cmd:[gmcall:5]\">link</a></div></body>");
  // Input is sent to the topmost child of the browser window, and the class name checked below
  // shows that it is the window of the page itself.
  HWND page = GetTopWindow(m_browser.GetHwnd());
  ASSERT_NE(page, nullptr);
  char className[64] = {};
  GetClassNameA(page, className, sizeof className);
  EXPECT_EQ(std::string(className), "Internet Explorer_Server");
  const auto click = [&](int x, int y) {
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(page, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  };
  click(140, 5);  // right of the text: the caret goes to its end
  // 0x82 0xA0 is one double-byte character sent as two messages, and 8 is a backspace, which must
  // remove both bytes. The text goes from "ab" to "abc", gains the character, returns to "abc" and
  // ends as "abcd".
  for (BYTE c : {BYTE('c'), BYTE(0x82), BYTE(0xA0), BYTE(8), BYTE('d')}) SendMessageA(page, WM_CHAR, c, 0);
  char buffer[16];
  ASSERT_EQ(m_browser.GetValue("t", 0, buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), "abcd");
  click(5, 35);
  int checked = 0;
  m_browser.GetChecked("c", 0, &checked);
  EXPECT_EQ(checked, 1);
  SendMessageA(page, WM_CHAR, ' ', 0);  // the box has the focus: the space turns it over again
  m_browser.GetChecked("c", 0, &checked);
  EXPECT_EQ(checked, 0);
  SendMessageA(page, WM_CHAR, 'x', 0);  // the field lost the focus with the click
  m_browser.GetValue("t", 0, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), "abcd");
  click(5, 65);
  // The link's command runs from the message loop, so it shows only after pumping. The field and
  // the box above change within SendMessage.
  InputWindow::Pump();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"5"}));
}

TEST_F(BrowserPage, TextIsLaidOutWithTheFontsWidths) {
  // narrow letters of the proportional face put the link close behind them
  Show("<body style=\"margin:0;font-size:16px\">iiiiiiii<a href=\"cmd:[gmcall:1]\">WW</a></body>");
  HWND page = GetTopWindow(m_browser.GetHwnd());
  const int narrow = TextWidth(u"iiiiiiii", 16);
  // Eight letters in fewer than 48 pixels are under 6 pixels each. Laid out in cells of 8 pixels
  // they would take 64, and the click at narrow + 4 would fall on the letters instead of the link.
  ASSERT_LT(narrow, 48);
  // The release of the button alone is enough to follow a link.
  SendMessageA(page, WM_LBUTTONUP, 0, MAKELPARAM(narrow + 4, 8));
  InputWindow::Pump();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"1"}));
}

TEST_F(BrowserPage, ThePageIsPaintedOverTheFrameAtTheBrowserWindowsPlace) {
  Show(
      "<body style=\"margin:0\"><div style=\"width:100px;height:50px;background:#ff0000;"
      "border:4px solid #0000ff\"></div><table style=\"background-color:#00c000\"><tr>"
      "<td style=\"width:60px;height:30px\">\x93\xfa\x96\x7b</td></tr></table><ul><li>one</li></ul></body>");
  std::vector<uint32_t> frame(800 * 600, 0xFF000000u);
  layer::CompositeBrowserWindows(m_window.Handle(), frame.data(), 800, 600);
  // the browser covers 80,60 - 640,480: red block inside its blue border, the table's green, white page
  EXPECT_EQ(CountNear(frame, 800, {90, 70, 170, 100}, 0xFF0000), 80 * 30);
  // The border is 4 pixels wide around a block of 100 by 50, so the strip along the top runs from
  // y 60 to 64 and is blue for its whole width.
  EXPECT_EQ(CountNear(frame, 800, {80, 60, 180, 64}, 0x0000FF), 100 * 4);
  // The block takes 4 + 50 + 4 = 58 pixels, so the table starts at y 60 + 58 = 118. The area has
  // 60 x 22 = 1320 pixels, and more than 900 must be green because the cell's text covers some of
  // them.
  EXPECT_GT(CountNear(frame, 800, {80, 118, 140, 140}, 0x00C000), 60 * 15);
  EXPECT_EQ(CountNear(frame, 800, {400, 300, 640, 480}, 0xFFFFFF), 240 * 180);
  // the game's frame outside stays as it was
  EXPECT_EQ(CountNear(frame, 800, {0, 0, 80, 600}, 0x000000), 80 * 600);
  EXPECT_EQ(CountNear(frame, 800, {640, 0, 800, 600}, 0x000000), 160 * 600);
  // A hidden browser window must not be drawn, so the whole 560 by 420 area keeps the black of the
  // new frame.
  ShowWindow(m_browser.GetHwnd(), SW_HIDE);
  std::vector<uint32_t> hidden(800 * 600, 0xFF000000u);
  layer::CompositeBrowserWindows(m_window.Handle(), hidden.data(), 800, 600);
  EXPECT_EQ(CountNear(hidden, 800, {80, 60, 640, 480}, 0x000000), 560 * 420);
}

TEST_F(BrowserPage, JapaneseTextIsDrawnInItsColour) {
  // 日本語のテキスト in dark red, 24 pixels, at the page's top left
  Show(
      "<body style=\"margin:0;font-size:24px;color:#800000\">\x93\xfa\x96\x7b\x8c\xea\x82\xcc"
      "\x83\x65\x83\x4c\x83\x58\x83\x67</body>");
  std::vector<uint32_t> frame(800 * 600, 0xFF000000u);
  layer::CompositeBrowserWindows(m_window.Handle(), frame.data(), 800, 600);
  // eight full-width characters: ink of the text colour across their 192 x 24 pixels, none below
  const int ink = CountNear(frame, 800, {80, 60, 80 + 192, 60 + 30}, 0x800000);
  // Of the 192 x 24 = 4608 pixels, between about a tenth and a half must be ink. Fewer would mean
  // missing characters, and more would mean filled boxes in place of strokes.
  EXPECT_GT(ink, 192 * 24 / 10);
  EXPECT_LT(ink, 192 * 24 / 2);
  EXPECT_GT(CountNear(frame, 800, {80 + 150, 60, 80 + 192, 60 + 30}, 0x800000),
            0);  // the last characters too
  EXPECT_EQ(CountNear(frame, 800, {80, 100, 640, 480}, 0xFFFFFF), 560 * 380);
}

TEST_F(BrowserPage, PagesWrittenFromMemoryReplaceTheDocument) {
  ASSERT_EQ(m_browser.WriteHtml("<p><input name=\"a\" value=\"\x82\xa0\"></p>"), 1);
  char buffer[16];
  // The field can be read straight after WriteHtml, without pumping messages.
  ASSERT_EQ(m_browser.GetValue("a", 0, buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), "\x82\xa0");
}

TEST_F(BrowserPage, MalformedPagesStillGiveADocument) {
  const std::string pages[] = {"<table><tr><td><input name=a value=x<p><b><i></table></b>",
                               std::string("\0\xff\xfe<<<>>>&&&;;", 14),
                               "<select name=s><option value=1>one<option value=2 selected>two",
                               std::string(20000, '<') + "<input name=a value=x>"};
  for (const std::string& page : pages) {
    ASSERT_EQ(m_browser.WriteHtml(page.c_str()), 1);
    char buffer[16];
    // The result is not checked, since not all of these pages have such a field; the call only has
    // to return.
    m_browser.GetValue("a", 0, buffer, sizeof buffer);
  }
  char buffer[16];
  // The last page of the loop is still shown. Its field follows 20000 stray brackets and must
  // still be found.
  ASSERT_EQ(m_browser.GetValue("a", 0, buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), "x");

  // 10 MB of nesting is shown as its text
  std::string deep;
  // Two million tags of five bytes each make the 10 MB.
  for (int i = 0; i < 2000000; ++i) deep += "<div>";
  deep += "deep text<input name=\"a\" value=\"y\">";
  ASSERT_EQ(m_browser.WriteHtml(deep.c_str()), 1);
  // The page is taken as text and not as elements, so the field inside it does not exist. The
  // small nested page that follows shows that the control still reads markup afterwards.
  EXPECT_EQ(m_browser.GetValue("a", 0, buffer, sizeof buffer), 0);
  ASSERT_EQ(m_browser.WriteHtml("<div><div><input name=\"a\" value=\"z\"></div></div>"), 1);
  ASSERT_EQ(m_browser.GetValue("a", 0, buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), "z");
}

}  // namespace
