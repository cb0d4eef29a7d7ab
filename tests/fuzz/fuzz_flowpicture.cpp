// Feeds arbitrary bytes as a picture file to the reader of a flow's images, at the size an image
// layer shows it. Besides crashes and sanitizer findings it checks what the reader promises: a
// picture is the layer's size, and the image stands inside the layer's upper half.

#include "FuzzPromise.h"

#include "MacOS/diagrams/flow/FlowImageLoader.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    static int argc = 1;
    static char name[] = "fuzz_flowpicture";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QSizeF layer(300, 420);
    const FlowImagePicture picture = FlowImageLoader::compose(path, layer, 1);
    if (picture.picture.isNull())
        return 0;
    fuzz::require(picture.picture.size() == layer.toSize(), "a picture is the size of its layer");
    const QRectF used = picture.usedRect;
    fuzz::require(used.x() >= 0 && used.right() <= 1 + 1.0001 / layer.width() && used.y() >= 0.4999 && used.bottom() <= 1 + 1.0001 / layer.height(), "the image stands in the upper half");
    return 0;
}
