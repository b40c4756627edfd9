#ifndef KESDOL_OUTPUTS_TEMPLATE_FILE_H_
#define KESDOL_OUTPUTS_TEMPLATE_FILE_H_

#include <cstddef>
#include <string_view>

#include "outputs/template.h"

namespace kesdol {

// The largest template file read: far beyond any screen of art, and a bound on what a run holds.
inline constexpr std::size_t kLargestTemplate = 16 * 1024 * 1024;

// The template in the file at `path`, opened as the run opens its other files, so links are
// followed as far as the run trusts them; `label` names it in every reason ("\"top.tpl\", a
// template (--template)"). A file that cannot be read, is larger than kLargestTemplate, or whose
// template is malformed is a RunError.
Template ReadTemplate(std::string_view path, std::string_view label);

}  // namespace kesdol

#endif  // KESDOL_OUTPUTS_TEMPLATE_FILE_H_
