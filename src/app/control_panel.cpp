// The button table and the panel's state records.

#include "app/control_panel.h"

#include <cassert>

#include "render/drawing_models.h"

namespace varnel::app {

namespace {

using StateLabel = std::array<char, 6>;

// Pads the text with spaces to five characters and puts a NUL at index 5, so each state label has
// the same fixed size: L("y") is a y, four spaces and the NUL. Text beyond five characters is cut
// off without an error.
constexpr StateLabel L(std::string_view text) {
  StateLabel s{' ', ' ', ' ', ' ', ' ', '\0'};
  for (std::size_t i = 0; i < text.size() && i < 5; ++i) s[i] = text[i];
  return s;
}

constexpr std::array<StateLabel, 4> kRotary = {L("y"), L("z"), L("x"), L("cust")};
// State 0 means on here and off in kOffOn, so a bare state number says nothing until the row's
// label array is known: "mot. blur" starts in state 1, which is off, while "Z rdu care" starts in
// state 1, which is on.
constexpr std::array<StateLabel, 2> kOnOff = {L("on"), L("off")};
constexpr std::array<StateLabel, 2> kOffOn = {L("off"), L("on")};
constexpr std::array<StateLabel, 4> kTexMapp = {L("p.xy"), L("p.xz"), L("p.yz"), L("sph.")};
constexpr std::array<StateLabel, 2> kBumps = {L("rand"), L("tex")};
constexpr std::array<StateLabel, 3> kTexture = {L("str."), L("xor"), L("none")};
constexpr std::array<StateLabel, 2> kRunStop = {L("stop"), L("run")};
constexpr std::array<StateLabel, 3> kCurObject = {L("file"), L("hrt"), L("tetr")};
constexpr std::array<StateLabel, 4> kEditMesh = {L("off"), L("vert"), L("face"), L("edge")};
constexpr std::array<StateLabel, 2> kTCol = {L("whit"), L("blck")};
constexpr std::array<StateLabel, 4> kOneToFour = {L("1"), L("2"), L("3"), L("4")};
constexpr std::array<StateLabel, 4> kBezier = {L("off"), L("pot"), L("cup"), L("spoo")};
// States count from 0 and the labels from 1, so the initial state 1 of "set ap tol" shows "2".
constexpr std::array<StateLabel, 12> kTolerance = {L("1"), L("2"), L("3"), L("4"),  L("5"),  L("6"),
                                                   L("7"), L("8"), L("9"), L("10"), L("11"), L("12")};
constexpr std::array<StateLabel, 2> kWholePos = {L("whol"), L("posi")};
constexpr std::array<StateLabel, 2> kSpeed = {L("idle"), L("full")};
constexpr std::array<StateLabel, 3> kLongPipe = {L("off"), L("edit"), L("calc")};
constexpr std::array<StateLabel, 4> kSegments = {L("2"), L("4"), L("8"), L("16")};
constexpr std::array<StateLabel, 2> kBezBsp = {L("Bezr"), L("Bspl")};
constexpr std::array<StateLabel, 3> kNextEdit = {L("off"), L("Nx.o"), L("chun")};
constexpr std::array<StateLabel, 3> kDrawNorm = {L("off"), L("tri."), L("vert")};
constexpr std::array<StateLabel, 2> kDelChunk = {L("off"), L("del.")};
constexpr std::array<StateLabel, 2> kTesWhTar = {L("tesA"), L("Whol")};
constexpr std::array<StateLabel, 2> kBlank = {L(""), L("")};
constexpr std::array<StateLabel, 4> kHoleSize = {L("8"), L("32"), L("128"), L("all")};
// "1/100" fills all five characters, the longest label that L keeps whole.
constexpr std::array<StateLabel, 4> kDecRatio = {L("1/2"), L("1/4"), L("1/10"), L("1/100")};
constexpr std::array<StateLabel, 3> kSmoothIt = {L("1"), L("5"), L("20")};
constexpr std::span<const StateLabel> kNone{};

// The table rows fill these fields by position. The four edges share one type, so swapping two of
// them here or in a row still compiles but moves the button. The label views point at static data
// and stay valid for the whole run.
struct Row {
  std::string_view label;
  std::uint16_t left, top, right, bottom;
  std::uint8_t states, initial;
  std::span<const StateLabel> state_labels;
  std::uint16_t key1, key2;
};

using namespace vk;
// A short name that keeps the table columns narrow; the value goes into the states column and
// marks a button that acts instead of holding an option.
constexpr std::uint8_t kShot = kOneShot;
constexpr std::uint16_t kCode16 = 0x16, kCode1E = 0x1E;
// Every drawing model; start-up lowers it on a processor path without SSE4.2.
constexpr auto kModels = static_cast<std::uint8_t>(render::kDrawingModelCount);

// Id order is table order: hit testing, key lookup and drawing all scan it from the top.
constexpr std::array<Row, kButtonCount> kButtonTable = {{
    //  label          left top right bottom  states init  state labels  keys
    {"rotary",        2,   2,  85,  20,    4,     0, kRotary,   kF12, 0},
    {"mot. blur",     2,  22,  85,  40,    2,     1, kOnOff,    kF1, 0},
    {"zoom in",       2,  42,  85,  60,    2,     0, kNone,     kF3, kAdd},
    {"zoom out",      2,  62,  85,  80,    2,     0, kNone,     kF4, kSubtract},
    {"tex. mapp.",    2,  82,  85, 100,    4,     0, kTexMapp,  kF5, 0},
    {"ran. light",    2, 102,  85, 120,    2,     0, kNone,     kTab, 0},
    {"dr. model",     2, 122,  85, 140, kModels,  4, kNone,     kSpace, 0},
    {"bumps",         2, 142,  85, 160,    2,     0, kBumps,    kF6, 0},
    {"texture",       2, 162,  85, 180,    3,     0, kTexture,  kF7, 0},
    {"save obj.",     2, 182,  85, 200,    2,     0, kNone,     kF8, 0},
    {"run / stop",    2, 202,  85, 220,    2,     1, kRunStop,  kF11, 0},
    {"culling",       2, 222,  85, 240,    2,     1, kOnOff,    kF9, 0},
    {"do displ.",   130,   2, 212,  20,    2,     0, kNone,     Letter('D'), 0},
    {"do triang.",  130,  22, 212,  40,    2,     0, kNone,     Letter('T'), 0},
    {"cur object",  130,  42, 212,  60,    3,     0, kCurObject, kF2, 0},
    {"rand. shd.",  130,  62, 212,  80, kShot,    0, kNone,     Letter('U'), 0},
    {"edit mesh.",  130,  82, 212, 100,    4,     0, kEditMesh, Letter('V'), 0},
    {"set t.area",  130, 102, 212, 120,    2,     1, kOnOff,    Letter('W'), 0},
    {"set t. col",  130, 122, 212, 140,    2,     0, kTCol,     Letter('C'), 0},
    {"dsp factor",  130, 142, 212, 160,    4,     0, kOneToFour, Letter('F'), 0},
    {"bezier sr.",  130, 162, 212, 180,    4,     0, kBezier,   Letter('B'), 0},
    {"set ap tol",  130, 182, 212, 200,   12,     1, kTolerance, Letter('A'), 0},
    {"b.der.edit",  130, 202, 212, 220,    2,     1, kOnOff,    Letter('E'), 0},
    {"t&d wh|pos",  130, 222, 212, 240,    2,     0, kWholePos, 0, 0},
    {"speed",       258,   2, 340,  20,    2,     0, kSpeed,    Letter('S'), 0},
    {"Rm unu ver",  258,  22, 340,  40,    2,     0, kNone,     kPause, 0},
    {"Long pipe",   258,  42, 340,  60,    3,     0, kLongPipe, Letter('P'), 0},
    {"Lp segs cn",  258,  62, 340,  80,    4,     2, kSegments, Letter('I'), 0},
    {"Lp Bez/Bsp",  258,  82, 340, 100,    2,     0, kBezBsp,   Letter('I'), 0},
    {"Lp quality",  258, 102, 340, 120,    4,     0, kOneToFour, Letter('I'), 0},
    {"NextM edit",  258, 122, 340, 140,    3,     0, kNextEdit, kCode16, Letter('H')},
    {"Rm red ver",  258, 142, 340, 160, kShot,    0, kNone,     Letter('Q'), 0},
    {"Draw norm.",  258, 162, 340, 180,    3,     0, kDrawNorm, Letter('O'), 0},
    {"Z rdu care",  258, 182, 340, 200,    2,     1, kOffOn,    Letter('R'), 0},
    {"Rm ins fac",  258, 202, 340, 220, kShot,    0, kNone,     Letter('T'), 0},
    {"Ma Coll Ed",  258, 222, 340, 240,    2,     0, kOffOn,    kCode1E, 0},
    {"Srch Chunk",    2, 242,  85, 260,    2,     0, kOffOn,    kCode1E, 0},
    {"Sm ins edg",    2, 262,  85, 280,    2,     0, kNone,     kCode1E, 0},
    {"Clip faces",    2, 282,  85, 300,    2,     0, kNone,     kCode1E, 0},
    {"Invert chn",    2, 302,  85, 320,    2,     0, kOffOn,    kCode1E, 0},
    {"Crop front",    2, 322,  85, 340, kShot,    0, kNone,     kCode1E, 0},
    {"Del. chunk",    2, 342,  85, 360,    2,     0, kDelChunk, kCode1E, 0},
    {"Ray shdows",    2, 362,  85, 380,    2,     0, kOffOn,    kCode1E, 0},
    {"Tes TIV IE",    2, 382,  85, 400, kShot,    0, kNone,     kCode1E, 0},
    {"Mark in vr",    2, 402,  85, 420,    2,     0, kOffOn,    kCode1E, 0},
    {"Rm TIV NIE",    2, 422,  85, 440, kShot,    0, kNone,     kCode1E, 0},
    {"Rm dead tr",  130, 242, 212, 260, kShot,    0, kNone,     kCode1E, 0},
    {"Rm cracks",   130, 262, 212, 280, kShot,    0, kNone,     kCode1E, 0},
    {"Tes Wh/Tar",  130, 282, 212, 300,    2,     1, kTesWhTar, kCode1E, 0},
    {"Show chunk",  130, 302, 212, 320,    2,     0, kOffOn,    kCode1E, 0},
    {"tex +",       130, 322, 212, 340, kShot,    0, kNone,     kCode1E, 0},
    {"tex -",       130, 342, 212, 360, kShot,    0, kNone,     kCode1E, 0},
    {"fix norm V",  130, 362, 212, 380, kShot,    0, kNone,     kCode1E, 0},
    {"make serie",  130, 382, 212, 400, kShot,    0, kNone,     kCode1E, 0},
    {"sort chunk",  130, 402, 212, 420, kShot,    0, kNone,     0, 0},
    {"Submit obj",  130, 422, 212, 440,    2,     0, kBlank,    0, 0},
    {"Zero Next",   258, 242, 340, 260, kShot,    0, kNone,     0, 0},
    {"Mirror ch.",  258, 262, 340, 280,    2,     0, kOffOn,    0, 0},
}};

// The second page, in the first page's look: one column from the top, no hot keys.
constexpr std::array<Row, kPageTwoButtonCount> kPageTwoTable = {{
    //  label          left top right bottom  states init  state labels  keys
    {"Mesh rep.",     2,   2,  85,  20, kShot,    0, kNone,     0, 0},
    {"Fill holes",    2,  22,  85,  40, kShot,    0, kNone,     0, 0},
    {"hole size",     2,  42,  85,  60,    4,     1, kHoleSize, 0, 0},
    {"Decimate",      2,  62,  85,  80, kShot,    0, kNone,     0, 0},
    {"dec. ratio",    2,  82,  85, 100,    4,     0, kDecRatio, 0, 0},
    {"Smooth",        2, 102,  85, 120, kShot,    0, kNone,     0, 0},
    {"smooth it.",    2, 122,  85, 140,    3,     1, kSmoothIt, 0, 0},
    {"Orient top",    2, 142,  85, 160, kShot,    0, kNone,     0, 0},
    {"Rm dup fac",    2, 162,  85, 180, kShot,    0, kNone,     0, 0},
}};

// Drops spaces and NULs from the end only, so the inner space of "tex +" survives. NULs have to be
// stripped too, because a label passed with its terminator would otherwise stop the loop at once
// and keep its padding. The result is a view into the given text and must not outlive it.
std::string_view Trimmed(const char* text, std::size_t size) {
  std::string_view s(text, size);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Passes all 11 bytes, terminator included, and leaves it to Trimmed to remove it. The view points
// into this record, so it is valid only as long as the button is.
std::string_view ControlButton::Label() const { return Trimmed(label.data(), label.size()); }

// Builds both pages in one pass over a running index, which makes the ids continuous: index 57
// becomes buttons[57] with id 58, and index 58 becomes page_two[0] with id 59.
ControlPanel::ControlPanel() {
  for (std::size_t i = 0; i < kButtonTable.size() + kPageTwoTable.size(); ++i) {
    const Row& row = i < kButtonTable.size() ? kButtonTable[i] : kPageTwoTable[i - kButtonTable.size()];
    ControlButton& b = i < kButtonTable.size() ? buttons[i] : page_two[i - kButtonTable.size()];
    b.left = row.left;
    b.top = row.top;
    b.right = row.right;
    b.bottom = row.bottom;
    // The padding comes first and the text is written over it. The copy loop stops at ten
    // characters, so the NUL at index 10 stays in place whatever the length of the row's label.
    b.label.fill(' ');
    b.label[10] = '\0';
    for (std::size_t k = 0; k < row.label.size() && k < 10; ++k) b.label[k] = row.label[k];
    b.state_count = row.states;
    b.state = row.initial;
    // Copies only the span; all panels share the static label arrays.
    b.state_labels = row.state_labels;
    // Ids start at 1, which leaves 0 free to mean no pending command. operator[] subtracts the 1
    // again, so the table order must match the order of the Button enum.
    b.id = static_cast<std::uint16_t>(i + 1);
    b.key1 = row.key1;
    b.key2 = row.key2;
  }
}

// Compares the trimmed labels exactly, including case, so a name passed with its padding finds
// nothing. The first page is searched before the second, and the pointer refers to a record inside
// this panel.
const ControlButton* ControlPanel::FindByLabel(std::string_view label) const {
  for (const ControlButton& b : buttons)
    if (b.Label() == label) return &b;
  for (const ControlButton& b : page_two)
    if (b.Label() == label) return &b;
  return nullptr;
}

std::string_view ControlPanel::StateLabel(Button id) const {
  const ControlButton& b = (*this)[id];
  // Covers buttons without state labels, such as the one-shot ones, and "dr. model", which has
  // several states but no text for them. Without this check the index below would run past the
  // span.
  if (b.state >= b.state_labels.size()) return {};
  // Five characters leave out the NUL. The view points into the static label arrays, not into the
  // button, so it stays valid when the state changes.
  return Trimmed(b.state_labels[b.state].data(), 5);
}

namespace {

// Used only inside asserts, so a build with NDEBUG has no caller left; the attribute keeps that
// from raising a warning. Both label orders are accepted.
[[maybe_unused]] bool HasOnOffLabels(const ControlButton& b) {
  return b.state_count == 2 && b.state_labels.size() == 2 &&
         ((Trimmed(b.state_labels[0].data(), 4) == "on" && Trimmed(b.state_labels[1].data(), 4) == "off") ||
          (Trimmed(b.state_labels[0].data(), 4) == "off" && Trimmed(b.state_labels[1].data(), 4) == "on"));
}

// Recognises the rows by the address of their label array, not by its text, so a row must use
// kOnOff or kOffOn itself to be counted. Four rows use the first and eight the second; "run /
// stop" has its own labels and does not count.
constexpr bool OnOffButtonsAsExpected() {
  int count = 0;
  for (const Row& row : kButtonTable)
    if (row.state_labels.data() == kOnOff.data() || row.state_labels.data() == kOffOn.data()) ++count;
  return count == 12;
}
// Adding or removing an on/off row on the first page stops the build until the number in the check
// is changed as well.
static_assert(OnOffButtonsAsExpected(), "twelve buttons are switched on and off");

}  // namespace

// Decides by the label shown, not the state number, so it works for both label orders. With
// asserts disabled, a button with other labels simply reads as false.
bool ControlPanel::IsOn(Button id) const {
  [[maybe_unused]] const ControlButton& b = (*this)[id];
  assert(HasOnOffLabels(b) && "IsOn reads only buttons labelled on and off");
  return StateLabel(id) == "on";
}

// Changes the state only and leaves pending_command alone, so unlike AdvanceButton it does not
// queue the button's command.
void ControlPanel::SetOn(Button id, bool on) {
  ControlButton& b = (*this)[id];
  assert(HasOnOffLabels(b) && "SetOn switches only buttons labelled on and off");
  const bool first_is_on = Trimmed(b.state_labels[0].data(), 4) == "on";
  // State 0 is right when the wanted value matches the first label. Switching on gives 0 with
  // on/off labels and 1 with off/on labels; switching off gives the reverse.
  b.state = on == first_is_on ? 0 : 1;
}

// Searches only the page being shown. Right and bottom edges are exclusive and the rows have gaps:
// "rotary" ends at 20 and "mot. blur" starts at 22, so y = 20 and y = 21 hit nothing.
ControlButton* FindButton(ControlPanel& panel, int x, int y) {
  // Narrowing to 16 bits turns 65535 into -1, which lies left of or above every button.
  const auto sx = static_cast<std::int16_t>(x), sy = static_cast<std::int16_t>(y);
  for (ControlButton& b : panel.Page(panel.page)) {
    if (static_cast<std::int16_t>(b.left) <= sx && sx < static_cast<std::int16_t>(b.right) &&
        static_cast<std::int16_t>(b.top) <= sy && sy < static_cast<std::int16_t>(b.bottom))
      return &b;
  }
  return nullptr;
}

void AdvanceButton(ControlPanel& panel, ControlButton& button) {
  // The sum is formed in a wider type than the one-byte state, so it cannot wrap before the
  // comparison. A four-state button goes from 3 to 4 and back to 0; a one-shot button's state also
  // advances, and returns to 0 after 254.
  const unsigned next = button.state + 1u;
  button.state = next >= button.state_count ? 0 : static_cast<std::uint8_t>(next);
  // There is room for one id, so a second press before the command has run replaces the first.
  panel.pending_command = button.id;
}

}  // namespace varnel::app
