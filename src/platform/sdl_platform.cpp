// The desktop backend on SDL2.

#include "platform/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <x86intrin.h>

#include "platform/desktop_scale.h"
#include "platform/key_codes.h"

namespace varnel::platform {

namespace {

Message MouseMessage(MessageKind kind, int x, int y) {
  Message m{kind};
  m.x = x;
  m.y = y;
  return m;
}

}  // namespace

std::uint32_t VirtualKeyFromSdl(std::int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z) return vk::Letter(static_cast<char>('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return vk::Digit(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::Function(1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE: return vk::kBackspace;
    case SDLK_TAB: return vk::kTab;
    case SDLK_RETURN: return vk::kReturn;
    case SDLK_PAUSE: return vk::kPause;
    case SDLK_ESCAPE: return vk::kEscape;
    case SDLK_SPACE: return vk::kSpace;
    case SDLK_PAGEUP: return vk::kPageUp;
    case SDLK_PAGEDOWN: return vk::kPageDown;
    case SDLK_END: return vk::kEnd;
    case SDLK_HOME: return vk::kHome;
    case SDLK_LEFT: return vk::kLeft;
    case SDLK_UP: return vk::kUp;
    case SDLK_RIGHT: return vk::kRight;
    case SDLK_DOWN: return vk::kDown;
    case SDLK_INSERT: return vk::kInsert;
    case SDLK_DELETE: return vk::kDelete;
    case SDLK_KP_MULTIPLY: return vk::kMultiply;
    case SDLK_KP_PLUS: return vk::kAdd;
    case SDLK_KP_MINUS: return vk::kSubtract;
    case SDLK_KP_DIVIDE: return vk::kDivide;
    default: return 0;
  }
}

std::uint8_t ModifiersFromSdl(std::uint16_t mod) {
  return static_cast<std::uint8_t>(((mod & KMOD_CTRL) ? kCtrlHeld : 0) | ((mod & KMOD_SHIFT) ? kShiftHeld : 0));
}

SdlPlatform::SdlPlatform(const Glyphs& font, ScreenSize screen_override)
    : screen_override_(screen_override), surface_(font) {
  // SIGINT and SIGTERM keep their default action, ending the process at once: SDL's own handlers
  // only queue a quit event, which nothing reads while a message box, the file dialog or a long
  // command runs.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The picture is drawn on the processor; the window system's shared-memory images show it for
  // a copy, where an OpenGL texture costs a GL context (some 30 threads and twice the processor
  // time of an idle window under a software GL). SDL_FRAMEBUFFER_ACCELERATION in the environment
  // still chooses otherwise.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Without a display SDL falls back to its offscreen driver, which opens "windows" nobody sees:
  // a run that would draw for no one until killed. A driver asked for by name is taken as asked.
  const bool driver_named = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driver_named && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    throw NoWindow("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoWindow(SDL_GetError());
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver_named && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_Quit();
    throw NoWindow("no display: SDL found no window system to open a window on");
  }
}

SdlPlatform::~SdlPlatform() {
  DestroyMainWindow();
  SDL_Quit();
}

ScreenSize SdlPlatform::Screen() {
  if (screen_override_.width > 0 && screen_override_.height > 0) return screen_override_;
  // The usable area keeps the window clear of desktop panels; the whole display otherwise.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) return {usable.w, usable.h};
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
  return {1280, 800};
}

int SdlPlatform::DesktopScale() {
  const std::optional<std::string> resources = XResourceDatabase();
  return ScaleOfDesktop(std::getenv("GDK_SCALE"), std::getenv("QT_SCALE_FACTOR"),
                        resources ? XftDpiOf(*resources) : std::nullopt, kLargestScale);
}

ScreenSize SdlPlatform::CreateMainWindow(std::string_view title, int width, int height) {
  const std::string name(title);
  window_ = SDL_CreateWindow(name.c_str(), 0, 0, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window_) throw NoWindow(SDL_GetError());
  // A window manager adds its frame around the client area; shrink the client so that the whole
  // window stays on the screen, as the layout assumes.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && (top | left | bottom | right) != 0) {
    SDL_SetWindowSize(window_, std::max(width - left - right, 1), std::max(height - top - bottom, 1));
    SDL_SetWindowPosition(window_, 0, 0);
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  surface_.Resize(w, h);
  return {w, h};
}

void SdlPlatform::DestroyMainWindow() {
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void SdlPlatform::SetMinimumClientSize(int width, int height) {
  if (window_) SDL_SetWindowMinimumSize(window_, width, height);
}

void SdlPlatform::Show(int x, int y, int width, int height) {
  if (!window_) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  const int x_begin = std::max(x, 0), y_begin = std::max(y, 0);
  const int x_end = std::min({x + width, surface_.width(), target->w});
  const int y_end = std::min({y + height, surface_.height(), target->h});
  if (x_begin >= x_end || y_begin >= y_end) return;
  const std::uint32_t* src = surface_.pixels() + static_cast<std::size_t>(y_begin) * surface_.width() + x_begin;
  auto* dst = static_cast<std::uint8_t*>(target->pixels) + static_cast<std::size_t>(y_begin) * target->pitch +
              x_begin * target->format->BytesPerPixel;
  SDL_ConvertPixels(x_end - x_begin, y_end - y_begin, SDL_PIXELFORMAT_XRGB8888, src, surface_.width() * 4,
                    target->format->format, dst, target->pitch);
  SDL_Rect rect{x_begin, y_begin, x_end - x_begin, y_end - y_begin};
  SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

void SdlPlatform::StretchBlit(const ImageView& picture, int x, int y, int width, int height) {
  surface_.StretchBlit(picture, x, y, width, height);
  Show(x, y, width, height);
}

void SdlPlatform::BlitOnWorkers(const ImageView& picture, int x, int y, Workers& workers) {
  surface_.CopyOnWorkers(picture, x, y, workers);
  Show(x, y, picture.width, picture.height);
}

void SdlPlatform::WriteText(int x, int y, std::string_view text, int scale) {
  surface_.WriteText(x, y, text, scale);
  Show(x, y, static_cast<int>(text.size()) * 8 * scale, 16 * scale);
}

void SdlPlatform::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      queue_.push_back(Message{MessageKind::Destroy});
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        surface_.Resize(e.window.data1, e.window.data2);
        queue_.push_back(Message{MessageKind::Size, e.window.data1, e.window.data2});
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        RequestRepaint();
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        queue_.push_back(Message{MessageKind::Destroy});
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT)
        queue_.push_back(MouseMessage(down ? MessageKind::LeftDown : MessageKind::LeftUp, e.button.x, e.button.y));
      else if (e.button.button == SDL_BUTTON_RIGHT)
        queue_.push_back(MouseMessage(down ? MessageKind::RightDown : MessageKind::RightUp, e.button.x, e.button.y));
      break;
    }
    case SDL_MOUSEMOTION:
      // Moves merge while they wait, as the window system does with its own move messages.
      if (!queue_.empty() && queue_.back().kind == MessageKind::MouseMove) queue_.pop_back();
      queue_.push_back(MouseMessage(MessageKind::MouseMove, e.motion.x, e.motion.y));
      break;
    case SDL_KEYDOWN: {
      const std::uint32_t vk = VirtualKeyFromSdl(e.key.keysym.sym);
      if (vk != 0) {
        Message m{MessageKind::KeyDown};
        m.key = vk;
        m.modifiers = ModifiersFromSdl(e.key.keysym.mod);
        queue_.push_back(m);
      }
      break;
    }
    case SDL_DROPFILE: {
      // SDL hands over the path in a block of its own; the message keeps a copy.
      if (e.drop.file) {
        Message m{MessageKind::Drop};
        m.path = e.drop.file;
        m.modifiers = ModifiersFromSdl(SDL_GetModState());
        SDL_free(e.drop.file);
        queue_.push_back(std::move(m));
      }
      break;
    }
    default:
      break;
  }
}

bool SdlPlatform::PeekMessage() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
  return !queue_.empty();
}

Message SdlPlatform::GetMessage() {
  while (queue_.empty()) {
    SDL_Event e;
    if (!SDL_WaitEvent(&e)) return Message{MessageKind::Quit};
    Translate(e);
  }
  Message m = queue_.front();
  queue_.pop_front();
  return m;
}

void SdlPlatform::ShowError(std::string_view text) {
  // The text is copied into room of its own, not a string: the fatal memory error comes here with
  // nothing left to obtain (what SDL needs for the box is SDL's).
  char message[512];
  const std::size_t length = std::min(text.size(), sizeof message - 1);
  std::copy_n(text.data(), length, message);
  message[length] = '\0';
  std::fprintf(stderr, "varnel: %s\n", message);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "", message, window_);
}

std::optional<std::string> SdlPlatform::RunDialog(DialogPurpose purpose, std::span<const FileFilter> filters,
                                                  std::string_view initial, bool& dialog_missing) {
  return RunFileDialog(filters, initial, dialog_missing, purpose);
}

void SdlPlatform::Sleep(int milliseconds) { SDL_Delay(static_cast<Uint32>(milliseconds)); }

void SdlPlatform::WaitForMessage(int milliseconds) {
  if (PeekMessage()) return;
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, milliseconds)) Translate(e);
}

std::uint64_t SdlPlatform::TimeStamp() { return __rdtsc(); }

void SdlPlatform::ExitProcess(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  DestroyMainWindow();
  SDL_Quit();
  std::_Exit(code);
}

}  // namespace varnel::platform
