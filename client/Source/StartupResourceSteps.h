// The resource steps of the start-up mode: fonts, sprite resources, the
// cursor, emote and face loads of the game-system step, and the failure box.
// Each step stores its failure text in the mode data.
#pragma once

class CTaskModeDataStartup;

// The font settings, then the private font files.
bool RunFontSettingsStep(CTaskModeDataStartup& data);
// The interface fonts on the graphics and the font manager.
bool RunFontStep(CTaskModeDataStartup& data);
// The character resource sets of the static game data.
bool RunSpriteResourceStep(CTaskModeDataStartup& data);
// The animated cursor with its shapes, the emote list, the UI manager, the
// status drawing, the field effects, the faces and the face palettes, each
// with its log line; false at the first failure, whose text
// the mode data keeps for standard error.
bool RunResourceLoads(CTaskModeDataStartup& data);
// What failed on standard error, the failure box and its log line; the
// stored game error 39 then closes the program through the error watch.
void ShowStartupError(const CTaskModeDataStartup& data);
