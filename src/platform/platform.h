// The platform interface: the window, picture, input, dialog and process services the system's
// logic needs, with a desktop (SDL2) and a headless backend. Nothing above this layer knows which
// backend runs.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/client_surface.h"

namespace varnel::platform {

enum class MessageKind : std::uint8_t {
  Size,         // x, y: the new client width and height
  Paint,        // the window needs repainting
  LeftDown,     // x, y: client coordinates
  LeftUp,
  RightDown,
  RightUp,
  MouseMove,
  KeyDown,      // key: a Windows virtual-key code; modifiers: the Ctrl and Shift keys held
  Drop,         // path: a file dropped on the window; modifiers: the keys held while dropping
  Destroy,      // the window is being closed
  Quit,         // code: the exit code posted with the quit request
};

// The modifier keys held with a key press or a drop, as bits.
inline constexpr std::uint8_t kCtrlHeld = 1;
inline constexpr std::uint8_t kShiftHeld = 2;

struct Message {
  MessageKind kind = MessageKind::Paint;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t key = 0;
  int code = 0;
  std::uint8_t modifiers = 0;  // kCtrlHeld | kShiftHeld
  std::string path{};          // Drop only
};

// One filter of an open-file request: a description and a pattern such as "*.3ds". Backends
// match patterns in both letter cases.
struct FileFilter {
  std::string_view description;
  std::string_view pattern;
};

// What a file dialog asks for: an existing file to read, or a file to write.
enum class DialogPurpose : std::uint8_t { Open, Save };

// Raised by a desktop backend that cannot open its window (no display, no window system).
struct NoWindow : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The screen size the layout is derived from.
  virtual ScreenSize Screen() = 0;
  // The integer scale the desktop asks for on a screen of many pixels per inch: 1 where it asks
  // for none, and always 1 for the headless backend (its runs do not depend on the desktop).
  virtual int DesktopScale() { return 1; }
  // Creates and shows the one window with a client area of about width x height and returns the
  // client size it really got (the caller handles it as the size message of window creation).
  virtual ScreenSize CreateMainWindow(std::string_view title, int width, int height) = 0;
  virtual void DestroyMainWindow() = 0;
  // The window cannot be made smaller than a client area of width x height (the desktop's
  // resizing stops there; a size message may still report less, and drawing then clips).
  virtual void SetMinimumClientSize(int width, int height) {
    (void)width;
    (void)height;
  }

  // Copies (stretching if the sizes differ) a top-down 32-bit picture, blue in the lowest byte,
  // to the client rectangle at (x, y) of size width x height, and shows it at once.
  virtual void StretchBlit(const ImageView& picture, int x, int y, int width, int height) = 0;
  // The same for a picture of its own size (no stretch), copied by the workers a quarter of its
  // rows each, then shown at once: the frame's view, whose lines the render's workers have just
  // written. The same pixels as StretchBlit(picture, x, y, picture.width, picture.height).
  virtual void BlitOnWorkers(const ImageView& picture, int x, int y, Workers& workers) {
    (void)workers;
    StretchBlit(picture, x, y, picture.width, picture.height);
  }
  // Writes a short text at (x, y) of the client area, dark on light like a default window text,
  // each pixel of the font drawn as a square of scale x scale.
  virtual void WriteText(int x, int y, std::string_view text, int scale) = 0;
  void WriteText(int x, int y, std::string_view text) { WriteText(x, y, text, 1); }
  // The client area as it is now shown (for screenshots).
  virtual const ClientSurface& Surface() const = 0;

  // True when a message is waiting; removes nothing.
  virtual bool PeekMessage() = 0;
  // Removes and returns the next message, waiting for one if needed.
  virtual Message GetMessage() = 0;
  // Queues a message as if the window system had sent it (scripts use this).
  void PostMessage(const Message& message) { queue_.push_back(message); }
  // Queues the quit message with an exit code.
  void PostQuit(int code) {
    Message m{MessageKind::Quit};
    m.code = code;
    queue_.push_back(m);
  }
  // Asks for a Paint message for the whole window; requests merge while one waits, as invalid
  // regions do.
  void RequestRepaint() {
    for (const Message& m : queue_)
      if (m.kind == MessageKind::Paint) return;
    queue_.push_back(Message{MessageKind::Paint});
  }

  // A modal message box with an error icon and an OK button.
  virtual void ShowError(std::string_view text) = 0;
  // Asks the user for an existing file; nothing when the request is cancelled or impossible. A
  // queued answer is taken first. When the backend has no dialog program to ask with, the caller's
  // no_dialog_text (what to do instead, which depends on what the file is for) is shown in a
  // message box and the request is cancelled.
  std::optional<std::string> AskOpenFile(std::span<const FileFilter> filters, std::string_view initial,
                                         std::string_view no_dialog_text) {
    return Ask(DialogPurpose::Open, filters, initial, no_dialog_text);
  }
  // The same for a file to write (the desktop's save dialog, which asks before replacing a file);
  // `initial` is the name it proposes. Queued answers serve both kinds of request.
  std::optional<std::string> AskSaveFile(std::span<const FileFilter> filters, std::string_view initial,
                                         std::string_view no_dialog_text) {
    return Ask(DialogPurpose::Save, filters, initial, no_dialog_text);
  }
  // Answers the next open-file requests in order, before any dialog is shown: a path, or
  // nothing for a cancelled request (scripts use this).
  void QueueFileAnswer(std::optional<std::string> answer) { answers_.push_back(std::move(answer)); }

  virtual void Sleep(int milliseconds) = 0;
  // Returns when a message is waiting (PeekMessage would say so), or after about `milliseconds`
  // without one. The headless backend, whose messages come from its script, returns at once.
  virtual void WaitForMessage(int milliseconds) = 0;
  virtual std::uint64_t TimeStamp() = 0;
  // Ends the process with the code, without returning.
  [[noreturn]] virtual void ExitProcess(int code) = 0;

 protected:
  // Messages waiting for the main loop, oldest first.
  std::deque<Message> queue_;

  // The backend's dialog for the purpose: the chosen path, or nothing when cancelled;
  // dialog_missing set when it has no dialog program to run.
  virtual std::optional<std::string> RunDialog(DialogPurpose purpose, std::span<const FileFilter> filters,
                                               std::string_view initial, bool& dialog_missing) = 0;

  // Takes the next queued answer, if any.
  bool TakeFileAnswer(std::optional<std::string>& answer) {
    if (answers_.empty()) return false;
    answer = std::move(answers_.front());
    answers_.pop_front();
    return true;
  }

 private:
  std::optional<std::string> Ask(DialogPurpose purpose, std::span<const FileFilter> filters, std::string_view initial,
                                 std::string_view no_dialog_text) {
    std::optional<std::string> answer;
    if (TakeFileAnswer(answer)) return answer;
    bool dialog_missing = false;
    answer = RunDialog(purpose, filters, initial, dialog_missing);
    if (dialog_missing) ShowError(no_dialog_text);
    return answer;
  }

  std::deque<std::optional<std::string>> answers_;
};

}  // namespace varnel::platform
