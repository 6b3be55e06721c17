// The image loader module that lets every GTK program open image files: GdkPixbuf finds it through its
// loaders cache and calls the two entry points below. Incremental loading collects the bytes and
// decodes them at the end; an image file is 518 bytes, and the codec reads no more than that.
#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf-io.h>
#undef GDK_PIXBUF_ENABLE_BACKEND

#include "formats/image_buffer.h"
#include "formats/pixel_grid.h"
#include "pixbuf/ktp_pixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct LoadContext {
    GdkPixbufModuleSizeFunc sizeFunc;
    GdkPixbufModulePreparedFunc preparedFunc;
    GdkPixbufModuleUpdatedFunc updatedFunc;
    gpointer userData;
    std::vector<std::uint8_t> bytes;
};

gpointer BeginLoad(GdkPixbufModuleSizeFunc sizeFunc, GdkPixbufModulePreparedFunc preparedFunc,
                   GdkPixbufModuleUpdatedFunc updatedFunc, gpointer userData, GError**) {
    return new LoadContext{sizeFunc, preparedFunc, updatedFunc, userData, {}};
}

gboolean LoadIncrement(gpointer data, const guchar* buffer, guint size, GError**) {
    auto& context = *static_cast<LoadContext*>(data);
    const std::size_t room = ImageFileBytes - std::min(context.bytes.size(), ImageFileBytes);
    context.bytes.insert(context.bytes.end(), buffer, buffer + std::min<std::size_t>(size, room));
    return TRUE;
}

void FreePixels(guchar* pixels, gpointer) {
    g_free(pixels);
}

gboolean Finish(const LoadContext& context, GError** error) {
    const KtpPixels picture = KtpPixelsOf(context.bytes);
    if (!picture.error.empty()) {
        g_set_error(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_CORRUPT_IMAGE, "Not a KTP picture: %s",
                    picture.error.c_str());
        return FALSE;
    }
    int width = GridSize, height = GridSize;
    // A size function that answers 0 only wanted the picture's size.
    if (context.sizeFunc) {
        context.sizeFunc(&width, &height, context.userData);
        if (width == 0 || height == 0) return TRUE;
    }
    auto* pixels = static_cast<guchar*>(g_malloc(picture.rgb.size()));
    std::memcpy(pixels, picture.rgb.data(), picture.rgb.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(pixels, GDK_COLORSPACE_RGB, FALSE, 8, GridSize, GridSize,
                                                 GridSize * 3, FreePixels, nullptr);
    if (context.preparedFunc) context.preparedFunc(pixbuf, nullptr, context.userData);
    if (context.updatedFunc) context.updatedFunc(pixbuf, 0, 0, GridSize, GridSize, context.userData);
    g_object_unref(pixbuf);
    return TRUE;
}

gboolean StopLoad(gpointer data, GError** error) {
    auto* context = static_cast<LoadContext*>(data);
    const gboolean done = Finish(*context, error);
    delete context;
    return done;
}

} // namespace

extern "C" {

G_MODULE_EXPORT void fill_vtable(GdkPixbufModule* module) {
    module->begin_load = BeginLoad;
    module->stop_load = StopLoad;
    module->load_increment = LoadIncrement;
}

G_MODULE_EXPORT void fill_info(GdkPixbufFormat* info) {
    // The file begins with its width and height less one, 31 and 31, as little-endian words.
    static GdkPixbufModulePattern signature[] = {
        {const_cast<char*>("\x1f"
                           "x\x1f"
                           "x"),
         const_cast<char*>(" z z"), 50},
        {nullptr, nullptr, 0},
    };
    static gchar* mimeTypes[] = {const_cast<gchar*>("image/x-ktp"), nullptr};
    static gchar* extensions[] = {const_cast<gchar*>("ktp"), nullptr};
    info->name = const_cast<gchar*>("ktp");
    info->signature = signature;
    info->description = const_cast<gchar*>("KTP picture (32 x 32, 16 colours)");
    info->mime_types = mimeTypes;
    info->extensions = extensions;
    info->flags = GDK_PIXBUF_FORMAT_THREADSAFE;
    info->license = const_cast<gchar*>("MIT");
}
}
