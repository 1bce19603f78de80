// The browser's event sink: navigation state and document hooks in the
// order the control raises its events, "cmd:" links run against a command
// table, new windows refused, and the drag and selection handlers.
#include "FakeBrowserControl.h"
#include "InputWindow.h"

#include <Bas_GNStr.h>
#include <Win_CNBrowserWindow.h>
#include <Win_CNBrowserWindowATL.h>
#include <layer/debug_output.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fakebrowser::Browser;
using fakebrowser::Event;

// One callback run; the defaulted comparison lets a test check a whole list of runs, order
// included, with a single EXPECT_EQ.
struct Call {
  std::string name;
  std::string argument;  // "(null)" for a null argument
  bool operator==(const Call&) const = default;
};

// The three lists grow together: index i in each belongs to the same callback run. The copied
// details hold the sink's pointer to the post data, which need not outlive the event, so the bytes
// are kept in posted.
struct Recorder {
  std::vector<Call> calls;
  std::vector<qvk::t_NBrowserNavigateInfo> details;
  std::vector<std::string> posted;
};

struct Entry {
  const char* name;
  Recorder* recorder;
};

// One callback for every entry: the user value names the entry.
void Record(void* user, const char* argument, const qvk::t_NBrowserNavigateInfo* info) {
  auto* entry = static_cast<Entry*>(user);
  entry->recorder->calls.push_back({entry->name, argument != nullptr ? argument : "(null)"});
  entry->recorder->details.push_back(*info);
  // Copied as a range and not as a C string, so zero bytes inside the body survive; a size of 0
  // gives an empty string.
  entry->recorder->posted.emplace_back(static_cast<const char*>(info->pPostData),
                                       static_cast<const char*>(info->pPostData) + info->uPostDataSize);
}

class BrowserEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::CaptureDebugOutput(true);
    RECT area{80, 60, 640, 480};
    ASSERT_EQ(m_ATL.Create(m_window.Handle(), &area), 1);
    // Each row keeps the address of its Entry, so m_entries must not grow after this. The five
    // entries fill rows 0 to 4, and row 5 is the all-null row that ends the table.
    for (size_t i = 0; i < m_entries.size(); ++i) m_table[i] = {m_entries[i].name, Record, &m_entries[i]};
    m_table[m_entries.size()] = {nullptr, nullptr, nullptr};
    m_ATL.SetCommandTable(m_table);
    m_browser.location = u"file:///help/page.htm";
  }
  void TearDown() override {
    m_ATL.Destroy();
    layer::CaptureDebugOutput(false);
  }

  InputWindow m_window;
  Browser m_browser;
  fakebrowser::Host m_host{&m_browser};
  qvk::CNBrowserWindowATL m_ATL;
  Recorder m_recorder;
  std::vector<Entry> m_entries{{"next", &m_recorder},
                               {"back", &m_recorder},
                               {"return", &m_recorder},
                               {"gmcall", &m_recorder},
                               {"gmcall_cancel", &m_recorder}};
  qvk::t_NBrowserCommand m_table[6];
};

TEST_F(BrowserEvents, DocumentIsCompleteOnlyWhenTheTopFrameCompletes) {
  auto* document = m_browser.top.document.get();
  document->AddFrame();
  document->AddFrame();
  // The same pointer Window::QueryInterface gives for IID_IUnknown, so the top window can be told
  // from a frame by comparing identities.
  IDispatch* top = static_cast<IHTMLWindow2*>(&m_browser.top);
  IDispatch* frame0 = static_cast<IHTMLWindow2*>(document->frames[0].get());

  EXPECT_FALSE(m_browser.BeforeNavigate2(m_browser.location));
  EXPECT_EQ(m_ATL.IsDocumentComplete(), 0);
  m_browser.NavigateComplete2(top);
  EXPECT_NE(document->uiHandler, nullptr);  // the host handler is installed on the first completion
  EXPECT_EQ(m_browser.ambientChanges, 1);
  m_browser.NavigateComplete2(frame0);  // a sub-frame: nothing more
  EXPECT_EQ(m_browser.ambientChanges, 1);
  m_browser.DocumentComplete(frame0);
  EXPECT_EQ(m_ATL.IsDocumentComplete(), 0);
  EXPECT_EQ(document->ondragstart.vt, VT_EMPTY);
  m_browser.DocumentComplete(top);
  EXPECT_EQ(m_ATL.IsDocumentComplete(), 1);

  // the top document and each frame's document got one handler object
  EXPECT_EQ(document->ondragstart.vt, VT_DISPATCH);
  EXPECT_EQ(document->onselectstart.pdispVal, document->ondragstart.pdispVal);
  for (auto& frame : document->frames) EXPECT_EQ(frame->document->ondragstart.vt, VT_DISPATCH);
  EXPECT_NE(document->frames[0]->document->ondragstart.pdispVal, document->ondragstart.pdispVal);

  // The fake only logs the call and fires nothing, so the 0 on the next line comes from Navigate
  // itself, before any event arrives.
  m_ATL.Navigate("file:///help/next.htm", nullptr);
  EXPECT_EQ(m_ATL.IsDocumentComplete(), 0);
  EXPECT_FALSE(m_browser.BeforeNavigate2(u"file:///help/next.htm"));  // a new top-level page: unhooked
  // VT_NULL shows that null was put explicitly; a document that was never hooked still has
  // VT_EMPTY, as checked above.
  EXPECT_EQ(document->ondragstart.vt, VT_NULL);
  EXPECT_EQ(document->frames[1]->document->onselectstart.vt, VT_NULL);
}

TEST_F(BrowserEvents, HostHandlerRefusesTheContextMenuAndKeepsTheDocumentsDropTarget) {
  m_browser.LoadPage();
  IDocHostUIHandler* handler = m_browser.top.document->uiHandler;
  ASSERT_NE(handler, nullptr);
  POINT at{5, 5};
  // S_OK claims the menu as handled, so the control does not bring up its own.
  EXPECT_EQ(handler->ShowContextMenu(0, &at, nullptr, nullptr), S_OK);
  EXPECT_EQ(handler->ShowContextMenu(0, nullptr, nullptr, nullptr), E_POINTER);
  IDropTarget* target = nullptr;
  EXPECT_EQ(handler->GetDropTarget(nullptr, &target), E_NOTIMPL);
  DOCHOSTUIINFO info{};
  ASSERT_EQ(handler->GetHostInfo(&info), S_OK);
  // Three 4-byte fields and two 4-byte pointers, the 32-bit size of DOCHOSTUIINFO.
  EXPECT_EQ(info.cbSize, 20u);
  EXPECT_EQ(info.dwFlags, static_cast<DWORD>(DOCHOSTUIFLAG_NO3DBORDER));
  EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));
  EXPECT_EQ(handler->GetHostInfo(nullptr), E_POINTER);
  IDispatch* external = nullptr;
  EXPECT_EQ(handler->GetExternal(&external), E_NOTIMPL);
  EXPECT_EQ(handler->GetExternal(nullptr), E_POINTER);
  EXPECT_EQ(handler->HideUI(), E_NOTIMPL);
}

TEST_F(BrowserEvents, CommandLinksCallTheTableAndStayOnThePage) {
  struct Case {
    std::string url;
    bool cancelled;
    std::vector<Call> calls;
  };
  // The second case makes three calls from two groups: [gmcall_cancel] also runs gmcall, whose
  // name begins it, with no argument. A group without a colon gives a null argument, one with a
  // colon and nothing after it an empty string, and capitals in the link make no difference.
  const std::vector<Case> cases = {
      {"cmd:[gmcall:12]", true, {{"gmcall", "12"}}},
      {"cmd:[next][gmcall_cancel]",
       true,
       {{"next", "(null)"}, {"gmcall", "(null)"}, {"gmcall_cancel", "(null)"}}},
      {"CMD:[NEXT]", true, {{"next", "(null)"}}},
      {"cmd:[gmcall]", true, {{"gmcall", "(null)"}}},
      {"cmd:[gmcall:]", true, {{"gmcall", ""}}},
      {"cmd:x[back]y[return:a b]", true, {{"back", "(null)"}, {"return", "a b"}}},
      {"cmd:[unknown]", true, {}},
      {"cmd:[next", true, {}},  // an unclosed group is ignored
      {"cmd:[back][next", true, {{"back", "(null)"}}},
      {"cmd:\x81\x5B[next]", true, {{"next", "(null)"}}},  // the trail byte 0x5B of a character is no '['
      {"cmd:next", false, {}},                             // no bracket: an ordinary address
      {"help/cmd:[next].htm", false, {}},
  };
  for (const Case& c : cases) {
    m_recorder.calls.clear();
    const bool cancelled = m_browser.BeforeNavigate2(qvk::NToWString(c.url));
    EXPECT_EQ(cancelled, c.cancelled) << c.url;
    EXPECT_EQ(m_recorder.calls, c.calls) << c.url;
  }
  // Position 0 means the output starts with these two addresses, one to a line; what later cases
  // print is not checked.
  EXPECT_EQ(layer::TakeDebugOutput().find("cmd:[gmcall:12]\ncmd:[next][gmcall_cancel]\n"), 0u);
}

TEST_F(BrowserEvents, CommandCallbacksSeeTheNavigationDetails) {
  ASSERT_TRUE(m_browser.BeforeNavigate2(u"cmd:[gmcall:7]", {'a', 0, 'b'}));
  ASSERT_EQ(m_recorder.details.size(), 1u);
  // Good only until the next callback, whose push_back may move the vector; it is not used after
  // the second navigation.
  const qvk::t_NBrowserNavigateInfo& info = m_recorder.details[0];
  EXPECT_EQ(info.lFlags, 0x40);
  EXPECT_EQ(info.uPostDataSize, 3u);
  // The explicit length keeps the zero byte; without it the expected string would end after the a.
  EXPECT_EQ(m_recorder.posted[0], std::string("a\0b", 3));
  ASSERT_TRUE(m_browser.BeforeNavigate2(u"cmd:[back]"));
  EXPECT_EQ(m_recorder.details[1].uPostDataSize, 0u);
}

TEST_F(BrowserEvents, WithoutATableCommandLinksOnlyCancel) {
  m_ATL.SetCommandTable(nullptr);
  EXPECT_TRUE(m_browser.BeforeNavigate2(u"cmd:[next]"));
  qvk::t_NBrowserCommand empty[] = {{nullptr, nullptr, nullptr}};
  m_ATL.SetCommandTable(empty);
  EXPECT_TRUE(m_browser.BeforeNavigate2(u"cmd:[next]"));
  EXPECT_TRUE(m_recorder.calls.empty());
}

TEST_F(BrowserEvents, NewWindowsAreRefused) {
  // The fake's cancel flag starts as false, so true here means the sink wrote to it.
  EXPECT_TRUE(m_browser.NewWindow2());
}

// Unlike a real top-level navigation, a cancelled link leaves the page on screen, so its hooks and
// its complete state must both outlast the event.
TEST_F(BrowserEvents, CommandLinkKeepsThePageHooked) {
  m_browser.LoadPage();
  EXPECT_TRUE(m_browser.BeforeNavigate2(u"cmd:[next]"));
  EXPECT_EQ(m_browser.top.document->ondragstart.vt, VT_DISPATCH);
  EXPECT_EQ(m_ATL.IsDocumentComplete(), 1);
}

TEST_F(BrowserEvents, NothingDragsAndOnlyFieldsSelect) {
  m_browser.LoadPage();
  auto* document = m_browser.top.document.get();
  auto* input = document->Add(u"input", {{u"name", u"a"}});
  auto* textarea = document->Add(u"textarea", {});
  auto* paragraph = document->Add(u"p", {});
  struct Case {
    std::u16string type;
    fakebrowser::Element* source;
    VARIANT_BOOL returnValue;
  };
  const Case cases[] = {{u"dragstart", input, VARIANT_FALSE},
                        {u"selectstart", input, VARIANT_TRUE},
                        {u"selectstart", textarea, VARIANT_TRUE},
                        {u"selectstart", paragraph, VARIANT_FALSE},
                        {u"selectstart", nullptr, VARIANT_FALSE}};
  for (const Case& c : cases) {
    Event event;
    event.type = c.type;
    event.source = c.source;
    document->Raise(event);
    // Raise leaves the event untouched when no handler is attached, so the type is asserted before
    // the value is read.
    ASSERT_EQ(event.returnValue.vt, VT_BOOL);
    EXPECT_EQ(event.returnValue.boolVal, c.returnValue);
    EXPECT_EQ(event.cancelBubble, c.returnValue == VARIANT_FALSE ? VARIANT_TRUE : VARIANT_FALSE);
  }
  // only the default member handles events
  Event event;
  event.type = u"dragstart";
  // Does by hand what Raise does, but with member 1 in place of DISPID_VALUE.
  m_browser.top.event = &event;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  document->ondragstart.pdispVal->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
  // The window must not keep a pointer to a local event.
  m_browser.top.event = nullptr;
  EXPECT_EQ(event.returnValue.vt, VT_EMPTY);
}

TEST_F(BrowserEvents, QuitDisconnectsTheSink) {
  m_browser.LoadPage();
  // The sink is told by DISPID_ONQUIT and lets go of its connection and the page's handlers while
  // that event is still being fired.
  m_browser.Quit();
  EXPECT_FALSE(m_browser.point->HasSinks());
  EXPECT_EQ(m_browser.top.document->ondragstart.vt, VT_NULL);
}

}  // namespace
