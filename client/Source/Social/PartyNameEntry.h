// The test a party name typed into the create or rename window passes
// before it is sent; each refusal is a system line.
#pragma once

#include <string>

// True when the name may be sent.
bool CheckPartyNameEntry(const std::u16string& name);
