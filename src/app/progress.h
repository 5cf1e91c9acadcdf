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
class Progress final : public platform::ProgressSink {
 public:
  Progress(platform::Platform& platform, Display& display, const Layout& layout)
      : platform_(platform), display_(display), layout_(layout) {}

  // ProgressMessage: clears the ProgressStrip, draws the text at (5, 5) of it and blits the strip
  // to the window at (5s, 5s) at once, enlarged by the layout's scale s.
  void Message(std::string_view text) override;
  // ClearProgress: paints the top band (0, 0, VW, 30s) with the BackgroundFill.
  void Clear() override;
  // A message that stays: shown at once in the top band, right of the drawing model's name, and
  // kept there by the next kNoticeFrames frames (DrawNotice), or until the next notice.
  void Notice(std::string_view text);
  const std::string& notice() const { return notice_; }
  // The last notice shown, kept after its frames are over (a script's `notice` prints it).
  const std::string& last_notice() const { return last_notice_; }
  // The notice at its place right of the drawing model's name, cut to the view's width; when its
  // frames are over, its place is cleared once and the notice dropped.
  void DrawNotice();
  // Some seconds at the idle speed.
  static constexpr int kNoticeFrames = 60;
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
  std::string last_notice_;
  int notice_frames_left_ = 0;
};

}  // namespace varnel::app
