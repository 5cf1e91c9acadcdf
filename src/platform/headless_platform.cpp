// The headless backend.

#include "platform/headless_platform.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace varnel::platform {

HeadlessPlatform::HeadlessPlatform(const Glyphs& font, ScreenSize screen)
    : screen_(screen), surface_(font) {
  errors_.reserve(16);  // room for the records of the first boxes, the fatal one among them
}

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
  // Printed first, then recorded: the fatal memory error comes here with nothing left to obtain.
  // The room kept for the records and the short text's own room in the string (a few words
  // long) need none; should a record need memory that cannot be had, it alone is missing.
  std::fprintf(stderr, "varnel: %.*s\n", static_cast<int>(text.size()), text.data());
  try {
    errors_.emplace_back(text);
  } catch (const std::bad_alloc&) {
  }
}

void HeadlessPlatform::ExitProcess(int code) {
  if (exit_throws_) throw ProcessExit(code);
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

}  // namespace varnel::platform
