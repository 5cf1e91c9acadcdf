// Progress messages.

#include "app/progress.h"

#include "app/text.h"

namespace varnel::app {

void Progress::Message(std::string_view text) {
  display_.progress_strip.fill(0);
  // The panel text is not clipped: a longer line (a long path) would run on past the strip's
  // rows and out of the bitmap, so it is cut to the characters that fit.
  DrawPanelText(text.substr(0, kProgressTextLength), 5, 5, display_.progress_strip.data(), kProgressWidth);
  const int scale = layout_.scale;
  platform_.StretchBlit(View(display_.progress_strip.data(), display_.progress_header), 5 * scale, 5 * scale,
                        kProgressWidth * scale, kProgressHeight * scale);
  display_.panel_shown = false;  // in a narrow window the strip reaches over the panel
  ++shown_;
  last_ = text;
}

void Progress::Notice(std::string_view text) {
  notice_ = text;
  last_notice_ = text;
  notice_frames_left_ = kNoticeFrames;
  ++shown_;
  last_ = text;
  // At once, over a clean band (a long operation's strip may still be there); the next frame
  // writes the drawing model's name beside it again.
  Clear();
  DrawNotice();
}

void Progress::DrawNotice() {
  // The drawing model's name takes 36 characters from x = 10; the notice follows one space on.
  const int scale = layout_.scale;
  const int notice_x = (10 + 8 * 37) * scale;
  if (notice_.empty() || layout_.view_width <= notice_x) return;
  if (notice_frames_left_ == 0) {
    platform_.StretchBlit(View(display_.background_fill.data(), display_.fill_header), notice_x, 0,
                          layout_.view_width - notice_x, TopBandRows(layout_));
    notice_.clear();
    return;
  }
  --notice_frames_left_;
  const std::size_t fits = static_cast<std::size_t>((layout_.view_width - notice_x) / (8 * scale));
  platform_.WriteText(notice_x, 10 * scale, std::string_view(notice_).substr(0, fits), scale);
}

void Progress::Clear() {
  platform_.StretchBlit(View(display_.background_fill.data(), display_.fill_header), 0, 0, layout_.view_width,
                        TopBandRows(layout_));
}

}  // namespace varnel::app
