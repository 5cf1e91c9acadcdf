// The desktop backend on SDL2: one resizable window whose client area mirrors a ClientSurface,
// SDL events translated into the system's messages (keys as Windows virtual-key codes), error
// message boxes, and the zenity or kdialog file dialog.
#pragma once

#include <memory>

#include "platform/platform.h"

struct SDL_Window;
union SDL_Event;

namespace varnel::platform {

class SdlPlatform final : public Platform {
 public:
  // Initialises SDL's video; raises NoWindow with the reason when there is no display (no
  // DISPLAY or WAYLAND_DISPLAY, or SDL finds only its offscreen driver).
  // screen_override, when non-zero, replaces the measured screen size.
  SdlPlatform(const Glyphs& font, ScreenSize screen_override);
  ~SdlPlatform() override;

  ScreenSize Screen() override;
  // GDK_SCALE, QT_SCALE_FACTOR or the X resource Xft.dpi (ScaleOfDesktop).
  int DesktopScale() override;
  ScreenSize CreateMainWindow(std::string_view title, int width, int height) override;
  void DestroyMainWindow() override;
  void SetMinimumClientSize(int width, int height) override;
  void StretchBlit(const ImageView& picture, int x, int y, int width, int height) override;
  void BlitOnWorkers(const ImageView& picture, int x, int y, Workers& workers) override;
  void WriteText(int x, int y, std::string_view text, int scale) override;
  using Platform::WriteText;
  const ClientSurface& Surface() const override { return surface_; }
  bool PeekMessage() override;
  Message GetMessage() override;
  void ShowError(std::string_view text) override;

  void Sleep(int milliseconds) override;
  void WaitForMessage(int milliseconds) override;
  std::uint64_t TimeStamp() override;
  [[noreturn]] void ExitProcess(int code) override;

 protected:
  std::optional<std::string> RunDialog(DialogPurpose purpose, std::span<const FileFilter> filters,
                                       std::string_view initial, bool& dialog_missing) override;

 private:
  void Translate(const SDL_Event& event);
  void Show(int x, int y, int width, int height);

  ScreenSize screen_override_;
  ClientSurface surface_;
  SDL_Window* window_ = nullptr;
};

// Translates an SDL key code into a Windows virtual-key code; 0 for keys without one.
std::uint32_t VirtualKeyFromSdl(std::int32_t sdl_keycode);
// The Ctrl and Shift bits of SDL's modifier state (either key of each pair).
std::uint8_t ModifiersFromSdl(std::uint16_t sdl_mod);

// Runs zenity, then kdialog, as a child process with an argument vector (never a shell) and
// returns the chosen path. Sets dialog_missing when neither program could be started.
std::optional<std::string> RunFileDialog(std::span<const FileFilter> filters, std::string_view initial,
                                         bool& dialog_missing, DialogPurpose purpose = DialogPurpose::Open);
// The arguments the dialog programs get, for tests: both letter cases of every pattern; the save
// dialog (zenity --save, kdialog --getsavefilename) asks before it replaces a file.
std::vector<std::string> ZenityArguments(std::span<const FileFilter> filters, std::string_view initial,
                                         DialogPurpose purpose = DialogPurpose::Open);
std::vector<std::string> KdialogArguments(std::span<const FileFilter> filters, std::string_view initial,
                                          DialogPurpose purpose = DialogPurpose::Open);

}  // namespace varnel::platform
