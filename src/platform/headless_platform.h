// The headless backend: an in-memory client area of the screen's size, a message queue that
// scripts and tests feed, file-dialog answers fed the same way, recorded message boxes and a
// fixed time stamp. Batch runs and tests use it; it never waits on the wall clock.
#pragma once

#include <exception>

#include "platform/platform.h"

namespace varnel::platform {

// Raised by ExitProcess when the backend is told not to end the process (tests, batch runs).
// It obtains no memory, so that the end of a run that ran out of it still comes back.
struct ProcessExit : std::exception {
  explicit ProcessExit(int exit_code) noexcept : code(exit_code) {}
  const char* what() const noexcept override { return "process exit"; }
  int code;
};

class HeadlessPlatform final : public Platform {
 public:
  HeadlessPlatform(const Glyphs& font, ScreenSize screen);

  // When set, ExitProcess raises ProcessExit instead of ending the process.
  void SetExitThrows(bool throws) { exit_throws_ = throws; }
  // When set, a request with no queued answer finds no dialog program, as a desktop without
  // zenity or kdialog does; otherwise it is cancelled.
  void SetNoDialogProgram(bool missing) { no_dialog_program_ = missing; }
  const std::vector<std::string>& errors_shown() const { return errors_; }
  std::size_t queued() const { return queue_.size(); }
  bool window_exists() const { return window_exists_; }
  int sleeps() const { return sleeps_; }
  // The idle passes that would have waited for a message, and the frames' views presented.
  int waits() const { return waits_; }
  int presents() const { return presents_; }

  ScreenSize Screen() override { return screen_; }
  ScreenSize CreateMainWindow(std::string_view title, int width, int height) override;
  void DestroyMainWindow() override { window_exists_ = false; }
  void StretchBlit(const ImageView& picture, int x, int y, int width, int height) override {
    surface_.StretchBlit(picture, x, y, width, height);
  }
  void BlitOnWorkers(const ImageView& picture, int x, int y, Workers& workers) override {
    surface_.CopyOnWorkers(picture, x, y, workers);
    ++presents_;
  }
  void WriteText(int x, int y, std::string_view text, int scale) override { surface_.WriteText(x, y, text, scale); }
  using Platform::WriteText;
  const ClientSurface& Surface() const override { return surface_; }
  bool PeekMessage() override { return !queue_.empty(); }
  Message GetMessage() override;
  void ShowError(std::string_view text) override;

  void Sleep(int) override { ++sleeps_; }
  void WaitForMessage(int) override { ++waits_; }
  std::uint64_t TimeStamp() override { return 0x0123456789ABCDEFull; }
  [[noreturn]] void ExitProcess(int code) override;

 protected:
  std::optional<std::string> RunDialog(DialogPurpose, std::span<const FileFilter>, std::string_view,
                                       bool& dialog_missing) override {
    // There is nobody to ask: the request is cancelled.
    dialog_missing = no_dialog_program_;
    return std::nullopt;
  }

 private:
  ScreenSize screen_;
  ClientSurface surface_;
  std::vector<std::string> errors_;
  bool exit_throws_ = false;
  bool no_dialog_program_ = false;
  bool window_exists_ = false;
  int sleeps_ = 0;
  int waits_ = 0;
  int presents_ = 0;
};

}  // namespace varnel::platform
