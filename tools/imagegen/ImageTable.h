#pragma once

#include <cairo.h>

#include <span>
#include <string_view>

namespace imagegen {

struct EditorImage;

// Draws one frame into a context whose origin is the frame's top-left corner and
// whose clip is the frame's rectangle. Frames count from 0.
using DrawFrame = void (*)(cairo_t* cr, const EditorImage& image, int frame);

// One editor image: the file the editor loads by base name, the id it is loaded
// under, how many frames are stacked vertically, and the size of one frame.
// A switch-family control placed at (x, y) covers (x, y, x + width, y + frameHeight),
// so these sizes decide which neighbours a control can touch.
struct EditorImage {
    std::string_view fileName;
    int id;
    int frames;
    int width;
    int frameHeight;
    DrawFrame draw;

    int stripHeight() const { return frames * frameHeight; }
};

// All 24 editor images, in the order the editor loads them.
std::span<const EditorImage> editorImages();

}  // namespace imagegen
