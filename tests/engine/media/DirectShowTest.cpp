// The DirectShow layer over FFmpeg, with media written at test time: files
// recognised by content, the graph's clock (the test clock), EC_COMPLETE,
// seeking, sound into the headless mix, and pictures in the video window.
#include <dshow.h>
#include <layer/clock.h>
#include <layer/headless.h>
#include <layer/video.h>
#include <objbase.h>

#include "Eventually.h"
#include "MediaWriter.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zorvtest::Clip;
using zorvtest::Tone;

// Asks an object for another interface and hands the new reference to the caller, who must release
// it. A refused query is recorded as a failure and does not stop the test.
template <class T>
T* Query(IUnknown* from, REFIID iid) {
  T* p = nullptr;
  EXPECT_EQ(from->QueryInterface(iid, reinterpret_cast<void**>(&p)), S_OK);
  return p;
}

// Gives a test its own filter graph on the test clock with a single sound device. Tests write a
// file into the scratch folder, render it by name and query the graph for the interfaces they
// need.
class DirectShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::SetAudioDevices({"Headless Output"});
    layer::UseTestClock(true);
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&m_graph)),
              S_OK);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at its assertion, and then there may be no graph.
    if (m_graph) m_graph->Release();
    layer::UseTestClock(false);
  }
  // RenderFile takes a wide path, so the chars are widened one by one, which fits ASCII paths.
  HRESULT Render(const std::string& name) {
    const std::string path = (m_folder.Path() / name).string();
    std::u16string wide(path.begin(), path.end());
    return m_graph->RenderFile(wide.c_str(), nullptr);
  }
  // Root mean square of the left side over the next pulled frames, moving
  // the clock along with them.
  double PullRms(int frames) {
    double sum = 0;
    // One round is 441 frames, 10 ms at 44100 Hz. The sum is divided by the frames asked for, so
    // that number should be a multiple of 441: 4410 makes ten rounds, a tenth of a second.
    for (int done = 0; done < frames; done += 441) {
      layer::AdvanceTestClock(10);
      const std::vector<int16_t> out = layer::headless::PullAudio(441);
      // Samples are interleaved left and right, so a step of 2 stays on the left side.
      for (size_t i = 0; i < out.size(); i += 2) sum += double(out[i]) * out[i];
    }
    return std::sqrt(sum / frames) / 32768.0;
  }

  ScratchFolder m_folder;
  IGraphBuilder* m_graph = nullptr;
};

TEST_F(DirectShowTest, MusicIsRecognisedByContentWhateverItsName) {
  ASSERT_TRUE(zorvtest::WriteTone((m_folder.Path() / "MSC_001.dat").string(), Tone{0.5}));
  ASSERT_EQ(Render("MSC_001.dat"), S_OK);
  EXPECT_EQ(Render("MSC_001.dat"), VFW_E_WRONG_STATE);  // one file per graph
  // A graph without pictures still hands out the video interfaces; it is their methods that answer
  // "not connected".
  IBasicVideo* video = Query<IBasicVideo>(m_graph, IID_IBasicVideo);
  LONG width = 0;
  EXPECT_EQ(video->get_VideoWidth(&width), VFW_E_NOT_CONNECTED);
  video->Release();
  IVideoWindow* window = Query<IVideoWindow>(m_graph, IID_IVideoWindow);
  EXPECT_EQ(window->put_Visible(OATRUE), VFW_E_NOT_CONNECTED);
  window->Release();
  IMediaSeeking* seeking = Query<IMediaSeeking>(m_graph, IID_IMediaSeeking);
  LONGLONG duration = 0;
  ASSERT_EQ(seeking->GetDuration(&duration), S_OK);
  // Half a second is 5000000 units of 100 ns. The 30 ms of tolerance allow for an encoded length
  // that is not exact.
  EXPECT_NEAR(duration, 5000000, 300000);
  seeking->Release();
}

TEST_F(DirectShowTest, ContentTheDecodersCannotReadFailsRenderFile) {
  m_folder.Write("noise.dat", std::string(4096, '\x5A'));
  m_folder.Write("empty.dat", "");
  // The same graph is tried three times: a failed render must leave it free for another file, or
  // the later calls would answer VFW_E_WRONG_STATE. An empty file counts as unreadable, not as
  // missing.
  EXPECT_EQ(Render("noise.dat"), VFW_E_UNSUPPORTED_STREAM);
  EXPECT_EQ(Render("empty.dat"), VFW_E_UNSUPPORTED_STREAM);
  EXPECT_EQ(Render("missing.dat"), VFW_E_NOT_FOUND);
}

TEST_F(DirectShowTest, PlaysToCompletionOnTheClockAndSeekingStartsAgain) {
  ASSERT_TRUE(zorvtest::WriteTone((m_folder.Path() / "tone.ogg").string(), Tone{0.5}));
  ASSERT_EQ(Render("tone.ogg"), S_OK);
  IMediaControl* control = Query<IMediaControl>(m_graph, IID_IMediaControl);
  IMediaEventEx* events = Query<IMediaEventEx>(m_graph, IID_IMediaEventEx);
  IMediaSeeking* seeking = Query<IMediaSeeking>(m_graph, IID_IMediaSeeking);
  LONG code = 0;
  // Waiting makes sense on a running graph alone; before Run it is refused at once.
  EXPECT_EQ(events->WaitForCompletion(0, &code), VFW_E_WRONG_STATE);
  // The end is also posted to a window that asks for it.
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "GraphNotify";
  RegisterClassExA(&wc);
  HWND notify =
      CreateWindowExA(0, "GraphNotify", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
  // The 7 is handed back as lParam of the posted message, which is checked below.
  ASSERT_EQ(events->SetNotifyWindow(reinterpret_cast<OAHWND>(notify), WM_APP + 1, 7), S_OK);
  ASSERT_EQ(control->Run(), S_OK);
  layer::AdvanceTestClock(400);
  // 400 of 500 ms have been played, so the wait runs into its 50 ms limit.
  EXPECT_EQ(events->WaitForCompletion(50, &code), E_ABORT);
  layer::AdvanceTestClock(200);
  // The clock is past the end, but the decoder works in real time, hence the generous limit.
  ASSERT_EQ(events->WaitForCompletion(10000, &code), S_OK);
  EXPECT_EQ(code, EC_COMPLETE);
  LONG_PTR p1 = 0;
  LONG_PTR p2 = 0;
  // A successful wait leaves the event in the queue: it can be fetched once, and the next attempt
  // finds nothing.
  ASSERT_EQ(events->GetEvent(&code, &p1, &p2, 0), S_OK);
  EXPECT_EQ(code, EC_COMPLETE);
  EXPECT_EQ(events->GetEvent(&code, &p1, &p2, 0), E_ABORT);
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, notify, WM_APP + 1, WM_APP + 1, PM_REMOVE));
  EXPECT_EQ(message.lParam, 7);
  DestroyWindow(notify);
  // A seek while running clears the end; the clock goes on from there.
  LONGLONG start = 1000000;
  ASSERT_EQ(seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
            S_OK);
  EXPECT_EQ(events->WaitForCompletion(0, &code), E_ABORT);
  LONGLONG now = 0;
  ASSERT_EQ(seeking->GetCurrentPosition(&now), S_OK);
  EXPECT_EQ(now, 1000000);
  // 100 ms from the seek and 450 from here make 550, past the end again.
  layer::AdvanceTestClock(450);
  EXPECT_EQ(events->WaitForCompletion(10000, &code), S_OK);
  ASSERT_EQ(control->Stop(), S_OK);
  EXPECT_EQ(events->WaitForCompletion(0, &code), VFW_E_WRONG_STATE);
  seeking->Release();
  events->Release();
  control->Release();
}

TEST_F(DirectShowTest, SoundGoesIntoTheMixAtTheGraphsVolume) {
  ASSERT_TRUE(zorvtest::WriteTone((m_folder.Path() / "tone.flac").string(), Tone{2.0, 441.0, 0.5},
                                  zorvtest::ToneFormat::kFlac));
  ASSERT_EQ(Render("tone.flac"), S_OK);
  IMediaControl* control = Query<IMediaControl>(m_graph, IID_IMediaControl);
  IBasicAudio* audio = Query<IBasicAudio>(m_graph, IID_IBasicAudio);
  ASSERT_EQ(control->Run(), S_OK);
  // Waits until the decoder has delivered. Index 18 is the left sample of the tenth frame; a sine
  // starts at 0, so the first frame could not tell sound from silence.
  ASSERT_TRUE(Eventually([&] {
    const std::vector<int16_t> probe = layer::headless::PullAudio(10);
    return !probe.empty() && probe[18] != 0;
  }));
  // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2). The decoder runs
  // in real time beside the test clock, so a pull may find it behind: the
  // level is taken again until a tenth of a second holds it.
  const auto settlesAt = [&](double rms) {
    return Eventually([&] { return std::abs(PullRms(4410) - rms) < 0.01; });
  };
  EXPECT_TRUE(settlesAt(0.35355));
  // Volume is in hundredths of a decibel: -600 is -6 dB, a factor of 10^(-6/20) = 0.501187, which
  // brings the level to about 0.177.
  ASSERT_EQ(audio->put_Volume(-600), S_OK);
  EXPECT_TRUE(settlesAt(0.35355 * 0.501187));
  ASSERT_EQ(audio->put_Volume(-10000), S_OK);
  // No repeated tries here: a decoder that lags behind gives silence too.
  EXPECT_NEAR(PullRms(4410), 0.0, 0.0001);
  // 0 is full volume; a positive value would amplify and is refused.
  EXPECT_EQ(audio->put_Volume(1), E_INVALIDARG);
  control->Stop();
  audio->Release();
  control->Release();
}

TEST_F(DirectShowTest, MovieFramesReachItsVideoWindowOnTime) {
  Clip clip;
  // One picture for a colour at 10 frames a second, so the clip lasts 400 ms.
  clip.colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  ASSERT_TRUE(zorvtest::WriteClip((m_folder.Path() / "movie.wmv").string(), clip));
  ASSERT_EQ(Render("movie.wmv"), S_OK);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "MovieOwner";
  RegisterClassExA(&wc);
  HWND owner = CreateWindowExA(0, "MovieOwner", "movie", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  IVideoWindow* window = Query<IVideoWindow>(m_graph, IID_IVideoWindow);
  IBasicVideo* video = Query<IBasicVideo>(m_graph, IID_IBasicVideo);
  IBasicAudio* audio = Query<IBasicAudio>(m_graph, IID_IBasicAudio);
  IMediaControl* control = Query<IMediaControl>(m_graph, IID_IMediaControl);
  IMediaEvent* events = Query<IMediaEvent>(m_graph, IID_IMediaEvent);
  LONG w = 0;
  LONG h = 0;
  ASSERT_EQ(video->GetVideoSize(&w, &h), S_OK);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  EXPECT_EQ(audio->put_Volume(-100), E_NOTIMPL);  // no sound in this clip
  EXPECT_EQ(window->put_Owner(reinterpret_cast<OAHWND>(owner)), S_OK);
  // Set before Run, which would otherwise show the window by itself; the next checks need it
  // hidden until put_Visible.
  ASSERT_EQ(window->put_AutoShow(OAFALSE), S_OK);
  // Left, top, width and height: the bottom edge checked below is 20 + 96 = 116.
  ASSERT_EQ(window->SetWindowPosition(10, 20, 128, 96), S_OK);
  ASSERT_EQ(window->HideCursor(OATRUE), S_OK);
  ASSERT_EQ(control->Run(), S_OK);
  // Takes a fresh copy of the window's state at each call, so the waiting loops see new frames. It
  // needs a video window to exist, as at(0) throws on an empty list.
  const auto shown = [] { return layer::VideoWindows().at(0); };
  EXPECT_FALSE(shown().visible);  // auto-show off
  ASSERT_EQ(window->put_Visible(OATRUE), S_OK);
  // 10 frames a second: the picture due at 150 ms is the second one.
  const struct {
    uint32_t advance;
    int64_t time;
    uint32_t colour;
  } steps[] = {
      {50, 0, 0xFF0000}, {100, 1000000, 0x00FF00}, {100, 2000000, 0x0000FF}, {100, 3000000, 0xFFFFFF}};
  for (const auto& s : steps) {
    layer::AdvanceTestClock(s.advance);
    ASSERT_TRUE(Eventually([&] { return shown().frame.time == s.time; })) << s.time;
    const layer::VideoWindowState state = shown();
    EXPECT_EQ(state.owner, owner);
    EXPECT_TRUE(state.visible);
    EXPECT_TRUE(state.hideCursor);
    EXPECT_EQ(state.rect.left, 10);
    EXPECT_EQ(state.rect.bottom, 116);
    ASSERT_EQ(state.frame.width, 64);
    // Row 24, column 32 of a 64 x 48 picture: its centre, away from the edges.
    const uint32_t pixel = state.frame.argb[24 * 64 + 32];
    // Red, green and blue are compared one by one, with room for the losses of compression and
    // colour conversion.
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(int((pixel >> shift) & 0xFF), int((s.colour >> shift) & 0xFF), 24)
          << s.time << " " << shift;
  }
  // 550 ms in total, past the 400 ms of the clip.
  layer::AdvanceTestClock(200);
  LONG code = 0;
  EXPECT_EQ(events->WaitForCompletion(10000, &code), S_OK);
  EXPECT_EQ(code, EC_COMPLETE);
  // Full-screen mode covers the owner's client area.
  ASSERT_EQ(window->put_FullScreenMode(OATRUE), S_OK);
  RECT client{};
  GetClientRect(owner, &client);
  EXPECT_EQ(shown().rect.right, client.right);
  // Taking the owner away removes the video window from the layer's list, so nothing is attached
  // to the owner when it is destroyed below.
  EXPECT_EQ(window->put_Owner(0), S_OK);
  EXPECT_TRUE(layer::VideoWindows().empty());
  for (IUnknown* p : std::initializer_list<IUnknown*>{window, video, audio, control, events}) p->Release();
  DestroyWindow(owner);
}

TEST(DirectShowDevices, AudioRenderersAreNamedAfterTheSoundDevices) {
  layer::headless::SetAudioDevices({"Speakers"});
  ICreateDevEnum* devices = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                             reinterpret_cast<void**>(&devices)),
            S_OK);
  IEnumMoniker* list = nullptr;
  ASSERT_EQ(devices->CreateClassEnumerator(CLSID_AudioRendererCategory, &list, 0), S_OK);
  std::vector<std::u16string> names;
  IMoniker* moniker = nullptr;
  // Next answers S_OK as long as it delivers the one moniker asked for; any other result ends the
  // list.
  while (list->Next(1, &moniker, nullptr) == S_OK) {
    IPropertyBag* bag = nullptr;
    ASSERT_EQ(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag)),
              S_OK);
    VARIANT name;
    VariantInit(&name);
    ASSERT_EQ(bag->Read(u"FriendlyName", &name, nullptr), S_OK);
    // The string belongs to the variant, so it is copied before VariantClear frees it.
    names.emplace_back(name.bstrVal);
    VariantClear(&name);
    IBaseFilter* filter = nullptr;
    // A listed name must also lead to a filter that can be created.
    EXPECT_EQ(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter)),
              S_OK);
    filter->Release();
    bag->Release();
    moniker->Release();
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Default DirectSound Device", u"DirectSound: Speakers"}));
  list->Release();
  // The enumerator was released above because this call reuses its pointer. A class without
  // entries answers S_FALSE, which is a success code, so comparing with S_OK matters.
  EXPECT_EQ(devices->CreateClassEnumerator(CLSID_FilterGraph, &list, 0), S_FALSE);
  devices->Release();
  layer::headless::SetAudioDevices({"Headless Output"});
}

}  // namespace
