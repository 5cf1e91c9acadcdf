// The program's exit statuses, in one place: batch runs tell from them how a file's run ended.
#pragma once

namespace varnel::app {

inline constexpr int kExitOk = 0;             // the quit message (or a cancelled start-up dialog)
inline constexpr int kExitReadError = 1;      // the start-up object file could not be used
inline constexpr int kExitNoWindow = 1;       // the desktop backend could not open its window
inline constexpr int kExitBadInput = 2;       // a bad command line, script file or script line
inline constexpr int kExitMemory = 3;         // the fatal memory exit ("Memory fail.")
inline constexpr int kExitSomeFilesFailed = 4;  // a batch run in which some files did not succeed

}  // namespace varnel::app
