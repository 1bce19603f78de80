// Cosine and sine at the 17 angles a 16-segment loop visits: from 0 by the
// step (in the loop's unit, times the factor to radians), accumulated as the
// loops accumulate it. The same for every element, so the draws work them
// out once instead of a sine and a cosine a segment a draw.
#pragma once

struct t_EffectSegmentAngles {
  float c[17], s[17];

  static t_EffectSegmentAngles Make(float fStep, float fToRad);
};
