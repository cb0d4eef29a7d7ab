// Feeds arbitrary bytes to the reader of dragged and pasted pictures, as another program would
// offer them: as image data under the picture types and as a list of addresses. Besides crashes
// and sanitizer findings it checks what the reader promises: data beyond the limit is never
// decoded, and a picture it gives is one.

#include "FuzzPromise.h"

#include "platform/appkit/DraggedContents.h"

#include <QDir>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    static int argc = 1;
    static char name[] = "fuzz_draggedcontents";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QMimeData contents;
    contents.setData(QStringLiteral("image/png"), input);
    contents.setData(QStringLiteral("image/tiff"), input);
    contents.setData(QStringLiteral("text/uri-list"), input);

    for (const QString& path : appkit::DraggedContents::localFilePaths(contents)) {
        fuzz::require(!path.contains(QChar(u'\0')), "a dropped file's path holds no null character");
        fuzz::require(QDir::isAbsolutePath(path), "a dropped file's path is absolute");
    }

    if (!input.isEmpty())
        fuzz::require(!appkit::DraggedContents::image(contents, input.size() - 1), "image data beyond the limit is not read");
    if (const std::optional<QImage> picture = appkit::DraggedContents::image(contents, input.size())) {
        fuzz::require(!picture->isNull(), "a read picture is not empty");
        fuzz::require(picture->width() > 0 && picture->height() > 0, "a read picture has a size");
    }
    return 0;
}
