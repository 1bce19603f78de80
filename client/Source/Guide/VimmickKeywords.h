// The words of the guide book's page files: poses, commands, actions, timer
// slots, lock types, layout kinds and layout items, each a table whose index
// is the value a page keeps.
#pragma once

#include <cstdint>
#include <string>

enum class EVimmickWords { Pose, Command, Action, TimerSlot, LockType, LayoutKind, LayoutItem, RowKey };

// Guide poses (also the ids of the guide's animations).
enum EVimmickPose : int32_t {
  kPoseNone = 0,
  kPoseIdol1 = 1,
  kPoseIdol2 = 2,
  kPoseWai = 3,
  kPoseNiko = 4,
  kPosePun = 5,
  kPoseTehe = 6,
  kPoseBikkuri = 7,
  kPoseNemui = 8,
};

// Commands: 1 to 5 buttons, 6 to 15 select choices; 39 the balloon's close box.
enum EVimmickCommand : int32_t {
  kCmdButton1 = 1,
  kCmdSelect1 = 6,
  kCmdTalkOk = 28,
  kCmdCloseBox = 39,
};

enum EVimmickAction : int32_t {
  kExecNone = 0,
  kExecPageChange = 1,
  kExecExit = 2,
  kExecUrl = 3,
  kExecHelp = 4,
  kExecCallback = 5,
  kExecVimmickType = 6,
  kExecAnimeFadeOut = 7,
  kExecAnimeFadeIn = 8,
};

constexpr int kVimmickTimerSlots = 17;

enum EVimmickLayoutKind : int32_t {
  kLayoutFree = 0,
  kLayoutArea = 1,
  kLayoutDebug = 2,
  kLayoutDebugCheckFunc = 3,
  kLayout1 = 4,
  kLayout2 = 5,
  kLayout3 = 6,
  kLayout4 = 7,
  kLayout5 = 8,
  kLayoutCheckOnly = 9,
};

enum EVimmickLayoutItem : int32_t {
  kItemPage = 0,
  kItemMinimize = 1,
  kItemImage = 2,
  kItemText = 3,
  kItemText1 = 4,
  kItemText6 = 9,
  kItemText10 = 13,
  kItemMenu = 14,
  kItemBtnNext = 15,
  kItemBtnBack = 16,
  kItemBtnRetry = 17,
  kItemBtnOk = 18,
  kItemBtnClose = 19,
  kItemBtnRetryOk = 20,
  kItemBtnBackNext = 21,
  kItemBlank4 = 22,
  kItemBlank8 = 23,
  kItemBlank16 = 24,
  kItemBlank24 = 25,
  kItemBlank32 = 26,
  kItemAnime1 = 27,
  kItemAnime5 = 31,
};

// Row keys of a page file.
enum EVimmickRowKey : int32_t {
  kRowVersion,
  kRowPageNum,
  kRowPage,
  kRowLayout,
  kRowText,
  kRowImage,
  kRowImageUvwh,
  kRowAnime,
  kRowSelect,
  kRowCommand,
  kRowTimerEvent,
  kRowVimmickType,
  kRowLockType,
  kRowWindowW,
};

// The index of the first name of the table that matches the cell without
// regard to case; -1 when none does.
int32_t FindVimmickWord(EVimmickWords table, const std::u16string& cell);
// The same, 0 for no match (how page cells are read).
int32_t VimmickWordOr0(EVimmickWords table, const std::u16string& cell);
