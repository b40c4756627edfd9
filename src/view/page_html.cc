#include "view/page_html.h"

#include <array>
#include <string_view>

#include "platform/code_page.h"
#include "text/text.h"
#include "text/text_file.h"
#include "view/bulletin_pages.h"
#include "view/page_canvas.h"

namespace kesdol {

namespace {

// The PC's colours in the SGR sequences' order, then their bright forms; the screen's own colours
// (light grey on black) need no class.
constexpr std::string_view kPalette[16] = {
    "#000", "#a00", "#0a0", "#a50", "#00a", "#a0a", "#0aa", "#aaa",
    "#555", "#f55", "#5f5", "#ff5", "#55f", "#f5f", "#5ff", "#fff",
};

// Each screen is 80 characters wide, framed in dark grey as a monitor frames it, its font as large
// as a reader's default allows while 80 columns fit the window. A row is 1.2 times the font size
// high, so that with a monospace font's width of about 0.6 a cell has the PC's 1:2 proportions and
// the box rules of one row meet those of the next. The "\n" between the row blocks is not drawn
// (the section collapses white space); it is there for the text of the page.
constexpr std::string_view kStyle =
    "html{background:#000}"
    "body{margin:0;padding:1em 0}"
    "section{width:80ch;margin:0 auto 1em;border:1px solid #444;background:#000;color:#aaa;"
    "font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",\"Noto Sans Mono\",Consolas,Menlo,"
    "monospace;font-size:min(1.25rem,2vw)}"
    ".r{height:1.2em;line-height:1.2em;white-space:pre}"
    ".v{display:inline-block;vertical-align:top;height:1.2em}"
    ".k{animation:blink 1.1s step-end infinite}"
    "@keyframes blink{50%{color:transparent}}"
    "@media (prefers-reduced-motion:reduce){.k{animation:none}}";

std::string Style() {
  std::string style(kStyle);
  for (int colour = 0; colour < 16; ++colour) {
    if (colour != Foreground(kPlainColours)) {
      style += ".f" + std::to_string(colour) + "{color:" + std::string(kPalette[colour]) + "}";
    }
  }
  for (int colour = 1; colour < 8; ++colour) {
    style += ".b" + std::to_string(colour) + "{background:" + std::string(kPalette[colour]) + "}";
  }
  return style;
}

// The text with every character that could end or open markup escaped, in an element or an
// attribute's value alike.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char character : text) {
    switch (character) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += character;
    }
  }
  return escaped;
}

// The classes of a run of cells in these colours, each with a blank before it; none in the
// screen's own colours.
std::string ColourClasses(CellColours colours) {
  std::string classes;
  if (Foreground(colours) != Foreground(kPlainColours)) {
    classes += " f" + std::to_string(Foreground(colours));
  }
  if (Background(colours) != Background(kPlainColours)) {
    classes += " b" + std::to_string(Background(colours));
  }
  if (colours & kBlinkBit) classes += " k";
  return classes;
}

// The text of each code-page-437 character in the page, escaped, by its byte: the code page gives
// one code point for each byte.
using CharacterTexts = std::array<std::string, 256>;

CharacterTexts EscapedCharacters() {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  CharacterTexts characters;
  int byte = -1;
  for (const char unit : Utf8FromCp437(bytes)) {
    if ((static_cast<unsigned char>(unit) & 0xC0) != 0x80) ++byte;
    characters[byte] += unit;
  }
  for (std::string& character : characters) character = Escaped(character);
  return characters;
}

// A row's characters up to its last one that is not a blank, in runs of one colour, then the
// blanks after them, which hold no text, as empty blocks of their backgrounds up to the last one
// that is not black.
std::string RowHtml(const CharacterTexts& characters, const PageCanvas::Row& row) {
  const int text_end = static_cast<int>(TrimRight(PageCanvas::Characters(row)).size());
  int fill_end = text_end;
  for (int column = text_end; column < PageCanvas::kColumns; ++column) {
    if (Background(row[column].colours) != Background(kPlainColours)) fill_end = column + 1;
  }
  std::string html = "<div class=\"r\">";
  for (int start = 0, end = 0; start < text_end; start = end) {
    std::string text;
    for (end = start; end < text_end && row[end].colours == row[start].colours; ++end) {
      text += characters[static_cast<unsigned char>(row[end].character)];
    }
    const std::string classes = ColourClasses(row[start].colours);
    html +=
        classes.empty() ? text : "<span class=\"" + classes.substr(1) + "\">" + text + "</span>";
  }
  for (int start = text_end, end = 0; start < fill_end; start = end) {
    const int background = Background(row[start].colours);
    for (end = start; end < fill_end && Background(row[end].colours) == background; ++end) {
    }
    html += "<span class=\"v";
    if (background != Background(kPlainColours)) html += " b" + std::to_string(background);
    html += "\" style=\"width:" + std::to_string(end - start) + "ch\"></span>";
  }
  return html + "</div>";
}

// The rows of a page, each followed by "\n" as far as the page's text goes.
std::string PageHtml(const CharacterTexts& characters, const PageCanvas& screen) {
  const int text_lines = screen.TextLineCount();
  std::string html;
  for (int line = 0; line < screen.LineCount(); ++line) {
    html += RowHtml(characters, screen.Line(line));
    if (line < text_lines) html += '\n';
  }
  return html;
}

// The first line of the text with a character other than a blank, without its leading blanks.
std::string FirstLine(std::string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string_view::npos) return std::string(line.substr(first));
    start = end + 1;
  }
  return "";
}

}  // namespace

void WriteHtml(const std::vector<Bulletin>& bulletins,
               const std::function<void(std::string_view)>& write) {
  // The head needs the title and the sections the number of pages: a first walk over the pages
  // finds them, and the second draws each page again and writes it.
  std::size_t pages = 0;
  std::string title;
  for (const Bulletin& bulletin : bulletins) {
    ForEachPage(bulletin, [&](std::string_view page) {
      ++pages;
      if (!title.empty()) return;
      PageCanvas screen;
      screen.Draw(page);
      title = FirstLine(screen.Text());
    });
  }
  write(
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" "
      "content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" +
      Escaped(title.empty() ? "Bulletin" : title) + "</title>\n<style>" + Style() +
      "</style>\n"
      "</head>\n"
      "<body>\n"
      "<main>\n");
  const CharacterTexts characters = EscapedCharacters();
  std::size_t number = 0;
  for (const Bulletin& bulletin : bulletins) {
    ForEachPage(bulletin, [&](std::string_view page) {
      PageCanvas screen;
      screen.Draw(page);
      write("<section aria-label=\"Page " + std::to_string(++number) + " of " +
            std::to_string(pages) + "\">" + PageHtml(characters, screen) + "</section>\n");
    });
  }
  write(
      "</main>\n"
      "</body>\n"
      "</html>\n");
}

void WriteHtmlPage(const std::string& path, const std::vector<Bulletin>& bulletins) {
  ClearedFolders folders;
  OutputFile file = OpenReplace(path, folders);
  WriteHtml(bulletins, [&](std::string_view html) { file.WriteText(html); });
  file.CloseFile();
}

}  // namespace kesdol
