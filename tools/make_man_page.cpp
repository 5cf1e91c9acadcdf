// Writes the manual page varnel.1 from the README, so that the two never disagree: the synopsis
// is the code block under "## Command line" (a line per form), the options its table, the script
// lines the table under "### Scripts", the environment the paragraph that starts "The environment
// variable", the exit status the paragraph that starts "The exit status", the window's mouse and
// keys and the panel the sections "## Window, mouse and keys" and "## The panel", and the
// description the README's first paragraph after its opening code block.
// usage: make_man_page README.md OUTPUT VERSION
// A README without one of these parts is an error (status 1), so that a rewrite of the README
// that drops one breaks the build rather than the manual.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::size_t FindLine(const std::vector<std::string>& lines, const std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i] == text) return i;
  return lines.size();
}

// The first line at or after `from` that starts with `prefix` (lines.size() when none does).
std::size_t FindLineStarting(const std::vector<std::string>& lines, const std::string& prefix, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  return lines.size();
}

// Roff text from Markdown inline text: `code` in bold, hyphens and backslashes escaped, "|"
// table escapes undone, and nothing that roff would read as a request at the start of a line.
std::string Roff(const std::string& markdown) {
  std::string out;
  bool bold = false;
  for (std::size_t i = 0; i < markdown.size(); ++i) {
    const char c = markdown[i];
    if (c == '`') {
      out += bold ? "\\fR" : "\\fB";
      bold = !bold;
    } else if (c == '\\' && i + 1 < markdown.size() && markdown[i + 1] == '|') {
      out += '|';
      ++i;
    } else if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (bold) out += "\\fR";
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// The cells of a Markdown table row "| a | b |".
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
      cell += "\\|";
      ++i;
    } else if (row[i] == '|') {
      const auto b = cell.find_first_not_of(' ');
      const auto e = cell.find_last_not_of(' ');
      cells.push_back(b == std::string::npos ? std::string() : cell.substr(b, e - b + 1));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return cells;
}

// The body rows of the first table at or after line `from` (after its header and rule).
std::vector<std::vector<std::string>> Table(const std::vector<std::string>& lines, std::size_t from) {
  std::size_t i = FindLineStarting(lines, "|", from);
  std::vector<std::vector<std::string>> rows;
  for (i += 2; i < lines.size() && lines[i].rfind("|", 0) == 0; ++i) rows.push_back(Cells(lines[i]));
  return rows;
}

// The paragraph (lines up to a blank one) starting at line i, joined with spaces.
std::string Paragraph(const std::vector<std::string>& lines, std::size_t i) {
  std::string text;
  for (; i < lines.size() && !lines[i].empty(); ++i) text += (text.empty() ? "" : " ") + lines[i];
  return text;
}

// The blocks of the README section under `heading`, up to the next heading of its level or above,
// in roff: paragraphs, "- " lists (an item goes on over the indented lines after it), and tables,
// a row each: its first cell as the tag, a "key" cell in parentheses after it, and the other cells
// before the last one ahead of it ("y, z, x, cust: axis of the turn"). Nothing when the section is
// missing or empty.
std::string Section(const std::vector<std::string>& lines, const std::string& heading) {
  const std::size_t at = FindLine(lines, heading);
  if (at >= lines.size()) return {};
  std::string out;
  std::size_t i = at + 1;
  while (i < lines.size() && lines[i].rfind("## ", 0) != 0 && lines[i].rfind("# ", 0) != 0) {
    const std::string& line = lines[i];
    if (line.empty()) {
      ++i;
    } else if (line.rfind("- ", 0) == 0) {
      std::string item = line.substr(2);
      for (++i; i < lines.size() && lines[i].rfind("  ", 0) == 0; ++i) item.append(" ").append(lines[i], 2);
      out += ".IP \\(bu 2\n" + Roff(item) + "\n";
    } else if (line.rfind("|", 0) == 0) {
      const std::vector<std::string> header = Cells(line);
      for (i += 2; i < lines.size() && lines[i].rfind("|", 0) == 0; ++i) {
        const std::vector<std::string> row = Cells(lines[i]);
        if (row.empty()) continue;
        std::string tag = "\\fB" + Roff(row[0]) + "\\fR", before;
        for (std::size_t c = 1; c + 1 < row.size(); ++c) {
          if (row[c].empty()) continue;
          if (c < header.size() && header[c] == "key")
            tag += " (" + Roff(row[c]) + ")";
          else
            before += Roff(row[c]) + ": ";
        }
        out += ".TP\n" + tag + "\n" + before + (row.size() > 1 ? Roff(row.back()) : std::string()) + "\n";
      }
      out += ".PP\n";
    } else if (line.rfind("```", 0) == 0) {
      out += ".PP\n.nf\n";
      for (++i; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) out += Roff(lines[i]) + "\n";
      out += ".fi\n";
      ++i;
    } else {
      out += ".PP\n" + Roff(Paragraph(lines, i)) + "\n";
      while (i < lines.size() && !lines[i].empty()) ++i;
    }
  }
  return out;
}

bool Fail(const std::string& what) {
  std::cerr << "make_man_page: the README has no " << what << "\n";
  return false;
}

bool Write(const std::vector<std::string>& lines, const std::string& version, std::ostream& out) {
  // The description: the first paragraph after the opening code block.
  const std::size_t opening = FindLine(lines, "```sh");
  const std::size_t opening_end = FindLine(lines, "```", opening + 1);
  std::size_t d = opening_end + 1;
  while (d < lines.size() && lines[d].empty()) ++d;
  if (d >= lines.size()) return Fail("description after its opening code block");
  const std::string description = Paragraph(lines, d);

  const std::size_t command_line = FindLine(lines, "## Command line");
  const std::size_t synopsis_at = FindLine(lines, "```", command_line) + 1;
  if (command_line >= lines.size() || synopsis_at >= lines.size()) return Fail("\"## Command line\" with a code block");
  std::vector<std::string> synopsis;
  for (std::size_t i = synopsis_at; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) synopsis.push_back(lines[i]);
  if (synopsis.empty()) return Fail("\"## Command line\" with a code block");
  const auto options = Table(lines, synopsis_at);
  if (options.empty()) return Fail("table of arguments");

  const std::size_t scripts = FindLine(lines, "### Scripts");
  const auto script_lines = Table(lines, scripts);
  if (scripts >= lines.size() || script_lines.empty()) return Fail("\"### Scripts\" table");
  const std::size_t status = FindLineStarting(lines, "The exit status", command_line);
  if (status >= lines.size()) return Fail("paragraph on the exit status");
  const std::size_t environment = FindLineStarting(lines, "The environment variable", command_line);
  if (environment >= lines.size()) return Fail("paragraph on the environment");

  out << ".\\\" Generated from README.md by make_man_page; edit the README instead.\n"
      << ".TH VARNEL 1 \"\" \"Varnel " << version << "\" \"User Commands\"\n"
      << ".SH NAME\nvarnel \\- interactive software 3D renderer and mesh workbench\n"
      << ".SH SYNOPSIS\n";
  for (std::size_t i = 0; i < synopsis.size(); ++i)
    out << (i > 0 ? ".br\n" : "") << ".B varnel\n" << Roff(synopsis[i].substr(synopsis[i].find(' ') + 1)) << "\n";
  out << ".SH DESCRIPTION\n" << Roff(description) << "\n"
      << ".SH OPTIONS\n";
  for (const auto& row : options) {
    if (row.size() < 2) continue;
    out << ".TP\n" << Roff(row[0]) << "\n" << Roff(row[1]) << "\n";
  }
  std::size_t scripts_text = scripts + 1;
  while (scripts_text < lines.size() && lines[scripts_text].empty()) ++scripts_text;
  out << ".SH SCRIPTS\n" << Roff(Paragraph(lines, scripts_text)) << "\n";
  for (const auto& row : script_lines) {
    if (row.size() < 2) continue;
    out << ".TP\n" << Roff(row[0]) << "\n" << Roff(row[1]) << "\n";
  }
  const std::string window = Section(lines, "## Window, mouse and keys");
  if (window.empty()) return Fail("\"## Window, mouse and keys\" section");
  const std::string panel = Section(lines, "## The panel");
  if (panel.empty()) return Fail("\"## The panel\" section");
  out << ".SH \"WINDOW, MOUSE AND KEYS\"\n" << window << ".SH PANEL\n" << panel;
  out << ".SH ENVIRONMENT\n" << Roff(Paragraph(lines, environment)) << "\n"
      << ".SH EXIT STATUS\n" << Roff(Paragraph(lines, status)) << "\n"
      << ".SH FILES\n\"save obj.\" (F8) writes \\fBobject.asc\\fR, \\fBobject.3ds\\fR and \\fBchunks.bin\\fR "
         "into the output folder (\\fB\\-\\-out\\fR, by default the working directory), where the Ctrl+S "
         "screenshots and the relative paths of the script lines \\fBscreenshot\\fR and \\fBsave\\fR go too.\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_man_page README.md OUTPUT VERSION\n");
    return 2;
  }
  const std::vector<std::string> lines = ReadLines(argv[1]);
  if (lines.empty()) {
    std::fprintf(stderr, "make_man_page: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream page;
  if (!Write(lines, argv[3], page)) return 1;
  std::ofstream out(argv[2]);
  out << page.str();
  return out.good() ? 0 : 1;
}
