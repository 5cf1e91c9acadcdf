// The control panel: the button tables of both pages, hit testing, state cycling, hot keys, the
// drawing and the panel as the program shows it after start-up.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/control_panel.h"
#include "app/panel_view.h"
#include "app/statistics.h"
#include "app/text.h"
#include "support/asc_objects.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

using namespace vk;

// One row of the tables below. The rows are written out here rather than taken from the program,
// so a deliberate change to a button's place, label, states or keys has to be made in both. The
// labels stand without the padding that the program's records carry.
struct ExpectedButton {
  int id;
  const char* label;
  std::array<int, 4> rect;  // left, top, right, bottom
  int states;               // 255: one-shot
  int initial;
  const char* state_labels;  // separated by '|'; "" for none
  std::uint16_t key1, key2;
};

// The panel as it must be, row by row.
constexpr ExpectedButton kExpected[] = {
    {1, "rotary", {2, 2, 85, 20}, 4, 0, "y|z|x|cust", kF12, 0},
    {2, "mot. blur", {2, 22, 85, 40}, 2, 1, "on|off", kF1, 0},
    {3, "zoom in", {2, 42, 85, 60}, 2, 0, "", kF3, kAdd},
    {4, "zoom out", {2, 62, 85, 80}, 2, 0, "", kF4, kSubtract},
    {5, "tex. mapp.", {2, 82, 85, 100}, 4, 0, "p.xy|p.xz|p.yz|sph.", kF5, 0},
    {6, "ran. light", {2, 102, 85, 120}, 2, 0, "", kTab, 0},
    {7, "dr. model", {2, 122, 85, 140}, 22, 4, "", kSpace, 0},
    {8, "bumps", {2, 142, 85, 160}, 2, 0, "rand|tex", kF6, 0},
    {9, "texture", {2, 162, 85, 180}, 3, 0, "str.|xor|none", kF7, 0},
    {10, "save obj.", {2, 182, 85, 200}, 2, 0, "", kF8, 0},
    {11, "run / stop", {2, 202, 85, 220}, 2, 1, "stop|run", kF11, 0},
    {12, "culling", {2, 222, 85, 240}, 2, 1, "on|off", kF9, 0},
    {13, "do displ.", {130, 2, 212, 20}, 2, 0, "", 'D', 0},
    {14, "do triang.", {130, 22, 212, 40}, 2, 0, "", 'T', 0},
    {15, "cur object", {130, 42, 212, 60}, 3, 0, "file|hrt|tetr", kF2, 0},
    {16, "rand. shd.", {130, 62, 212, 80}, 255, 0, "", 'U', 0},
    {17, "edit mesh.", {130, 82, 212, 100}, 4, 0, "off|vert|face|edge", 'V', 0},
    {18, "set t.area", {130, 102, 212, 120}, 2, 1, "on|off", 'W', 0},
    {19, "set t. col", {130, 122, 212, 140}, 2, 0, "whit|blck", 'C', 0},
    {20, "dsp factor", {130, 142, 212, 160}, 4, 0, "1|2|3|4", 'F', 0},
    {21, "bezier sr.", {130, 162, 212, 180}, 4, 0, "off|pot|cup|spoo", 'B', 0},
    {22, "set ap tol", {130, 182, 212, 200}, 12, 1, "1|2|3|4|5|6|7|8|9|10|11|12", 'A', 0},
    {23, "b.der.edit", {130, 202, 212, 220}, 2, 1, "on|off", 'E', 0},
    {24, "t&d wh|pos", {130, 222, 212, 240}, 2, 0, "whol|posi", 0, 0},
    {25, "speed", {258, 2, 340, 20}, 2, 0, "idle|full", 'S', 0},
    {26, "Rm unu ver", {258, 22, 340, 40}, 2, 0, "", kPause, 0},
    {27, "Long pipe", {258, 42, 340, 60}, 3, 0, "off|edit|calc", 'P', 0},
    {28, "Lp segs cn", {258, 62, 340, 80}, 4, 2, "2|4|8|16", 'I', 0},
    {29, "Lp Bez/Bsp", {258, 82, 340, 100}, 2, 0, "Bezr|Bspl", 'I', 0},
    {30, "Lp quality", {258, 102, 340, 120}, 4, 0, "1|2|3|4", 'I', 0},
    {31, "NextM edit", {258, 122, 340, 140}, 3, 0, "off|Nx.o|chun", 0x16, 'H'},
    {32, "Rm red ver", {258, 142, 340, 160}, 255, 0, "", 'Q', 0},
    {33, "Draw norm.", {258, 162, 340, 180}, 3, 0, "off|tri.|vert", 'O', 0},
    {34, "Z rdu care", {258, 182, 340, 200}, 2, 1, "off|on", 'R', 0},
    {35, "Rm ins fac", {258, 202, 340, 220}, 255, 0, "", 'T', 0},
    {36, "Ma Coll Ed", {258, 222, 340, 240}, 2, 0, "off|on", 0x1E, 0},
    {37, "Srch Chunk", {2, 242, 85, 260}, 2, 0, "off|on", 0x1E, 0},
    {38, "Sm ins edg", {2, 262, 85, 280}, 2, 0, "", 0x1E, 0},
    {39, "Clip faces", {2, 282, 85, 300}, 2, 0, "", 0x1E, 0},
    {40, "Invert chn", {2, 302, 85, 320}, 2, 0, "off|on", 0x1E, 0},
    {41, "Crop front", {2, 322, 85, 340}, 255, 0, "", 0x1E, 0},
    {42, "Del. chunk", {2, 342, 85, 360}, 2, 0, "off|del.", 0x1E, 0},
    {43, "Ray shdows", {2, 362, 85, 380}, 2, 0, "off|on", 0x1E, 0},
    {44, "Tes TIV IE", {2, 382, 85, 400}, 255, 0, "", 0x1E, 0},
    {45, "Mark in vr", {2, 402, 85, 420}, 2, 0, "off|on", 0x1E, 0},
    {46, "Rm TIV NIE", {2, 422, 85, 440}, 255, 0, "", 0x1E, 0},
    {47, "Rm dead tr", {130, 242, 212, 260}, 255, 0, "", 0x1E, 0},
    {48, "Rm cracks", {130, 262, 212, 280}, 255, 0, "", 0x1E, 0},
    {49, "Tes Wh/Tar", {130, 282, 212, 300}, 2, 1, "tesA|Whol", 0x1E, 0},
    {50, "Show chunk", {130, 302, 212, 320}, 2, 0, "off|on", 0x1E, 0},
    {51, "tex +", {130, 322, 212, 340}, 255, 0, "", 0x1E, 0},
    {52, "tex -", {130, 342, 212, 360}, 255, 0, "", 0x1E, 0},
    {53, "fix norm V", {130, 362, 212, 380}, 255, 0, "", 0x1E, 0},
    {54, "make serie", {130, 382, 212, 400}, 255, 0, "", 0x1E, 0},
    {55, "sort chunk", {130, 402, 212, 420}, 255, 0, "", 0, 0},
    {56, "Submit obj", {130, 422, 212, 440}, 2, 0, "|", 0, 0},
    {57, "Zero Next", {258, 242, 340, 260}, 255, 0, "", 0, 0},
    {58, "Mirror ch.", {258, 262, 340, 280}, 2, 0, "off|on", 0, 0},
};
// The tests walk this table, not the panel, so a button added without a row would go unchecked.
// The assertion turns that into a compile error.
static_assert(std::size(kExpected) == kButtonCount);

// The second page as it must be: one column from the top, in the first page's look, the ids
// following the first page's, no hot keys.
constexpr ExpectedButton kExpectedPageTwo[] = {
    {59, "Mesh rep.", {2, 2, 85, 20}, 255, 0, "", 0, 0},
    {60, "Fill holes", {2, 22, 85, 40}, 255, 0, "", 0, 0},
    {61, "hole size", {2, 42, 85, 60}, 4, 1, "8|32|128|all", 0, 0},
    {62, "Decimate", {2, 62, 85, 80}, 255, 0, "", 0, 0},
    {63, "dec. ratio", {2, 82, 85, 100}, 4, 0, "1/2|1/4|1/10|1/100", 0, 0},
    {64, "Smooth", {2, 102, 85, 120}, 255, 0, "", 0, 0},
    {65, "smooth it.", {2, 122, 85, 140}, 3, 1, "1|5|20", 0, 0},
    {66, "Orient top", {2, 142, 85, 160}, 255, 0, "", 0, 0},
    {67, "Rm dup fac", {2, 162, 85, 180}, 255, 0, "", 0, 0},
};
// The same guard for the second page, whose count is separate from the first page's.
static_assert(std::size(kExpectedPageTwo) == kPageTwoButtonCount);

// Splits at each bar and keeps empty parts. "off|on" gives "off" and "on", and "|" gives two empty
// labels, which is how "Submit obj" has a blank label for each of its two states. Empty text gives
// no labels at all.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t bar = text.find('|', begin);
    // After the last bar the count is npos less begin, far more than is left, and substr then
    // takes just the rest of the text.
    parts.push_back(text.substr(begin, bar - begin));
    if (bar == std::string::npos) return parts;
    begin = bar + 1;
  }
}

// The text must not be longer than the width: the unsigned difference would wrap round and the
// string constructor would throw. The tables keep to 10 characters for a label and 5 for a state
// label, as in "1/100".
std::string Padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

// One button's record against its row of a table.
void ExpectRecord(const ControlButton& b, const ExpectedButton& e) {
  SCOPED_TRACE(e.label);
  EXPECT_EQ(b.id, e.id);
  EXPECT_EQ(b.pressed, 0);
  // Eleven characters are compared: the ten of the padded label and the null that ends it.
  // Appending '\0' as a character makes it part of the expected string, so a record without its
  // terminator fails.
  EXPECT_EQ(std::string(b.label.data(), 11), Padded(e.label, 10) + '\0');
  EXPECT_EQ((std::array<int, 4>{b.left, b.top, b.right, b.bottom}), e.rect);
  EXPECT_EQ(b.state_count, e.states);
  EXPECT_EQ(b.state, e.initial);
  const std::vector<std::string> labels = Split(e.state_labels);
  // This has to stop the function on a mismatch, since the loop below indexes the record's labels
  // by the table's count.
  ASSERT_EQ(b.state_labels.size(), labels.size());
  for (std::size_t k = 0; k < labels.size(); ++k)
    EXPECT_EQ(std::string(b.state_labels[k].data(), 6), Padded(labels[k], 5) + '\0');
  // Buttons without state labels are left out because they may still have many states: "dr. model"
  // has 22 and a one-shot 255.
  if (!labels.empty()) {
    EXPECT_EQ(labels.size(), e.states);  // a label for every state
  }
  EXPECT_EQ(b.key1, e.key1);
  EXPECT_EQ(b.key2, e.key2);
}

TEST(ControlPanel, EveryRecordAsTabled) {
  const ControlPanel panel;
  // Ids start at 1 and the first page is stored in id order, so button 58 is found at index 57.
  for (const ExpectedButton& e : kExpected) ExpectRecord(panel.buttons[static_cast<std::size_t>(e.id - 1)], e);
}

TEST(ControlPanel, EverySecondPageRecordAsTabled) {
  const ControlPanel panel;
  // Rows are paired by position here, since the ids of this page go on from 59 and do not index
  // its own array.
  for (std::size_t i = 0; i < std::size(kExpectedPageTwo); ++i) {
    ExpectRecord(panel.page_two[i], kExpectedPageTwo[i]);
    EXPECT_TRUE(panel.page_two[i].OnPageTwo()) << kExpectedPageTwo[i].label;
  }
}

// A rectangle holds its left and top edges but not its right and bottom ones. "rotary" at {2, 2,
// 85, 20} thus takes columns 2 to 84 and rows 2 to 19, and rows 20 and 21 belong to no button
// before "mot. blur" starts at 22.
TEST(FindButton, RightAndBottomEdgesAreExclusive) {
  struct Case {
    int x, y;
    const char* hit;  // nullptr: nothing
  } const cases[] = {
      {85, 10, nullptr},         // "rotary"'s right edge
      {2, 2, "rotary"},          // its top-left corner
      {84, 19, "rotary"},        // its last pixel
      {2, 20, nullptr},          // its bottom edge, above "mot. blur"
      {1, 10, nullptr},          // left of it
      {2, 22, "mot. blur"},
      {130, 2, "do displ."},
      {211, 39, "do triang."},
      {212, 30, nullptr},
      {339, 279, "Mirror ch."},
      {84, 439, "Rm TIV NIE"},
      {84, 440, nullptr},
      {-5, 10, nullptr},         // signed: left of the panel
      {65536 + 2, 2, "rotary"},  // only the low 16 bits count
      {2, 65535, nullptr},       // -1 as a signed 16-bit row
  };
  ControlPanel panel;
  for (const Case& c : cases) {
    const ControlButton* b = FindButton(panel, c.x, c.y);
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    if (!c.hit) {
      EXPECT_EQ(b, nullptr);
    } else {
      // The label is read through the pointer next, so a miss must end the test here.
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->Label(), c.hit);
    }
  }
}

// An advance does two things: it moves the state on by one, back to 0 at the state count, and
// leaves the button's id in pending_command for the command to be run later. "rotary" with four
// states goes 0, 1, 2, 3 and then 0 again.
TEST(AdvanceButton, WrapsAtTheStateCountAndPostsTheId) {
  ControlPanel panel;
  ControlButton& rotary = panel[Button::Rotary];
  const std::uint8_t expected[] = {1, 2, 3, 0, 1};
  for (std::uint8_t state : expected) {
    // Cleared before each advance, or the id left by the previous one would hide an advance that
    // posts nothing.
    panel.pending_command = 0;
    AdvanceButton(panel, rotary);
    EXPECT_EQ(rotary.state, state);
    EXPECT_EQ(panel.pending_command, 1);
  }
  // A one-shot button counts modulo 255.
  ControlButton& shot = panel[Button::RandShd];
  // Two steps before the wrap: 254 is the last of the 255 states, and the next advance gives 255
  // modulo 255, which is 0.
  shot.state = 253;
  AdvanceButton(panel, shot);
  EXPECT_EQ(shot.state, 254);
  AdvanceButton(panel, shot);
  EXPECT_EQ(shot.state, 0);
  EXPECT_EQ(panel.pending_command, 16);
  // A state outside the count (a command may set one) starts again at 0.
  ControlButton& blur = panel[Button::MotBlur];
  blur.state = 7;
  AdvanceButton(panel, blur);
  EXPECT_EQ(blur.state, 0);
}

// The table is searched in id order and the search ends at the first button that has the key as
// either of its two. Where buttons share a key, their order in the table therefore decides which
// one can be reached from the keyboard.
TEST(PressHotKey, FirstButtonInTableOrderTakesASharedKey) {
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  struct Case {
    std::uint32_t key;
    Button advanced;  // the only button whose state changes
  } const cases[] = {
      {Letter('T'), Button::DoTriang},   // not "Rm ins fac"
      {Letter('I'), Button::LpSegsCn},   // not "Lp Bez/Bsp" or "Lp quality"
      {0x1E, Button::MaCollEd},          // not the seventeen buttons after it
      {0x16, Button::NextMEdit},
      {Letter('H'), Button::NextMEdit},  // its second key
      {kAdd, Button::ZoomIn},
      {kSubtract, Button::ZoomOut},
      {kPause, Button::RmUnuVer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A copy of the whole panel, so that the loop below can show that one button moved and the
    // other 57 did not.
    const ControlPanel before = s.panel;
    PressHotKey(s, c.key);
    EXPECT_EQ(s.panel.pending_command, static_cast<std::uint16_t>(c.advanced));
    for (int id = 1; id <= kButtonCount; ++id) {
      const int delta = s.panel.buttons[id - 1].state - before.buttons[id - 1].state;
      EXPECT_EQ(delta != 0, id == static_cast<int>(c.advanced)) << "button " << id;
    }
    // A hot key only posts the command and nothing runs it here, so the id would stay. The checks
    // after this loop expect 0 and rely on the last key's id being cleared.
    s.panel.pending_command = 0;
  }
  // Keys no button has, and 0 (a button without a key), change nothing.
  for (std::uint32_t key : {0u, std::uint32_t{Letter('M')}, std::uint32_t{kEscape}, std::uint32_t{kUp}}) {
    // Key 0 needs its own case because unused key fields hold 0. A bare comparison would match the
    // second key of "rotary", the first button, and advance it.
    const ControlPanel before = s.panel;
    PressHotKey(s, key);
    EXPECT_EQ(s.panel.pending_command, 0);
    for (int id = 1; id <= kButtonCount; ++id) EXPECT_EQ(s.panel.buttons[id - 1].state, before.buttons[id - 1].state);
  }
}

TEST(PressHotKey, FourF12PressesBringRotaryBackToY) {
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  // The views are compared only after the loop, so the text that each one points to has to outlive
  // the later presses.
  std::vector<std::string_view> seen;
  for (int i = 0; i < 4; ++i) {
    PressHotKey(s, kF12);
    seen.push_back(s.panel.StateLabel(Button::Rotary));
  }
  EXPECT_EQ(seen, (std::vector<std::string_view>{"z", "x", "cust", "y"}));
}

// The count is read from the button at each press, so lowering it is enough to shorten the cycle.
// From the initial model 4 with a count of 14, the ninth press gives 13, the tenth 0 and the
// fourteenth 4.
TEST(PressHotKey, DrawingModelCyclesThroughItsStateCount) {
  // 22 models with SSE4.2; 14 without, as start-up sets the count there.
  for (int count : {22, 14}) {
    // A new system for each count, so that both cycles start from the initial model.
    test::HeadlessSystem h(800, 600);
    System& s = *h.system;
    s.panel[Button::DrModel].state_count = static_cast<std::uint8_t>(count);
    std::vector<int> states;
    for (int i = 0; i < count; ++i) {
      PressHotKey(s, kSpace);
      states.push_back(s.panel.State(Button::DrModel));
    }
    std::vector<int> expected;
    for (int i = 0; i < count; ++i) expected.push_back((4 + 1 + i) % count);
    EXPECT_EQ(states, expected) << count;
    EXPECT_EQ(states.back(), 4);  // a full cycle comes back to the initial model
  }
}

// A click counts only when the release falls on the button that took the press. The press sets
// that button's pressed flag, and the release looks at the flag of the button under it, then
// advances the state, posts the id and clears the flag.
TEST(PressPanel, ReleaseOnAnotherButtonRunsNothing) {
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  const ControlPanel before = s.panel;
  PressPanel(s, 40, 50);    // "zoom in"
  ReleasePanel(s, 40, 70);  // over "zoom out"
  EXPECT_EQ(s.panel.pending_command, 0);
  EXPECT_EQ(s.panel.State(Button::ZoomIn), before.State(Button::ZoomIn));
  EXPECT_EQ(s.panel.State(Button::ZoomOut), before.State(Button::ZoomOut));
  EXPECT_EQ(s.panel[Button::ZoomIn].pressed, 1);  // still held until released over itself
  EXPECT_EQ(s.panel[Button::ZoomOut].pressed, 0);
  // Row 445 lies below all the buttons. The flag of "zoom in" outlives this release as well, which
  // is why the next one still completes the click.
  ReleasePanel(s, 300, 445);  // nowhere
  EXPECT_EQ(s.panel.pending_command, 0);
  ReleasePanel(s, 80, 59);  // back over "zoom in"
  EXPECT_EQ(s.panel.pending_command, 3);
  EXPECT_EQ(s.panel.State(Button::ZoomIn), 1);
  EXPECT_EQ(s.panel[Button::ZoomIn].pressed, 0);
  // A release over a button that was never pressed does nothing.
  s.panel.pending_command = 0;
  ReleasePanel(s, 40, 70);
  EXPECT_EQ(s.panel.pending_command, 0);
}

// The 400 x 450 button area as it must look for the given states: green outlines, white labels
// at (left + 3, top), the current state's label at (left + 93, top).
std::vector<std::uint32_t> ExpectedButtonArea(const std::vector<int>& states) {
  // Starts black at the full 400 by 990 size that the drawing calls are given, and is cut to the
  // button rows at the end.
  std::vector<std::uint32_t> area(400 * 990, 0);
  for (const ExpectedButton& e : kExpected) {
    // The outlines and glyphs come from the program's own drawing routines, so a comparison with
    // this picture is about what stands where and in which colour, not about the shape of a
    // letter.
    DrawFrame(e.rect[0], e.rect[1], e.rect[2], e.rect[3], 0x0000FF00, area.data(), 400, 400, 990);
    DrawPanelText(e.label, e.rect[0] + 3, e.rect[1], area.data(), 400);
    const std::vector<std::string> labels = Split(e.state_labels);
    // The state picks the label, so it must be below the number of labels. The offset of 93 puts
    // the text beside the button, not in it: for "rotary" at x = 95, with the button's edge at 85.
    if (!labels.empty()) DrawPanelText(labels[static_cast<std::size_t>(states[e.id - 1])], e.rect[0] + 93, e.rect[1], area.data(), 400);
  }
  // The tab to the second page, below the third column.
  DrawFrame(301, 282, 340, 300, 0x0000FF00, area.data(), 400, 400, 990);
  DrawPanelText("p. 2", 304, 282, area.data(), 400);
  area.resize(400 * 450);
  return area;
}

// One state per row in table order. ExpectedButtonArea looks them up by id less 1, which holds
// because the ids run from 1 without a gap.
std::vector<int> InitialStates() {
  std::vector<int> states;
  for (const ExpectedButton& e : kExpected) states.push_back(e.initial);
  return states;
}

TEST(DrawControlPanel, FullRedrawShowsLabelsAndStateLabels) {
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  // The expected picture is black between the buttons, so filling the bitmap with another colour
  // first shows that a full redraw clears the gaps too.
  std::fill(s.display.panel_bitmap.begin(), s.display.panel_bitmap.end(), 0x00123456u);  // leftovers
  s.panel.SetState(Button::LpSegsCn, 3);  // "16"
  DrawControlPanel(s, true);
  std::vector<int> states = InitialStates();
  // Index 27 is id 28, "Lp segs cn", set to the same state as in the panel above.
  states[27] = 3;
  const std::vector<std::uint32_t> expected = ExpectedButtonArea(states);
  const std::vector<std::uint32_t> drawn(s.display.panel_bitmap.begin(), s.display.panel_bitmap.begin() + 400 * 450);
  EXPECT_TRUE(drawn == expected);
  // Rows from 450 on are not the buttons' and stay as they were.
  EXPECT_EQ(s.display.panel_bitmap[450 * 400], 0x00123456u);

  // The state label of "Lp segs cn" stands at x = 351, the label of "Srch Chunk" at (5, 242).
  std::vector<std::uint32_t> alone(400 * 990, 0);
  // These two texts are placed by plain numbers instead of the table, as a second check on the
  // offsets: 351 is 258 + 93 and 5 is 2 + 3.
  DrawPanelText("16", 351, 62, alone.data(), 400);
  DrawPanelText("Srch Chunk", 5, 242, alone.data(), 400);
  // The window keeps inside the button's outline, which the picture with the texts alone does not
  // have. The next one starts at x = 341, just past the button's right edge, for the same reason.
  for (int y = 243; y < 259; ++y)
    for (int x = 3; x < 85; ++x) ASSERT_EQ(drawn[y * 400 + x], alone[y * 400 + x]) << x << ", " << y;
  for (int y = 62; y < 78; ++y)
    for (int x = 341; x < 400; ++x) ASSERT_EQ(drawn[y * 400 + x], alone[y * 400 + x]) << x << ", " << y;
}

// The page tab overlaps nothing either page draws: no button, no state label of any state, no
// line of the second page's report however long its figures.
TEST(DrawControlPanel, ThePageTabOverlapsNothing) {
  struct Box {
    int left, top, right, bottom;
  };
  const Box tab{kPageTabLeft, kPageTabTop, kPageTabRight, kPageTabBottom};
  // Boxes that only share an edge do not overlap: all four comparisons are strict, as suits right
  // and bottom edges that are exclusive.
  auto overlaps = [&tab](const Box& b) {
    return b.left < tab.right && tab.left < b.right && b.top < tab.bottom && tab.top < b.bottom;
  };
  ControlPanel panel;
  for (const PanelPage page : {PanelPage::First, PanelPage::Second})
    for (const ControlButton& b : panel.Page(page)) {
      EXPECT_FALSE(overlaps({b.left, b.top, b.right, b.bottom})) << b.Label();
      // Each state's label is tried, not only the current one, since a click can bring up any of
      // them.
      for (std::size_t state = 0; state < b.state_labels.size(); ++state) {
        std::string_view label(b.state_labels[state].data());
        while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
        // Characters are 8 pixels wide and 16 high. The padding blanks were dropped first, as they
        // would widen the box without drawing anything.
        const int width = 8 * static_cast<int>(label.size());
        EXPECT_FALSE(overlaps({b.left + 93, b.top, b.left + 93 + width, b.top + 16})) << b.Label() << " " << label;
      }
    }
  // A report whose figures are about as long as they get: the largest 32-bit counts, an Euler
  // characteristic of -6442450944, and negative measures with a three-digit exponent or fifteen
  // digits.
  meshops::MeshReport extreme;
  extreme.boundary_edges = extreme.non_manifold_edges = extreme.non_manifold_vertices = 0xFFFFFFFFu;
  extreme.duplicate_faces = extreme.degenerate_faces = 0xFFFFFFFFu;
  extreme.holes = 0xFFFFFFFFu;
  extreme.watertight = extreme.oriented = false;
  extreme.euler_characteristic = -3 * (std::int64_t{1} << 31);
  extreme.genus = std::int64_t{3} << 31;
  extreme.surface_area = -1.2345678e-300;
  extreme.volume = -999999999999999.0;
  // Where the report's lines stand, as the test takes it: the first at row 200, each next one 19
  // lower. The fifth and sixth, at 276 and 295, share rows with the tab at 282 to 300, so they
  // must end by x = 301. From x = 5 that leaves room for 37 characters, the blank between label
  // and value included.
  int y = 200;
  for (const auto& [label, value] : ReportLines(extreme)) {
    EXPECT_FALSE(overlaps({5, y, 5 + 8 * static_cast<int>(label.size() + 1 + value.size()), y + 16})) << label << " " << value;
    y += 19;
  }
}

// The highlight is painted straight into the bitmap by the press, two pixels inside the button's
// outline, and is no part of what a redraw draws. A partial redraw leaves it alone, and a full one
// wipes it even though the button has not been released.
TEST(DrawControlPanel, PressHighlightStaysUntilTheNextFullRedraw) {
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  const auto& bitmap = s.display.panel_bitmap;
  DrawControlPanel(s, true);
  EXPECT_EQ(bitmap[44 * 400 + 4], 0u);
  PressPanel(s, 40, 50);  // "zoom in": an inner outline from (4, 44) to (83, 58)
  EXPECT_EQ(bitmap[44 * 400 + 4], 0x0000FF00u);
  EXPECT_EQ(bitmap[58 * 400 + 83], 0x0000FF00u);
  // Halfway down the left side, so the sides are checked and not just two corners.
  EXPECT_EQ(bitmap[51 * 400 + 4], 0x0000FF00u);
  DrawControlPanel(s, false);
  EXPECT_EQ(bitmap[44 * 400 + 4], 0x0000FF00u);
  DrawControlPanel(s, true);
  EXPECT_EQ(bitmap[44 * 400 + 4], 0u);
  EXPECT_EQ(bitmap[58 * 400 + 83], 0u);
  // A press beside every button highlights nothing.
  PressPanel(s, 100, 50);
  // The press at x = 100 falls in the gap between the first column, which ends at 85, and the
  // second, which starts at 130.
  const std::vector<std::uint32_t> drawn(bitmap.begin(), bitmap.begin() + 400 * 450);
  EXPECT_TRUE(drawn == ExpectedButtonArea(InitialStates()));
}

TEST(DrawControlPanel, ShowPanelBlitsTheRowsTheViewHeightAllows) {
  // 1000 rows of screen give a view of 928 rows: the panel is cut there.
  test::HeadlessSystem h(1280, 1000);
  System& s = *h.system;
  s.platform.CreateMainWindow("", 1280, 1000);
  // The layout has to be worked out before the header is filled in, because the number of panel
  // rows is taken from it.
  ApplyLayoutRule(s.layout, 1280, 1000);
  s.display.panel_header = {400, -PanelRowsShown(s.layout)};
  // The two marks below sit on the last row shown and the first one cut off, which is true only
  // for this height.
  ASSERT_EQ(s.layout.view_height, 928);
  s.display.panel_bitmap[927 * 400 + 7] = 0x00ABCDEFu;
  s.display.panel_bitmap[928 * 400 + 7] = 0x00ABCDEFu;
  ShowPanel(s);
  // The panel stands at the right end of the window, so its column 0 is at 1280 - 400 = 880.
  EXPECT_EQ(s.platform.Surface().At(880 + 7, 927), 0x00ABCDEFu);
  EXPECT_EQ(s.platform.Surface().At(880 + 7, 928), 0u);
}

// The same expected picture as for the panel drawn directly, now against the real program, so
// start-up must leave each button that shows a state label in its initial state.
TEST(ControlPanelProgram, ScreenshotAfterStartUpShowsTheInitialPanel) {
  const std::string dir = test::MakeTempDirectory("panel_shot");
  const std::string object = test::WriteTempFile("panel_shot/triangle.asc", test::kTriangleAsc);
  const std::string shot = dir + "/panel.png";
  const std::string script = test::WriteTempFile("panel_shot/script.txt", "frames 1\nscreenshot " + shot + "\n");
  const test::ProgramRun run =
      test::RunVarnel({"--headless", "--size", "1024x768", "--seed", "1", "--script", script, object});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const test::Picture picture = test::ReadPng(shot);
  ASSERT_EQ(picture.width, 1024);
  const int view_width = 624;
  const std::vector<std::uint32_t> expected = ExpectedButtonArea(InitialStates());
  // Mismatches are counted so that a shifted panel gives one failure with a number, not one for
  // each of up to 180000 pixels.
  int wrong = 0;
  for (int y = 0; y < 450; ++y)
    for (int x = 0; x < 400; ++x) wrong += picture.At(view_width + x, y) != expected[y * 400 + x];
  EXPECT_EQ(wrong, 0);
}

// The rules of the tests above, driven through a script and read back from what the program
// prints. A state is printed by its label where the button has one and by its number otherwise.
TEST(ControlPanelProgram, ScriptPressesKeysAndStates) {
  const std::string object = test::WriteTempFile("panel_script/triangle.asc", test::kTriangleAsc);
  const std::string script = test::WriteTempFile("panel_script/script.txt",
                                                 "key F12\nkey F12\nkey F12\nkey F12\n"
                                                 "state \"rotary\"\n"
                                                 "key T\n"
                                                 "state \"do triang.\"\n"
                                                 "state \"Rm ins fac\"\n"
                                                 "press \"Lp segs cn\"\n"
                                                 "key I\n"
                                                 "state \"Lp segs cn\"\n"
                                                 "state \"Lp Bez/Bsp\"\n"
                                                 "down 800 51\n"  // "zoom in" ...
                                                 "up 800 71\n"    // ... released over "zoom out"
                                                 "state \"zoom in\"\n"
                                                 "state \"zoom out\"\n"
                                                 "key UP\n"
                                                 "state \"rotary\"\n"
                                                 "quit\n");
  // The width decides where the mouse lines of the script land: the panel begins at 1160 - 400 =
  // 760, so x = 800 is panel column 40, and rows 51 and 71 are in "zoom in" and "zoom out".
  const test::ProgramRun run =
      test::RunVarnel({"--headless", "--size", "1160x800", "--seed", "1", "--script", script, object});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The whole output is compared, so a key or click that printed something of its own would fail
  // here too.
  EXPECT_EQ(run.out,
            "rotary=y\ndo triang.=1\nRm ins fac=0\nLp segs cn=2\nLp Bez/Bsp=Bezr\nzoom in=0\nzoom out=0\n"
            "rotary=y\n");
}

}  // namespace
}  // namespace varnel::app
