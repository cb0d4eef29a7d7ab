#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextDocument;

// Looks at text documents in Qt's own terms, so that tests compare what a document shows
// rather than how the code under test maps it.
namespace richtextprobe {

QString describe(const QTextCharFormat& format);
QString describe(const QTextBlockFormat& format);
// One line per block (text of no run, its formats and its mark's format), then one per run of
// text in one format.
QStringList describe(const QTextDocument& document);

QStringList blockTexts(const QTextDocument& document);
// The format of the first character of the first place the text is found; fails the test when
// the text is not there.
QTextCharFormat formatOf(const QTextDocument& document, const QString& text);
QTextBlockFormat blockFormatOf(const QTextDocument& document, const QString& text);

QByteArray fixture(const QString& name);

} // namespace richtextprobe
