#pragma once

// Where the editor places the images that lie over the background. Those images
// repeat the background under their own rounded corners, so they must know where
// they sit.
namespace imagegen::placement {

struct Point {
    int x, y;
};

inline constexpr Point kPanel{390, 324};     // the Adv, EQ and M/S panel backgrounds
inline constexpr Point kSettings{356, 2};    // the settings card
inline constexpr Point kAbout{2, 2};         // the about card

}  // namespace imagegen::placement
