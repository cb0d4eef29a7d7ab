#include "KSCGContextCreationHelper.h"

std::unique_ptr<KSBitmapContext> KSCGContextCreationHelper::beginCGContextWithSize(QSizeF size, const QColorSpace& colorSpace)
{
    return std::make_unique<KSBitmapContext>(size, colorSpace);
}

void KSCGContextCreationHelper::beginPlattformContextWithCGContext(KSBitmapContext& context)
{
    context.painter().save();
}

void KSCGContextCreationHelper::endPlattformContextWithCGContext(KSBitmapContext& context)
{
    context.painter().restore();
}

QImage KSCGContextCreationHelper::releaseCGContextAndCreateImage(std::unique_ptr<KSBitmapContext> context)
{
    return context ? context->takeImage() : QImage();
}

appkit::Image KSCGContextCreationHelper::releaseContextAndCreatePlattformImage(std::unique_ptr<KSBitmapContext> context)
{
    return appkit::Image(releaseCGContextAndCreateImage(std::move(context)));
}
