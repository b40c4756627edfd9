#include "view/page_png.h"

#include <ansilove.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>

#include "text/run_error.h"
#include "text/text_file.h"
#include "view/bulletin_pages.h"

namespace kesdol {

namespace {

constexpr int kColumns = 80;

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

std::string RenderPagePng(std::string_view page) {
  // libansilove refuses an empty input; a page with nothing on it is drawn as one blank row.
  if (page.empty()) page = " ";
  AnsiloveContext ansilove;
  // ansilove_clean unmaps the input, as ansilove_loadfile maps a file, so the page is handed over
  // in a mapping of its own.
  void* mapping =
      ::mmap(nullptr, page.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) {
    throw RunError(std::string("cannot draw the page as a PNG: ") + std::strerror(errno));
  }
  std::memcpy(mapping, page.data(), page.size());
  ansilove.context().buffer = static_cast<std::uint8_t*>(mapping);
  ansilove.context().maplen = page.size();
  ansilove.context().length = page.size();
  ansilove.options().font = ANSILOVE_FONT_CP437;
  ansilove.options().columns = kColumns;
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

std::vector<std::string> WritePngPages(const std::string& prefix,
                                       const std::vector<Bulletin>& bulletins) {
  std::vector<std::string> images;
  for (const Bulletin& bulletin : bulletins) {
    for (const std::string& page : BulletinPages(bulletin)) images.push_back(RenderPagePng(page));
  }
  std::vector<std::string> paths;
  std::vector<OutputFile> files;
  files.reserve(images.size());
  for (const std::string& image : images) {
    paths.push_back(PngPagePath(prefix, static_cast<int>(paths.size()) + 1));
    files.push_back(OpenReplace(paths.back()));
    files.back().WriteText(image);
  }
  // A file not yet closed is abandoned when a later one fails, and its target keeps what it had.
  for (OutputFile& file : files) file.CloseFile();
  return paths;
}

}  // namespace kesdol
