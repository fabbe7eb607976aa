// The per-frame main function: builds the whole display in the host's frame.
#pragma once

#include "raster/frame_buffer.h"
#include "shell/platform.h"
#include "shell/plugin_records.h"

void ORB_CALL DrawHook(WindowHandle window, FrameBuffer* frame);
