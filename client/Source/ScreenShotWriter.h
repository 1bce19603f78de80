// The one place screen shots are written: what the device shows goes into
// the folder as "snap" followed by the local date and time, in the image
// format of the option ScreenShotFormat. A display in a window saves its
// back buffer, a full-screen one its front buffer.
#pragma once

// False when there is no device or the file could not be written. A null
// or empty folder is the current one; a missing folder is created.
bool SaveScreenShot(const char* pszFolder);
