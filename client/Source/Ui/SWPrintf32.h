// Wide formatted printing into a 32-unit buffer, for the short numbers and
// labels drawn by the windows.
#pragma once

// The length when the text fits; otherwise (or when formatting fails) the
// buffer ends at its last unit and the result is 31.
int SWPrintf32(char16_t (&buffer)[32], const char16_t* pszFormat, ...);
