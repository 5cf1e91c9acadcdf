// A render header that includes only what lies below it.
#pragma once

#include "raster/raster_worker.h"
#include "render/frame_input.h"
