// Progress messages.

#include "app/progress.h"

#include "app/text.h"

namespace varnel::app {

void Progress::Message(std::string_view text) {
  display_.progress_strip.fill(0);
  // The panel text is not clipped: a longer line (a long path) would run on past the strip's
  // rows and out of the bitmap, so it is cut to the characters that fit.
  DrawPanelText(text.substr(0, kProgressTextLength), 5, 5, display_.progress_strip.data(), kProgressWidth);
  platform_.StretchBlit(View(display_.progress_strip.data(), display_.progress_header), 5, 5, kProgressWidth,
                        kProgressHeight);
  ++shown_;
  last_ = text;
}

void Progress::Clear() {
  platform_.StretchBlit(View(display_.background_fill.data(), display_.fill_header), 0, 0, layout_.view_width,
                        kTopBandHeight);
}

}  // namespace varnel::app
