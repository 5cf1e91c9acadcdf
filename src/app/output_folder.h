// The output folder: where everything the program writes goes ("save obj.", Ctrl+S, relative
// `screenshot` and `save` paths), and the list of files written, which a batch run reports.
#pragma once

#include <string>
#include <vector>

namespace varnel::app {

struct OutputFolder {
  std::string directory = ".";       // --out, made and checked at start-up
  std::vector<std::string> written;  // the paths written by this run, in order, each once
};

// Where an output path goes: a relative path inside the folder, an absolute one as it is.
std::string OutputPath(const OutputFolder& folder, const std::string& path);
// The folder as messages name it: absolute, without "." components.
std::string FolderForMessages(const OutputFolder& folder);
// Notes a path written (again).
void RecordWritten(OutputFolder& folder, const std::string& path);

}  // namespace varnel::app
