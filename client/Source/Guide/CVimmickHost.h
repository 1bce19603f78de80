// What the guide frame reaches outside itself: its reports to the game
// server (message 311), the web pages and the help pages, the full-screen
// test, the play-screen windows its command checks look at, the own
// character's last chat line and the listing of the page files. Each
// operation does the game's own thing; tests put their own in its place.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>
#include <vector>

class CGWBase;

class CVimmickHost {
 public:
  virtual ~CVimmickHost() = default;

  virtual void ReportPageShown(uint32_t dwRequester, int32_t nFile, int32_t nIndex);
  virtual void ReportTriggerEnd(uint32_t dwRequester, int32_t nResult);
  virtual void OpenWebPage(int32_t nIndex);
  virtual bool IsHelpPagesOpen();
  virtual void OpenHelpPages(const RECT& rcBrowser, int nMode);
  virtual void CloseHelpPages();
  virtual bool IsFullScreen();
  // The play-screen window of that id, or null.
  virtual CGWBase* FindPlayWindow(uint32_t dwId);
  // The own character's last chat line, emptied; false when there is none.
  virtual bool TakeOwnChatLine();
  // Forgets the own character's last chat line.
  virtual void ClearOwnChatLine();
  // The numbers of the "vpd*.csv" files in "Help/CSV", in the order found.
  virtual std::vector<int32_t> ListPageFiles();
};

// The number between "vpd" and ".csv" of a file name; false when the name
// does not hold both with something between them.
bool ParsePageListName(const std::string& name, int32_t& nNumber);
