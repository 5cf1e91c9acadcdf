// The headless backend.

#include "platform/headless_platform.h"

#include <cstdio>
#include <cstdlib>

namespace varnel::platform {

HeadlessPlatform::HeadlessPlatform(const Glyphs& font, ScreenSize screen)
    : screen_(screen), surface_(font) {}

ScreenSize HeadlessPlatform::CreateMainWindow(std::string_view, int width, int height) {
  // The client area is exactly the requested size.
  window_exists_ = true;
  surface_.Resize(width, height);
  return {width, height};
}

Message HeadlessPlatform::GetMessage() {
  // With nothing queued, a real message loop would wait forever; a batch run ends instead.
  if (queue_.empty()) return Message{MessageKind::Quit};
  Message m = queue_.front();
  queue_.pop_front();
  if (m.kind == MessageKind::Size) surface_.Resize(m.x, m.y);
  return m;
}

void HeadlessPlatform::ShowError(std::string_view text) {
  errors_.emplace_back(text);
  std::fprintf(stderr, "varnel: %.*s\n", static_cast<int>(text.size()), text.data());
}

void HeadlessPlatform::ExitProcess(int code) {
  if (exit_throws_) throw ProcessExit(code);
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

}  // namespace varnel::platform
