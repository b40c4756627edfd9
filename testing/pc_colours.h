#ifndef KESDOL_TESTING_PC_COLOURS_H_
#define KESDOL_TESTING_PC_COLOURS_H_

#include <array>
#include <cstdint>

namespace kesdol::testing {

// The PC's sixteen colours as 0xRRGGBB, in the order the SGR sequences number them, then the
// bright ones: what a picture of a bulletin, or a browser's drawing of its web page, shows.
inline constexpr std::array<std::uint32_t, 16> kPcColours = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_PC_COLOURS_H_
