// The program's entry: the command line, then a thumbnail, a batch run or one session.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/command_line.h"
#include "app/exit_codes.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/thumbnail.h"
#include "platform/files.h"

// Turns the command line and a few environment variables into one run and returns its exit code.
// Each check that fails prints its reason to stderr and ends the program before any run starts.
// Help, version and thumbnail leave early, so they need no output folder; batch runs and sessions
// share the options filled in after that.
int main(int argc, char** argv) {
  using namespace varnel;
  std::string error;
  std::optional<app::CommandLine> line =
      app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::fprintf(stderr, "varnel: %s\n%s", error.c_str(), app::UsageText());
    return app::kExitBadInput;
  }
  // Runs before the help test, so a limit that is refused ends even a help request with
  // kExitBadInput.
  if (!app::ResolveMemoryLimit(*line, std::getenv("VARNEL_MEMORY_LIMIT"), error)) {
    std::fprintf(stderr, "varnel: %s\n", error.c_str());
    return app::kExitBadInput;
  }
  if (line->help) {
    std::fputs(app::UsageText(), stdout);
    return app::kExitOk;
  }
  if (line->version) {
    std::puts("varnel " VARNEL_VERSION);
    return app::kExitOk;
  }
  // front() needs at least one object file; nothing here tests for it, so ParseCommandLine has to
  // ensure it.
  if (line->thumbnail_size)
    return app::RunThumbnail(*line->thumbnail_size, line->object_files.front(), line->thumbnail_output, line->threads);

  app::SessionOptions session;
  if (line->script) {
    session.script = app::Script::Load(*line->script, error);
    if (!session.script) {
      std::fprintf(stderr, "varnel: %s\n", error.c_str());
      return app::kExitBadInput;
    }
  }
  // The output folder is made and checked now, not at the first save.
  if (const std::string why = platform::PrepareWritableFolder(line->out); !why.empty()) {
    std::fprintf(stderr, "varnel: cannot write into the output folder %s: %s\n", line->out.c_str(), why.c_str());
    return app::kExitBadInput;
  }
  session.headless = line->headless;
  session.size = line->size;
  session.start.seed = line->seed;
  session.start.threads = line->threads;
  session.start.memory_limit = line->memory_limit;
  session.start.scale = line->scale;
  session.start.output_directory = line->out;
  session.start.plain_sse2 = app::PlainSse2Asked(std::getenv("VARNEL_NO_SSE42"));
  if (line->batch()) return app::RunBatch(session, line->object_files, line->out, line->json);
  // A session opens only the first file; the batch run above takes the whole list.
  if (!line->object_files.empty()) session.start.object_file = line->object_files.front();
  return app::RunSession(std::move(session));
}
