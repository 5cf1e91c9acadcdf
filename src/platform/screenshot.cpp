// Screenshot file names and the write that never replaces an earlier screenshot.

#include "platform/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace varnel::platform {

namespace {

std::string Stem(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char stem[32];
  std::strftime(stem, sizeof stem, "varnel-%Y-%m-%d-%H%M%S", &local);
  return stem;
}

}  // namespace

std::string ScreenshotName(std::time_t now) { return Stem(now) + ".png"; }

std::optional<std::string> WriteScreenshot(const ClientSurface& surface, const std::string& directory, std::time_t now) {
  const std::string stem = (directory.empty() ? std::string() : directory + "/") + Stem(now);
  for (int n = 1; n < 1000; ++n) {
    std::string path = stem;
    if (n > 1) path.append("-").append(std::to_string(n));
    path.append(".png");
    // Claim the name first (O_EXCL): a name taken meanwhile is never written over.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    ::close(fd);
    if (WritePng(surface, path)) return path;
    ::unlink(path.c_str());
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace varnel::platform
