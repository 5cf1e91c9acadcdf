// Progress messages: one line of text at the top-left of the window, shown at once while a long
// operation runs, and removed again.
#pragma once

#include <string>
#include <string_view>

#include "app/display.h"
#include "platform/platform.h"
#include "platform/services.h"

namespace varnel::app {

// The characters of a message that fit the strip from x = 5; the rest is not shown.
inline constexpr std::size_t kProgressTextLength = (kProgressWidth - 5) / 8;

// The panel's progress strip as the system's ProgressSink.
class Progress final : public ProgressSink {
 public:
  Progress(platform::Platform& platform, Display& display, const Layout& layout)
      : platform_(platform), display_(display), layout_(layout) {}

  // ProgressMessage: clears the ProgressStrip, draws the text at (5, 5) of it and blits the strip
  // to the window at (5, 5) at once.
  void Message(std::string_view text) override;
  // ClearProgress: paints the top band (0, 0, VW, 30) with the BackgroundFill.
  void Clear() override;
  // A message that stays: shown at once as Message does, then kept in the top band beside the
  // drawing model's name by every frame (DrawNotice) until the next notice.
  void Notice(std::string_view text);
  const std::string& notice() const { return notice_; }
  // The notice at its place right of the drawing model's name, cut to the view's width.
  void DrawNotice();
  // How many messages were shown, and the last one (for tests and batch diagnostics).
  std::size_t shown() const { return shown_; }
  const std::string& last() const { return last_; }

 private:
  platform::Platform& platform_;
  Display& display_;
  const Layout& layout_;
  std::size_t shown_ = 0;
  std::string last_;
  std::string notice_;
};

}  // namespace varnel::app
