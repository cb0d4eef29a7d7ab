#pragma once

#include "KSBitmapContext.h"

#include "platform/appkit/Image.h"

#include <memory>

// Makes off-screen bitmaps to draw into and turns them into pictures.
class KSCGContextCreationHelper {
public:
    KSCGContextCreationHelper() = delete;

    // A bitmap of the size (truncated to whole pixels), ready to draw into.
    static std::unique_ptr<KSBitmapContext> beginCGContextWithSize(QSizeF size, const QColorSpace& colorSpace = {});
    // Saves the drawing state of the context; every begin is matched by an end.
    static void beginPlattformContextWithCGContext(KSBitmapContext& context);
    static void endPlattformContextWithCGContext(KSBitmapContext& context);

    static QImage releaseCGContextAndCreateImage(std::unique_ptr<KSBitmapContext> context);
    static appkit::Image releaseContextAndCreatePlattformImage(std::unique_ptr<KSBitmapContext> context);
};
