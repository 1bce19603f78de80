// The button size the growth windows lay out with: the toolkit's button
// margin (24) + 52 wide, its button height high.
#pragma once

constexpr int kGrowthButtonW = 24 + 52;
constexpr int kGrowthButtonH = 24;
