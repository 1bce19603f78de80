// The options tool's resources as code: dialog 103 and its control ids.
#pragma once

#include <layer/resources.h>

enum : int {
  IDD_OPTION = 103,
  IDC_FULLSCREEN = 1000,
  IDC_WINDOWED = 1001,
  IDC_RESOLUTION = 1002,
  IDC_DEFAULTS = 1005,
  IDC_REFRESH = 1009,
  IDC_SYSCURSOR = 1010,
  IDC_SET = 4,
  IDC_CANCEL = 3,
};

const layer::ResourceTable& OptionResources();
