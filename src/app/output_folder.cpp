// The output folder's paths and the list of files written.

#include "app/output_folder.h"

#include <algorithm>
#include <filesystem>

namespace varnel::app {

std::string OutputPath(const OutputFolder& folder, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  // The path stays bare here, so the default folder gives "a.obj" and not "./a.obj".
  if (folder.directory.empty() || folder.directory == ".") return path;
  return folder.directory + (folder.directory.back() == '/' ? "" : "/") + path;
}

std::string FolderForMessages(const OutputFolder& folder) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder.directory.empty() ? "." : folder.directory, error);
  if (error) return folder.directory;
  std::string text = absolute.lexically_normal().string();
  // Normalising "/tmp/." leaves "/tmp/", so the trailing slash is dropped; the size test keeps the
  // root "/" whole.
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

void RecordWritten(OutputFolder& folder, const std::string& path) {
  // Paths compare as exact text, so "a.obj" and "./a.obj" are two entries; a rewritten file keeps
  // its first place.
  if (std::find(folder.written.begin(), folder.written.end(), path) == folder.written.end())
    folder.written.push_back(path);
}

}  // namespace varnel::app
