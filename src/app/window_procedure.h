// The window procedure: the system's only input path. Mouse and key messages become button
// presses, selections and drags; the pressed button's command runs at the end of the message.
#pragma once

#include "platform/platform.h"

namespace varnel::app {

struct System;

// Handles one message, then runs the pending command (RunPendingCommand).
void WindowProcedure(System& system, const platform::Message& message);
// Runs the command of PendingCommand, if it has one, and clears PendingCommand.
void RunPendingCommand(System& system);

}  // namespace varnel::app
