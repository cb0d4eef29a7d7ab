#pragma once

#include <QSizeF>

// The program's one rule for fitting a picture's size into a box while keeping its proportions.
class ImageSizeHelper {
public:
    ImageSizeHelper() = delete;

    // The size scaled up or down until it touches the box.
    static QSizeF proportionallyScaleSize(QSizeF size, QSizeF bounds);
    // The size unchanged when it fits the box, else scaled down to touch it; never larger.
    static QSizeF proportionallyScaleDownSize(QSizeF size, QSizeF bounds);
};
