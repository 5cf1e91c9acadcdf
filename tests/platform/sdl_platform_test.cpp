// The desktop backend on SDL's offscreen driver (asked for by name, as a user may): dropped files
// and the Ctrl and Shift keys reach the system's messages, and without a display the backend
// refuses to start instead of drawing for nobody.

#include "platform/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/panel_font.h"

namespace varnel::platform {
namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

void PushKey(SDL_Keycode key, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void PushDrop(const char* path) {
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  e.drop.file = SDL_strdup(path);
  SDL_PushEvent(&e);
}

TEST(SdlPlatform, DroppedFilesAndModifierKeysBecomeMessages) {
  ScopedEnvironment driver("SDL_VIDEODRIVER", "offscreen");
  SdlPlatform platform(app::kPanelFont, {800, 600});
  platform.CreateMainWindow("drop test", 640, 480);
  SDL_PumpEvents();
  while (platform.PeekMessage()) platform.GetMessage();  // the window's own first events

  PushKey(SDLK_z, KMOD_LCTRL);
  PushKey(SDLK_z, KMOD_RCTRL | KMOD_LSHIFT);
  PushKey(SDLK_s, KMOD_NONE);
  PushDrop("/tmp/some dir/torus.3ds");
  struct Expected {
    MessageKind kind;
    std::uint32_t key;
    std::uint8_t modifiers;
    const char* path;
  };
  const Expected expected[] = {
      {MessageKind::KeyDown, 'Z', kCtrlHeld, ""},
      {MessageKind::KeyDown, 'Z', kCtrlHeld | kShiftHeld, ""},
      {MessageKind::KeyDown, 'S', 0, ""},
      {MessageKind::Drop, 0, 0, "/tmp/some dir/torus.3ds"},
  };
  for (const Expected& x : expected) {
    ASSERT_TRUE(platform.PeekMessage()) << x.path;
    const Message m = platform.GetMessage();
    EXPECT_EQ(m.kind, x.kind) << x.path;
    EXPECT_EQ(m.key, x.key) << x.path;
    EXPECT_EQ(m.modifiers, x.modifiers) << x.path;
    EXPECT_EQ(m.path, x.path);
  }
  // A drop with Shift held: the keys held when the drop arrives.
  SDL_SetModState(KMOD_LSHIFT);
  PushDrop("/tmp/appended.asc");
  ASSERT_TRUE(platform.PeekMessage());
  SDL_SetModState(KMOD_NONE);
  const Message shifted = platform.GetMessage();
  EXPECT_EQ(shifted.kind, MessageKind::Drop);
  EXPECT_EQ(shifted.modifiers, kShiftHeld);
  EXPECT_EQ(shifted.path, "/tmp/appended.asc");
  EXPECT_FALSE(platform.PeekMessage());
}

TEST(SdlPlatform, NoDisplayIsRefusedAtOnce) {
  ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
  ScopedEnvironment display("DISPLAY", nullptr);
  ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
  try {
    SdlPlatform platform(app::kPanelFont, {800, 600});
    FAIL() << "a backend without a display started";
  } catch (const NoWindow& e) {
    EXPECT_NE(std::string(e.what()).find("no display"), std::string::npos) << e.what();
  }
}

TEST(SdlPlatform, ModifierBits) {
  EXPECT_EQ(ModifiersFromSdl(KMOD_NONE), 0);
  EXPECT_EQ(ModifiersFromSdl(KMOD_LCTRL), kCtrlHeld);
  EXPECT_EQ(ModifiersFromSdl(KMOD_RSHIFT), kShiftHeld);
  EXPECT_EQ(ModifiersFromSdl(KMOD_LCTRL | KMOD_RSHIFT | KMOD_NUM | KMOD_LALT), kCtrlHeld | kShiftHeld);
}

}  // namespace
}  // namespace varnel::platform
