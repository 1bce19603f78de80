// The order in which each record's fields are read from its container.
#pragma once

#include "PropertyReader.h"
#include "SysInfoRecords.h"

void ReadFields(PropertyReader& reader, t_SysInfo& info);
void ReadFields(PropertyReader& reader, t_DisplayInfo& info);
void ReadFields(PropertyReader& reader, t_DxvaDeinterlaceCaps& info);
void ReadFields(PropertyReader& reader, t_SoundInfo& info);
void ReadFields(PropertyReader& reader, t_SoundCaptureInfo& info);
