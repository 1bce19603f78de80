// The keys of the packed archives and of the NG-word lists are settings of
// the client's settings file ("./userdata/gameoption.ini", section
// "DataKeys", keys "Archive" and "NgWords"), read at start-up; their
// defaults are the keys the shipped files are made with.
#pragma once

#include <string>

extern const char kClientSettingsFile[];

// The packed-archive key; default "brim tav".
std::string GetArchiveKeySetting();
// The NG-word lists' key as code page 932 text; default the filter key.
std::string GetNgWordKeySetting();
