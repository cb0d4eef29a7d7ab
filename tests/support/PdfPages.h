#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace testsupport {

// The pages of a PDF file as the PDF tools count them; -1 when they cannot tell.
int pdfPageCount(const QString& pdf);

// Each page of a PDF file as a PNG named after the prefix (a path without extension), at the
// resolution in pixels per inch; the pictures in page order, none when the file cannot be read.
QList<QImage> pdfPagePictures(const QString& pdf, const QString& prefix, int pixelsPerInch);

} // namespace testsupport
