// Start-up, the window layout on resize, the main loop and shut-down.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace varnel::app {

struct System;
class Script;

struct StartOptions {
  std::optional<std::uint16_t> seed;        // Rng16's seed instead of the time stamp
  std::optional<std::string> object_file;   // read instead of asking with the dialog
  std::optional<std::uint32_t> threads{};   // the worker threads' cap; default: the processors
  std::string output_directory = ".";       // made and checked before start-up (--out)
  bool plain_sse2 = false;  // the plain SSE2 path even where the processor has SSE4.2
  std::optional<std::uint64_t> memory_limit;  // the memory budget; default: the system's
  std::optional<int> scale;  // the panel's and the texts' enlargement; default: the desktop's (1 headless)
};

// The processor path, decided once for the run: with SSE4.2 (and the plain path not asked for)
// the SSE4.1 spans and every drawing model, otherwise the plain SSE2 path and only the models
// offered on any processor ("dr. model"'s state count). Start-up's first step; harnesses that
// set a system up without start-up call it too.
void ChooseProcessorPath(System& system, bool plain_sse2);

// Whether the environment's VARNEL_NO_SSE42 value (null when unset) asks for the plain SSE2 path:
// any value but empty and "0".
bool PlainSse2Asked(const char* no_sse42);

inline constexpr char kWindowTitle[] = "Ordo Lucis Et Umbra";

// The start-up steps in their order, up to the first full panel drawing. Raises MemoryFailure
// when a block cannot be obtained; a start-up read failure ends the process (exit status 1).
void StartUp(System& system, const StartOptions& options);
// The size message: the client width (sign-extended low 16 bits) and height plus the 30 rows of
// the top band, each held to 440 .. 16384, through the layout rule; headers refilled and the
// client area painted with the background. Planes are reserved again when the view outgrows
// them; when the new planes do not fit the memory budget, the layout stays as it was and the
// top band says so.
void RelayoutView(System& system, std::int32_t client_width, std::int32_t client_height);
// One frame per pass, the idle sleep, at most one message per pass; returns the quit code.
int RunMainLoop(System& system, Script* script);
// Closes the window and ends the process with the code.
[[noreturn]] void ShutDown(System& system, int code);

}  // namespace varnel::app
