// The services that mesh commands and analyses use besides the data they work on: the one
// allocation path, progress messages and the worker threads.
#pragma once

#include "app/progress.h"
#include "platform/memory.h"
#include "render/workers.h"

namespace varnel {

struct Services {
  Memory& memory;
  app::Progress& progress;
  render::Workers& workers;
};

}  // namespace varnel
