// The control panel's drawing and its mouse and key handling.

#include "app/panel_view.h"

#include <algorithm>

#include "app/statistics.h"
#include "app/system.h"
#include "app/text.h"

namespace varnel::app {

namespace {

constexpr std::uint32_t kOutlineColour = 0x0000FF00;
// The second page's own statistics area: the rows under its buttons.
constexpr int kReportTop = 200;
constexpr int kReportLineHeight = 19;

bool InTab(int x, int y) { return kPageTabLeft <= x && x < kPageTabRight && kPageTabTop <= y && y < kPageTabBottom; }

void DrawTab(System& system) {
  auto& bitmap = system.display.panel_bitmap;
  DrawFrame(kPageTabLeft, kPageTabTop, kPageTabRight, kPageTabBottom, kOutlineColour, bitmap.data(), kPanelWidth,
            kPanelWidth, kPanelBitmapHeight);
  // The tab names the page it leads to.
  DrawPanelText(system.panel.page == PanelPage::First ? "p. 2" : "p. 1", kPageTabLeft + 3, kPageTabTop, bitmap.data(),
                kPanelWidth);
}

void DrawReport(System& system) {
  auto& bitmap = system.display.panel_bitmap;
  std::fill_n(bitmap.begin() + kReportTop * kPanelWidth, kPanelWidth * (kPanelButtonRows - kReportTop), 0u);
  if (!system.report) return;
  int y = kReportTop;
  for (const auto& [label, value] : ReportLines(*system.report)) {
    DrawPanelText(label + " " + value, 5, y, bitmap.data(), kPanelWidth);
    y += kReportLineHeight;
  }
}

void SwitchPage(System& system) {
  ControlPanel& panel = system.panel;
  panel.page = panel.page == PanelPage::First ? PanelPage::Second : PanelPage::First;
  for (ControlButton& b : panel.Page(PanelPage::First)) b.pressed = 0;
  for (ControlButton& b : panel.Page(PanelPage::Second)) b.pressed = 0;
  DrawControlPanel(system, true);
}

}  // namespace

void ShowPanel(System& system) {
  // Enlarged by the scale: each bitmap pixel a square of s x s window pixels.
  const Layout& layout = system.layout;
  system.platform.StretchBlit(View(system.display.panel_bitmap.data(), system.display.panel_header), layout.view_width,
                              0, PanelColumns(layout), PanelRowsShown(layout) * layout.scale);
  system.display.panel_shown = true;
}

void DrawControlPanel(System& system, bool full) {
  auto& bitmap = system.display.panel_bitmap;
  if (full) std::fill_n(bitmap.begin(), kPanelWidth * kPanelButtonRows, 0u);
  for (const ControlButton& b : system.panel.Page(system.panel.page)) {
    DrawFrame(b.left, b.top, b.right, b.bottom, kOutlineColour, bitmap.data(), kPanelWidth, kPanelWidth,
              kPanelBitmapHeight);
    DrawPanelText(std::string_view(b.label.data(), 10), b.left + 3, b.top, bitmap.data(), kPanelWidth);
    // The first page's state labels have four characters; the second page's up to five.
    if (b.state < b.state_labels.size())
      DrawPanelText(std::string_view(b.state_labels[b.state].data(), b.OnPageTwo() ? 5 : 4), b.left + 93, b.top,
                    bitmap.data(), kPanelWidth);
  }
  // The report's rows hold the tab: the report first.
  if (system.panel.page == PanelPage::Second) DrawReport(system);
  DrawTab(system);
  ShowPanel(system);
}

void PressPanel(System& system, int x, int y) {
  if (InTab(x, y)) {
    system.panel.tab_pressed = true;
    ShowPanel(system);
    return;
  }
  if (ControlButton* b = FindButton(system.panel, x, y)) {
    DrawFrame(b->left + 2, b->top + 2, b->right - 2, b->bottom - 2, kOutlineColour,
              system.display.panel_bitmap.data(), kPanelWidth, kPanelWidth, kPanelBitmapHeight);
    b->pressed = 1;
    DrawControlPanel(system, false);
  }
  ShowPanel(system);
}

void ReleasePanel(System& system, int x, int y) {
  if (system.panel.tab_pressed) {
    system.panel.tab_pressed = false;
    if (InTab(x, y)) SwitchPage(system);
    return;
  }
  ControlButton* b = FindButton(system.panel, x, y);
  if (b && b->pressed == 1) {
    b->pressed = 0;
    AdvanceButton(system.panel, *b);
  }
}

void PressHotKey(System& system, std::uint32_t vk) {
  if (vk == 0) return;  // 0 marks a button without a key
  if (vk == kPageKey) {
    SwitchPage(system);
    return;
  }
  for (ControlButton& b : system.panel.buttons) {
    if (b.key1 == vk || b.key2 == vk) {
      AdvanceButton(system.panel, b);
      DrawControlPanel(system, true);
      return;
    }
  }
}

}  // namespace varnel::app
