// What the movie task and the title's opening movie share: a video holder
// started on a data file and kept in the game's message router while it
// lives.
#pragma once

#include <memory>
#include <string>

class CVideoWindowMsgCallback;

// The holder playing the file below the data folder at full volume; null
// when the file is missing or the movie cannot start.
std::unique_ptr<CVideoWindowMsgCallback> StartMovieHolder(const std::string& strFile);
// Stops the holder, takes it out of the router and deletes it.
void DropMovieHolder(std::unique_ptr<CVideoWindowMsgCallback>& pHolder);
// Asks the holder's player to stop.
void StopMoviePlayer(const CVideoWindowMsgCallback* pHolder);
