#pragma once

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QSize>
#include <QString>

class QPrinter;

namespace testsupport {

// Points the printer at a PDF file on upright paper of the size, with the margins in points.
void printToPdf(QPrinter& printer, const QString& file, QPageSize::PageSizeId paper, const QMarginsF& margins);

// The pages of a PDF file as the PDF tools count them; -1 when they cannot tell.
int pdfPageCount(const QString& pdf);

// Each page of a PDF file as a PNG named after the prefix (a path without extension), at the
// resolution in pixels per inch; the pictures in page order, none when the file cannot be read.
QList<QImage> pdfPagePictures(const QString& pdf, const QString& prefix, int pixelsPerInch);

// One word of a PDF's text as the PDF tools read it back, with its box on its page in points.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};
// Every word of the text of a PDF file, in reading order; none when the file cannot be read.
QList<PdfWord> pdfWords(const QString& pdf);
// The plain text of a PDF file, all pages; empty when it cannot be read.
QString pdfText(const QString& pdf);

// The sizes in pixels of the pictures a PDF file holds, page by page.
struct PdfImage {
    int page = 0;
    QSize size;
};
QList<PdfImage> pdfImages(const QString& pdf);

} // namespace testsupport
