// The per-window data block that each window of the plug-in's type carries in its data cell.
#pragma once

#include "shell/platform.h"
#include "shell/plugin_records.h"

#include <cstdint>

void ORB_CALL CreateDataHook(std::uint32_t kindTag, std::uint32_t typeTag, DataCell** cellSlot);
void ORB_CALL DestroyDataHook(DataCell* cell);
