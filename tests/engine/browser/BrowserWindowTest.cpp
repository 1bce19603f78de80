// The game's browser window: creation on the ActiveX host, navigation,
// pages written from memory, form fields read and written, and the message
// hooks (context menu, keys typed into the page).
#include "FakeBrowserControl.h"
#include "InputWindow.h"

#include <Win_CNBrowserWindow.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fakebrowser::Browser;

// Creation is left to each test through CreateBrowser, so that some can act on a window without a
// control. The fake browser and the host class exist before m_browserWindow and outlive it,
// because members are destroyed in reverse order of declaration.
class BrowserWindow : public ::testing::Test {
 protected:
  void CreateBrowser() {
    // Has to come before Create; the last test shows that a later Create without it gets no hooks.
    m_browserWindow.SetCallbacks(&m_manager, &m_router);
    RECT area{80, 60, 640, 480};
    ASSERT_EQ(m_browserWindow.Create(m_window.Handle(), &area), 1);
  }
  // A form: two text areas "contents" with an input of that name between
  // them, a check box and a select with three options.
  void BuildForm() {
    // Positions in elements matter to the tests: 0 first, 1 the input, 2 second, 3 the check box,
    // 4 the select. Counted by name over any tag, contents therefore has indexes 0 to 2; counted
    // among text areas alone, only 0 and 1.
    auto* document = m_browser.top.document.get();
    document->Add(u"textarea", {{u"name", u"contents"}, {u"value", u"first"}});
    document->Add(u"input", {{u"name", u"contents"}, {u"value", u"日本語"}});
    document->Add(u"textarea", {{u"name", u"contents"}, {u"value", u"second"}});
    document->Add(u"input", {{u"name", u"agree"}, {u"type", u"checkbox"}});
    m_select = document->Add(u"select", {{u"name", u"mode"}});
    for (const auto& [value, text] : std::vector<std::pair<std::u16string, std::u16string>>{
             {u"0", u"質問"}, {u"1", u"不具合"}, {u"2", u"その他"}}) {
      m_select->options.push_back(std::make_unique<fakebrowser::Element>(
          u"option", std::map<std::u16string, std::u16string>{{u"value", value}}));
      m_select->options.back()->text = text;
      // The way back to the select lets put_selected clear the other options.
      m_select->options.back()->select = m_select;
    }
  }
  std::string Value(const char* tag, const char* name, int index, const char* attribute, uint32_t size = 64) {
    // Filled with a visible character, so a call that reports success without ending its text
    // shows up as # signs in the result.
    std::string buffer(size, '#');
    if (!m_browserWindow.GetAttributeString(tag, name, index, attribute, buffer.data(), size))
      return "(failed)";
    return buffer.c_str();
  }

  InputWindow m_window;
  Browser m_browser;
  fakebrowser::Host m_host{&m_browser};
  qvk::CNPreTranslateMsgManager m_manager;
  qvk::CNWinMsgRouter m_router;
  qvk::CNBrowserWindow m_browserWindow;
  fakebrowser::Element* m_select = nullptr;
};

TEST_F(BrowserWindow, CreateShowsTheControlInAChildWindowAndStartsOnABlankPage) {
  m_browserWindow.EnableContextMenu(1);  // no implementation yet: no effect
  EXPECT_EQ(m_browserWindow.IsContextMenuEnabled(), 0);
  CreateBrowser();
  HWND host = m_browserWindow.GetHwnd();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(GetParent(host), m_window.Handle());
  EXPECT_TRUE(IsWindowVisible(host));
  RECT rect{};
  GetClientRect(host, &rect);
  // The RECT holds edges, not a size: 640 - 80 = 560 and 480 - 60 = 420.
  EXPECT_EQ(rect.right - rect.left, 560);
  EXPECT_EQ(rect.bottom - rect.top, 420);
  // The fake logs address, flags and target with bars between, so the empty end means no target
  // frame.
  EXPECT_EQ(m_browser.navigations, (std::vector<std::string>{"about:blank|6|"}));
  EXPECT_EQ(m_browserWindow.GetWebBrowser(), nullptr);

  m_browserWindow.Navigate("help\\page0.htm", "main");
  EXPECT_EQ(m_browser.navigations.back(), "help\\page0.htm|6|main");
  m_browser.location = u"file:///help/ページ.htm";
  char url[64];
  m_browserWindow.GetLocationURL(url, sizeof url);
  EXPECT_EQ(std::string(url), "file:///help/\x83\x79\x81\x5B\x83\x57.htm");
  char small[8];
  m_browserWindow.GetLocationURL(small, sizeof small);
  EXPECT_EQ(std::string(small), "file://");

  m_browserWindow.Destroy();
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(m_browser.quits, 1);
  EXPECT_FALSE(m_browser.point->HasSinks());
  EXPECT_EQ(m_browser.refs, 1u);  // every reference the browser took is given back
  EXPECT_EQ(m_browserWindow.GetHwnd(), nullptr);
}

TEST_F(BrowserWindow, CreateFailsWithoutTheHostOrItsControl) {
  qvk::CNBrowserWindow other;
  RECT area{0, 0, 10, 10};
  // HostProc then leaves the control request to DefWindowProcA, so a host window can be made but
  // no control comes back.
  fakebrowser::Host::Current() = nullptr;  // the host window gives no control
  EXPECT_EQ(other.Create(m_window.Handle(), &area), 0);
  EXPECT_EQ(other.GetHwnd(), nullptr);
  char buffer[8] = "x";
  EXPECT_EQ(other.GetValue("a", 0, buffer, sizeof buffer), 0);
  EXPECT_EQ(other.WriteHtml("<p>"), 0);
  // Win32 refuses to unregister a class that still has windows, so this also counts on the failed
  // Create having removed its own. The fixture's Host unregisters the class again later, which
  // then merely fails.
  UnregisterClassA("AtlAxWin71", GetModuleHandleA(nullptr));  // no ActiveX host at all
  EXPECT_EQ(other.Create(m_window.Handle(), &area), 0);
}

TEST_F(BrowserWindow, WriteHtmlReplacesTheDocument) {
  CreateBrowser();
  auto* document = m_browser.top.document.get();
  EXPECT_EQ(m_browserWindow.WriteHtml("<p>\x93\xfa\x96\x7b</p>"), 1);
  // The fake turns the text back into the code page, so equal bytes mean that the conversion to
  // wide characters lost nothing.
  EXPECT_EQ(document->calls, (std::vector<std::string>{"open text/html _self [] replace",
                                                       "write <p>\x93\xfa\x96\x7b</p>", "close"}));
  document->failOpen = E_ACCESSDENIED;
  // A refused open returns its HRESULT, which is nonzero too, so callers have to test for 1 and
  // not for nonzero.
  EXPECT_EQ(m_browserWindow.WriteHtml("<p>"), static_cast<int>(E_ACCESSDENIED));
  EXPECT_EQ(m_browser.top.refs, 1u);  // the window open gave back is released
}

TEST_F(BrowserWindow, FormFieldsAreFoundByTagNameAndIndex) {
  CreateBrowser();
  BuildForm();
  EXPECT_EQ(Value("textarea", "contents", 0, "value"), "first");
  EXPECT_EQ(Value("textarea", "contents", 1, "value"), "second");  // the input between is not counted
  EXPECT_EQ(Value("TEXTAREA", "contents", 1, "value"), "second");
  EXPECT_EQ(Value("textarea", "contents", 2, "value"), "(failed)");
  EXPECT_EQ(Value("textarea", "Contents", 0, "value"), "(failed)");  // names are case-sensitive
  EXPECT_EQ(Value(nullptr, nullptr, 0, "value"), "(failed)");
  // A found field without the attribute is a success with an empty text, unlike a field that is
  // not found.
  EXPECT_EQ(Value("textarea", "contents", 0, "missing"), "");
  EXPECT_EQ(Value("textarea", "contents", 1, "value", 4), "sec");

  char buffer[32];
  ASSERT_EQ(m_browserWindow.GetValue("contents", 1, buffer, sizeof buffer), 1);  // any tag counts
  EXPECT_EQ(std::string(buffer), "\x93\xfa\x96\x7b\x8c\xea");

  // the tag of SetAttributeString is not used
  EXPECT_EQ(m_browserWindow.SetAttributeString("select", "contents", 1, "value", "\x82\xa0"), 1);
  // Reads back the input: index 1 over any tag is element 1, though the call above said select.
  EXPECT_EQ(Value("input", "contents", 0, "value"), "\x82\xa0");
  EXPECT_EQ(m_browser.top.document->elements[1]->setFlags, 1);
  // Index 2 over any tag is the field that the next line reads as text area 1.
  EXPECT_EQ(m_browserWindow.SetValue("contents", 2, "new"), 1);
  EXPECT_EQ(Value("textarea", "contents", 1, "value"), "new");
}

TEST_F(BrowserWindow, CheckBoxesAreTrueOnlyForOne) {
  CreateBrowser();
  BuildForm();
  int checked = -1;
  ASSERT_EQ(m_browserWindow.GetChecked("agree", 0, &checked), 1);
  EXPECT_EQ(checked, 0);
  EXPECT_EQ(m_browserWindow.SetChecked("agree", 0, 1), 1);
  m_browserWindow.GetChecked("agree", 0, &checked);
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(m_browserWindow.SetAttributeBool("input", "agree", 0, "checked", 2), 1);  // only 1 is true
  m_browserWindow.GetAttributeBool("input", "agree", 0, "checked", &checked);
  EXPECT_EQ(checked, 0);
  EXPECT_EQ(m_browserWindow.GetChecked("nothing", 0, &checked), 0);
}

TEST_F(BrowserWindow, SelectsAreReadAndChosenByOptionValue) {
  CreateBrowser();
  BuildForm();
  char buffer[32] = "unchanged";
  EXPECT_EQ(m_browserWindow.GetSelectedValue("mode", 0, buffer, sizeof buffer), 0);  // none selected
  EXPECT_EQ(m_browserWindow.SelectOption("mode", 0, "1"), 1);
  ASSERT_EQ(m_browserWindow.GetSelectedValue("mode", 0, buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), "1");
  EXPECT_EQ(m_browserWindow.SelectOption("mode", 0, "9"), 0);  // no such option: nothing changes
  m_browserWindow.GetSelectedValue("mode", 0, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), "1");
  // Element 0 of that name is a text area, which the fake does not let be queried as a select.
  EXPECT_EQ(m_browserWindow.SelectOption("contents", 0, "1"), 0);  // not a select

  ASSERT_EQ(m_browserWindow.GetOptionText("mode", 0, "2", buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), "\x82\xbb\x82\xcc\x91\xbc");
  // One byte has room for the terminator alone, and that counts as failure.
  EXPECT_EQ(m_browserWindow.GetOptionText("mode", 0, "2", buffer, 1), 0);
  EXPECT_EQ(m_browserWindow.SetOptionText("mode", 0, "0", "Q"), 1);
  EXPECT_EQ(m_select->options[0]->text, u"Q");
}

TEST_F(BrowserWindow, RightClicksInThePageAreEatenUnlessTheMenuIsEnabled) {
  CreateBrowser();
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  info.lpfnWndProc = DefWindowProcA;
  // The window class the real control gives its page. The fake creates no such window, so the test
  // registers the class itself and hangs a window under the host.
  info.lpszClassName = "Internet Explorer_Server";
  RegisterClassExA(&info);
  HWND page = CreateWindowExA(0, info.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 560, 420,
                              m_browserWindow.GetHwnd(), nullptr, nullptr, nullptr);
  ASSERT_NE(page, nullptr);
  std::vector<UINT> parentGot;
  InputWindow::CurrentHook() = [&](HWND, UINT message, WPARAM, LPARAM) {
    parentGot.push_back(message);
    return false;
  };
  // Plays the message loop: 1 means a hook ate the message, 0 that it is to be dispatched as
  // usual.
  const auto offer = [&](HWND window, UINT message, WPARAM wParam) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    return m_manager.PreTranslate(&msg);
  };
  EXPECT_EQ(offer(page, WM_RBUTTONDOWN, 0), 1u);
  EXPECT_EQ(offer(page, WM_RBUTTONUP, 0), 1u);
  EXPECT_EQ(offer(page, WM_CONTEXTMENU, 0), 1u);
  // The menu key is eaten for the page, yet it still reached the main window as the first entry of
  // parentGot.
  EXPECT_EQ(offer(page, WM_KEYDOWN, VK_APPS), 1u);
  EXPECT_EQ(offer(page, WM_KEYDOWN, 'A'), 0u);
  EXPECT_EQ(offer(page, WM_SYSKEYDOWN, VK_F10), 0u);           // Shift is not held
  EXPECT_EQ(offer(m_window.Handle(), WM_RBUTTONDOWN, 0), 0u);  // the game outside the browser
  m_browserWindow.EnableContextMenu(1);
  EXPECT_EQ(m_browserWindow.IsContextMenuEnabled(), 1);
  EXPECT_EQ(offer(page, WM_RBUTTONDOWN, 0), 0u);
  // keys typed into the page also went to the main window, mouse messages did not
  EXPECT_EQ(parentGot, (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_SYSKEYDOWN}));
  // The hook refers to parentGot, a local, and must be gone before the test returns.
  InputWindow::CurrentHook() = nullptr;
  DestroyWindow(page);
  UnregisterClassA(info.lpszClassName, nullptr);
}

TEST_F(BrowserWindow, KeysReachThePageAcceleratorsAndEscapeGoesBackOnce) {
  CreateBrowser();
  std::vector<WPARAM> seen;
  InputWindow::CurrentHook() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_KEYDOWN) return false;
    seen.push_back(wParam);
    LRESULT result = 0;
    m_router.Route(m_window.Handle(), message, wParam, lParam, &result);
    return true;
  };
  // Only Tab and Return reach the fake's TranslateAccelerator; the arrow, the letter and Backspace
  // are not handed to the control.
  for (WPARAM key : {WPARAM{VK_TAB}, WPARAM{VK_LEFT}, WPARAM{'N'}, WPARAM{VK_BACK}, WPARAM{VK_RETURN}})
    SendMessageA(m_window.Handle(), WM_KEYDOWN, key, 0);
  EXPECT_EQ(m_browser.accelerators, (std::vector<WPARAM>{VK_TAB, VK_RETURN}));
  seen.clear();
  SendMessageA(m_window.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  // Routing Escape sends it to the main window again, which runs this hook a second time inside
  // the first. Without a stop there the two would call each other without end.
  EXPECT_EQ(seen, (std::vector<WPARAM>{VK_ESCAPE, VK_ESCAPE}));  // sent back once, not again
  EXPECT_EQ(GetFocus(), m_window.Handle());
  EXPECT_EQ(m_browser.accelerators.size(), 2u);
  InputWindow::CurrentHook() = nullptr;
}

TEST_F(BrowserWindow, MainWindowDestructionDestroysTheBrowserAndItsHooks) {
  CreateBrowser();
  HWND host = m_browserWindow.GetHwnd();
  LRESULT result = 0;
  EXPECT_EQ(m_router.Route(m_window.Handle(), WM_DESTROY, 0, 0, &result), 0u);
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(m_browserWindow.GetHwnd(), nullptr);
  // The hook has to be gone from the router here, as the control it would hand keys to is
  // released.
  EXPECT_EQ(m_router.Route(m_window.Handle(), WM_KEYDOWN, VK_TAB, 0, &result), 0u);
  EXPECT_TRUE(m_browser.accelerators.empty());
  // Create again without SetCallbacks: no hooks this time
  RECT area{0, 0, 100, 100};
  ASSERT_EQ(m_browserWindow.Create(m_window.Handle(), &area), 1);
  m_router.Route(m_window.Handle(), WM_KEYDOWN, VK_TAB, 0, &result);
  EXPECT_TRUE(m_browser.accelerators.empty());
}

}  // namespace
