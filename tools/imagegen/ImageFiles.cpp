/*
 * Renders table entries to PNG strips and checks strips on disk against the table. writeImage
 * stacks the frames downwards on one surface and lets the entry's own drawing function fill each
 * of them. checkImages reads the files back and compares dimensions only, not pixels. Cairo
 * failures in both are turned into text through describe, which adds the file name and id.
 */
#include "ImageFiles.h"

#include <cairo.h>

namespace imagegen {

namespace {

std::string describe(const EditorImage& image, const std::string& problem) {
    return std::string(image.fileName) + " (id " + std::to_string(image.id) + "): " + problem;
}

}  // namespace

std::string writeImage(const EditorImage& image, const std::filesystem::path& folder) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.stripHeight());
    cairo_t* cr = cairo_create(surface);
    // Translating before clipping lets the clip be given in frame coordinates. Frame 3 of a strip
    // with 18 pixel frames starts at y 54. The restore is what lifts the clip again, since a
    // further clip could only shrink it.
    for (int frame = 0; frame < image.frames; ++frame) {
        cairo_save(cr);
        cairo_translate(cr, 0, static_cast<double>(frame) * image.frameHeight);
        // Each frame is drawn alone: nothing of one frame may leak into the next.
        cairo_rectangle(cr, 0, 0, image.width, image.frameHeight);
        cairo_clip(cr);
        image.draw(cr, image, frame);
        cairo_restore(cr);
    }
    std::string error;
    // A cairo context keeps its first error and ignores later drawing, so one check after the loop
    // covers the surface creation and every frame.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(cairo_status(cr));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (error.empty()) {
        const std::string path = (folder / image.fileName).string();
        const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
        if (status != CAIRO_STATUS_SUCCESS) error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
    }
    cairo_surface_destroy(surface);
    return error.empty() ? error : describe(image, error);
}

std::vector<std::string> checkImages(const std::filesystem::path& folder) {
    std::vector<std::string> problems;
    for (const EditorImage& image : editorImages()) {
        const std::filesystem::path path = folder / image.fileName;
        if (!std::filesystem::exists(path)) {
            problems.push_back(describe(image, "missing in " + folder.string()));
            continue;
        }
        // Cairo reports a failed read through the status of the returned surface, not a null
        // pointer, and that surface is still destroyed before moving on.
        cairo_surface_t* surface = cairo_image_surface_create_from_png(path.string().c_str());
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            problems.push_back(describe(image, std::string("does not decode: ") +
                                                   cairo_status_to_string(cairo_surface_status(surface))));
            cairo_surface_destroy(surface);
            continue;
        }
        const int width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        cairo_surface_destroy(surface);
        // The two checks are independent, so one file can give two lines. With 4 frames of 18
        // pixels, a height of 70 fails both, while 76 divides evenly and fails only the size
        // check. The frame count must not be zero here.
        if (height % image.frames != 0)
            problems.push_back(describe(image, "height " + std::to_string(height) + " is not a multiple of " +
                                                   std::to_string(image.frames) + " frames"));
        if (width != image.width || height != image.stripHeight())
            problems.push_back(describe(image, "is " + std::to_string(width) + " x " + std::to_string(height) +
                                                   ", expected " + std::to_string(image.width) + " x " +
                                                   std::to_string(image.stripHeight())));
    }
    return problems;
}

}  // namespace imagegen
