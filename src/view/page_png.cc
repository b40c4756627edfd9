#include "view/page_png.h"

#include <ansilove.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/run_error.h"
#include "text/text_file.h"
#include "view/bulletin_pages.h"
#include "view/page_canvas.h"

namespace kesdol {

namespace {

// A libansilove context that is cleaned up however the rendering ends.
class AnsiloveContext {
 public:
  AnsiloveContext() { ::ansilove_init(&context_, &options_); }
  ~AnsiloveContext() { ::ansilove_clean(&context_); }
  AnsiloveContext(const AnsiloveContext&) = delete;
  AnsiloveContext& operator=(const AnsiloveContext&) = delete;

  ansilove_ctx& context() { return context_; }
  ansilove_options& options() { return options_; }

 private:
  ansilove_ctx context_;
  ansilove_options options_;
};

}  // namespace

std::string WholeCanvas(std::string_view page) {
  PageCanvas canvas;
  canvas.Draw(page);
  // libansilove goes on in the next row after the last column, so the cells need no line ends.
  std::string bytes;
  std::optional<CellColours> drawn;
  for (int line = 0; line < canvas.LineCount(); ++line) {
    for (const Cell& cell : canvas.Line(line)) {
      if (cell.colours != drawn) {
        bytes += ColoursSequence(cell.colours);
        drawn = cell.colours;
      }
      bytes += cell.character;
    }
  }
  return bytes;
}

std::string RenderPagePng(std::string_view page) {
  const std::string screen = WholeCanvas(page);
  AnsiloveContext ansilove;
  // ansilove_clean unmaps the input, as ansilove_loadfile maps a file, so the page is handed over
  // in a mapping of its own.
  void* mapping =
      ::mmap(nullptr, screen.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) {
    throw RunError(std::string("cannot draw the page as a PNG: ") + std::strerror(errno));
  }
  std::memcpy(mapping, screen.data(), screen.size());
  ansilove.context().buffer = static_cast<std::uint8_t*>(mapping);
  ansilove.context().maplen = screen.size();
  ansilove.context().length = screen.size();
  ansilove.options().font = ANSILOVE_FONT_CP437;
  ansilove.options().columns = PageCanvas::kColumns;
  if (::ansilove_ansi(&ansilove.context(), &ansilove.options()) != 0) {
    throw RunError(std::string("cannot draw the page as a PNG: ") +
                   ::ansilove_error(&ansilove.context()));
  }
  const ansilove_png& png = ansilove.context().png;
  return std::string(reinterpret_cast<const char*>(png.buffer),
                     static_cast<std::size_t>(png.length));
}

std::string PngPagePath(const std::string& prefix, int number) {
  return prefix + "-" + std::to_string(number) + ".png";
}

void WritePngPages(const std::string& prefix, const std::vector<Bulletin>& bulletins,
                   const std::function<void(const std::string&)>& written) {
  // Each file is opened once, under its temporary name, and given up again before the first is
  // drawn, so that a path that cannot be written, or a page too tall for a picture, leaves no
  // picture at all while no more than one file is open at a time, however many pages there are.
  // The first opening clears the pictures' folder of what killed runs left, and the others find
  // it cleared and held open.
  ClearedFolders folders;
  int pages = 0;
  for (const Bulletin& bulletin : bulletins) {
    ForEachPage(bulletin, [&](std::string_view page) {
      const std::string path = PngPagePath(prefix, ++pages);
      PageCanvas canvas;
      canvas.Draw(page);
      if (canvas.LineCount() > kMaxPictureRows) {
        throw RunError("cannot draw " + path + ": its page is " +
                       std::to_string(canvas.LineCount()) + " rows long, and a picture holds " +
                       std::to_string(kMaxPictureRows) + " at most");
      }
      OpenReplace(path, folders);
    });
  }
  int number = 0;
  for (const Bulletin& bulletin : bulletins) {
    ForEachPage(bulletin, [&](std::string_view page) {
      const std::string path = PngPagePath(prefix, ++number);
      const std::string image = RenderPagePng(page);
      OutputFile file = OpenReplace(path, folders);
      file.WriteText(image);
      file.CloseFile();
      written(path);
    });
  }
}

}  // namespace kesdol
