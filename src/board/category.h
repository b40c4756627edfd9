#ifndef KESDOL_BOARD_CATEGORY_H_
#define KESDOL_BOARD_CATEGORY_H_

#include <array>
#include <cstddef>

namespace kesdol {

// The four statistics users are ranked by, always handled in this order.
enum class Category { kCalls, kUploads, kDownloads, kMessages };

inline constexpr std::array<Category, 4> kCategories = {Category::kCalls, Category::kUploads,
                                                        Category::kDownloads, Category::kMessages};

constexpr std::size_t IndexOf(Category category) { return static_cast<std::size_t>(category); }

}  // namespace kesdol

#endif  // KESDOL_BOARD_CATEGORY_H_
