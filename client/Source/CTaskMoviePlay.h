// Task 23: a movie the game server started in the field, played from
// "resource/" over the frame. After its first second the player may skip
// it; the task ends itself when the movie is over.
#pragma once

#include <Gam_CNTask.h>

#include <cstdint>
#include <memory>
#include <string>

class CVideoWindowMsgCallback;

class CTaskMoviePlay : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 23;
  enum : uint32_t { kIdle = 0, kStarted = 1, kPlaying = 2, kStopping = 3 };
  // Skipping is possible from this many milliseconds on.
  static constexpr uint32_t kSkipDelayMs = 1000;

  // The movie's name below "resource/".
  explicit CTaskMoviePlay(std::string strName);
  ~CTaskMoviePlay() override;
  // Starts the movie; a movie that cannot start ends the task.
  void Init() override;
  // Follows the movie to its end; the player's skip keys stop it.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
  // The holder goes.
  void Term() override;
  // While it plays: stops it; true when the movie is stopping.
  bool StopMovie();
  // StopMovie of the task 23 of the task system, when there is one.
  static bool StopRunningMovie(qvk::CNTaskSys* pTaskSys);

  uint32_t GetState() const { return m_nState; }
  bool IsFinished() const { return m_bFinished; }

 private:
  bool StartMovie();
  void DropHolder();
  // Space with the window focused, Return without Alt focused, or a mouse
  // button in the client area.
  static bool IsSkipPressed();

  uint32_t m_nState = kIdle;
  std::string m_strFile;
  bool m_bFinished = false;
  uint32_t m_dwStartTime = 0;
  std::unique_ptr<CVideoWindowMsgCallback> m_pVideo;
};
