#include "ImageSizeHelper.h"

#include "Core/additions/GeometryUtilities.h"

QSizeF ImageSizeHelper::proportionallyScaleSize(QSizeF size, QSizeF bounds)
{
    return GeometryUtilities::proportionallyScaleSize(size, bounds);
}

QSizeF ImageSizeHelper::proportionallyScaleDownSize(QSizeF size, QSizeF bounds)
{
    if (size.width() > bounds.width() || size.height() > bounds.height())
        return proportionallyScaleSize(size, bounds);
    return size;
}
