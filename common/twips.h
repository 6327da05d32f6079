// Window geometry is designed in twips, 1/1440 inch: at 96 dots per inch a pixel is 15 of them.
#pragma once

namespace rv617 {

inline constexpr int kTwipsPerPixel = 15;

}  // namespace rv617
