#pragma once

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageSize>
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

} // namespace testsupport
