// Every assertion report the engine makes while a test runs is recorded. A
// test fails on a report it did not declare with ExpectAssert, and on a
// declared report that never came.
#pragma once

#include <string>

namespace testsupport {

// Count for ExpectAssert: one report or more.
constexpr int kOneOrMore = -1;

// The running test expects `count` reports (exactly that many, or
// kOneOrMore) that `text` names: their condition as written ("pDst != 0"),
// or the source file's name and the condition ("Gam_Pkd.cpp: 0"), or a part
// of their message. Texts are compared as UTF-8.
void ExpectAssert(const std::string& text, int count = 1);

// Hooks the recorder into the engine and into the test run; the test main
// calls it once.
void InstallAssertRecorder();

}  // namespace testsupport
