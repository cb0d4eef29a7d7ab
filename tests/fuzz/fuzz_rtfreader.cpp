// Feeds arbitrary bytes to the rich text reader. Besides crashes and sanitizer findings it
// checks what the reader promises: a refused text leaves the document empty, and what was read
// can be written and read back to the same text, with the same rich text written again.

#include "FuzzPromise.h"

#include "platform/appkit/RtfReader.h"
#include "platform/appkit/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    static int argc = 1;
    static char name[] = "fuzz_rtfreader";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    QString why;
    if (!appkit::RtfReader::read(input, document, &why)) {
        fuzz::require(document.isEmpty(), "a refused text leaves the document empty");
        fuzz::require(!why.isEmpty(), "a refused text says why");
        return 0;
    }
    const QByteArray written = appkit::RtfWriter::write(document);
    QTextDocument again;
    fuzz::require(appkit::RtfReader::read(written, again, &why), "written rich text reads");
    fuzz::require(again.toRawText() == document.toRawText(), "written rich text reads back to the same text");
    fuzz::require(appkit::RtfWriter::write(again) == written, "writing what was read back gives the same rich text");
    return 0;
}
