// The control panel: 58 buttons whose one-byte states are the system's options, their drawing
// into the PanelBitmap, hit testing, hot keys and state cycling.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/key_codes.h"

namespace varnel::app {

// Every button's id, its position in the table (1..58).
enum class Button : std::uint16_t {
  Rotary = 1, MotBlur, ZoomIn, ZoomOut, TexMapp, RanLight, DrModel, Bumps, Texture, SaveObj,
  RunStop, Culling, DoDispl, DoTriang, CurObject, RandShd, EditMesh, SetTArea, SetTCol, DspFactor,
  BezierSr, SetApTol, BDerEdit, TdWhPos, Speed, RmUnuVer, LongPipe, LpSegsCn, LpBezBsp, LpQuality,
  NextMEdit, RmRedVer, DrawNorm, ZRduCare, RmInsFac, MaCollEd, SrchChunk, SmInsEdg, ClipFaces, InvertChn,
  CropFront, DelChunk, RayShdows, TesTivIe, MarkInVr, RmTivNie, RmDeadTr, RmCracks, TesWhTar, ShowChunk,
  TexPlus, TexMinus, FixNormV, MakeSerie, SortChunk, SubmitObj, ZeroNext, MirrorCh,
  // The second page.
  MeshRep, FillHoles, HoleSize, Decimate, DecRatio, Smooth, SmoothIt, OrientTop, RmDupFac,
};
inline constexpr int kButtonCount = 58;  // the first page
static_assert(static_cast<int>(Button::MirrorCh) == kButtonCount);
inline constexpr int kPageTwoButtonCount = 9;
inline constexpr int kAllButtonCount = kButtonCount + kPageTwoButtonCount;
static_assert(static_cast<int>(Button::RmDupFac) == kAllButtonCount);
// The panel's pages: the first holds the 58 buttons, the second the repairs. The tab (and F10)
// switches between them. It stands where neither page draws anything: below the first page's
// third column, which ends at "Mirror ch.", and right of the longest line of the second page's
// report (33 characters from x = 5).
enum class PanelPage : std::uint8_t { First, Second };
inline constexpr std::uint16_t kPageTabLeft = 301, kPageTabTop = 282, kPageTabRight = 340, kPageTabBottom = 300;
inline constexpr std::uint32_t kPageKey = vk::kF10;

inline constexpr std::uint8_t kOneShot = 255;  // state count of a one-shot action button

// One button record, in the field order of the panel's table.
struct ControlButton {
  std::uint16_t pressed = 0;  // 1 between a press on the button and its release on it
  std::uint16_t left = 0, top = 0, right = 0, bottom = 0;  // panel coordinates, right and bottom exclusive
  std::array<char, 11> label{};  // 10 characters, space-padded, then a NUL
  std::uint8_t state_count = 0;  // kOneShot for an action button
  std::uint8_t state = 0;
  // Up to 5 characters space-padded plus a NUL each, or none; the first page's have 4.
  std::span<const std::array<char, 6>> state_labels;
  std::uint16_t id = 0;
  std::uint16_t key1 = 0, key2 = 0;

  std::string_view Label() const;  // without the padding
  bool OnPageTwo() const { return id > kButtonCount; }
};

struct ControlPanel {
  std::array<ControlButton, kButtonCount> buttons;
  std::array<ControlButton, kPageTwoButtonCount> page_two;
  PanelPage page = PanelPage::First;  // the page shown
  bool tab_pressed = false;           // between a press on the page tab and its release
  std::uint16_t pending_command = 0;  // id to run after the current message, 0 for none

  // The buttons with the initial states of the table.
  ControlPanel();

  ControlButton& operator[](Button b) {
    const auto i = static_cast<std::size_t>(b) - 1;
    return i < kButtonCount ? buttons[i] : page_two[i - kButtonCount];
  }
  const ControlButton& operator[](Button b) const {
    const auto i = static_cast<std::size_t>(b) - 1;
    return i < kButtonCount ? buttons[i] : page_two[i - kButtonCount];
  }
  // The buttons of a page.
  std::span<ControlButton> Page(PanelPage p) {
    return p == PanelPage::First ? std::span<ControlButton>(buttons) : std::span<ControlButton>(page_two);
  }
  std::span<const ControlButton> Page(PanelPage p) const {
    return p == PanelPage::First ? std::span<const ControlButton>(buttons) : std::span<const ControlButton>(page_two);
  }
  // The page a button is on.
  static PanelPage PageOf(std::uint16_t id) { return id > kButtonCount ? PanelPage::Second : PanelPage::First; }
  std::uint8_t State(Button b) const { return (*this)[b].state; }
  void SetState(Button b, std::uint8_t state) { (*this)[b].state = state; }
  // The record with this label (without padding) on either page, or nullptr.
  const ControlButton* FindByLabel(std::string_view label) const;
  // The state label of the current state without padding ("" when the button has none).
  std::string_view StateLabel(Button b) const;
  // For a button whose two states are labelled "on" and "off" (in either order): whether it shows
  // "on", and switching it to "on" or "off". Other buttons are read through app/options.h.
  bool IsOn(Button b) const;
  void SetOn(Button b, bool on);
};

// The first record of the shown page whose rectangle contains the panel point (signed 16-bit
// comparisons), or nullptr.
ControlButton* FindButton(ControlPanel& panel, int x, int y);
// state + 1, or 0 when that reaches the state count; PendingCommand = id.
void AdvanceButton(ControlPanel& panel, ControlButton& button);

}  // namespace varnel::app
