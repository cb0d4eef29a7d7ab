#include "PdfPages.h"

#include "ChildProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QXmlStreamReader>

#include <optional>

namespace testsupport {

namespace {

// Runs a tool of the PDF tools to its end; its output, or nothing when it failed.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    const bool ended = tool.waitForFinished(120000);
    endProcess(tool);
    if (!ended || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

} // namespace

void printToPdf(QPrinter& printer, const QString& file, QPageSize::PageSizeId paper, const QMarginsF& margins)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait, margins, QPageLayout::Point));
}

int pdfPageCount(const QString& pdf)
{
    const std::optional<QByteArray> info = runTool(QStringLiteral("pdfinfo"), {pdf});
    if (!info)
        return -1;
    for (const QByteArray& line : info->split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

QList<QImage> pdfPagePictures(const QString& pdf, const QString& prefix, int pixelsPerInch)
{
    const QFileInfo named(prefix);
    QDir folder = named.dir();
    const QStringList pattern{named.fileName() + QStringLiteral("-*.png")};
    // Pictures left from an earlier run would count as pages.
    for (const QString& old : folder.entryList(pattern, QDir::Files))
        folder.remove(old);
    if (!runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(pixelsPerInch), pdf, prefix}))
        return {};
    QList<QImage> pictures;
    // pdftoppm pads the page numbers to one width, so that their names sort in page order.
    for (const QString& file : folder.entryList(pattern, QDir::Files, QDir::Name))
        pictures.append(QImage(folder.filePath(file)).convertToFormat(QImage::Format_ARGB32));
    return pictures;
}

QString pdfText(const QString& pdf)
{
    const std::optional<QByteArray> text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    return text ? QString::fromUtf8(*text) : QString();
}

QList<PdfWord> pdfWords(const QString& pdf)
{
    const std::optional<QByteArray> html
        = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!html)
        return {};
    QList<PdfWord> words;
    int page = 0;
    QXmlStreamReader reader(*html);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("page")) {
            ++page;
        } else if (reader.name() == QLatin1String("word")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            const auto number = [&attributes](const char* name) { return attributes.value(QLatin1String(name)).toDouble(); };
            const QRectF box(QPointF(number("xMin"), number("yMin")), QPointF(number("xMax"), number("yMax")));
            words.append(PdfWord{page, reader.readElementText(), box});
        }
    }
    return words;
}

QList<PdfImage> pdfImages(const QString& pdf)
{
    const std::optional<QByteArray> listing = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!listing)
        return {};
    // page num type width height ...; two heading lines.
    QList<PdfImage> images;
    const QList<QByteArray> lines = listing->split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        if (fields.size() < 5)
            continue;
        images.append(PdfImage{fields.at(0).toInt(), QSize(fields.at(3).toInt(), fields.at(4).toInt())});
    }
    return images;
}

} // namespace testsupport
