#include "RichTextProbe.h"

#include <QTextList>

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace richtextprobe {
namespace {

QString colour(const QBrush& brush)
{
    return brush.style() == Qt::NoBrush ? QStringLiteral("none") : brush.color().name();
}

QString number(qreal value)
{
    return QString::number(value, 'f', 2);
}

QTextCursor find(const QTextDocument& document, const QString& text)
{
    const QTextCursor found = document.find(text, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        qWarning("text not in the document: %s", qPrintable(text));
    return found;
}

} // namespace

QString describe(const QTextCharFormat& format)
{
    return QStringLiteral("weight=%1 italic=%2 underline=%3 strike=%4 valign=%5 families=%6 size=%7 fg=%8 bg=%9")
        .arg(format.fontWeight())
        .arg(format.fontItalic())
        .arg(format.underlineStyle())
        .arg(format.fontStrikeOut())
        .arg(format.verticalAlignment())
        .arg(format.property(QTextFormat::FontFamilies).toStringList().join(u'|'))
        .arg(format.hasProperty(QTextFormat::FontPointSize) ? number(format.fontPointSize()) : QStringLiteral("default"))
        .arg(colour(format.foreground()), colour(format.background()));
}

QString describe(const QTextBlockFormat& format)
{
    QStringList tabs;
    for (const QTextOption::Tab& tab : format.tabPositions())
        tabs << QStringLiteral("%1:%2").arg(number(tab.position)).arg(tab.type);
    return QStringLiteral("align=%1 left=%2 right=%3 first=%4 before=%5 after=%6 line=%7:%8 tabs=[%9]")
        .arg(int(format.alignment() & Qt::AlignHorizontal_Mask))
        .arg(number(format.leftMargin()), number(format.rightMargin()), number(format.textIndent()), number(format.topMargin()),
             number(format.bottomMargin()))
        .arg(format.lineHeightType())
        .arg(number(format.lineHeight()), tabs.join(u' '));
}

QStringList describe(const QTextDocument& document)
{
    QStringList lines;
    QList<const QTextList*> lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines << QStringLiteral("block %1 mark %2").arg(describe(block.blockFormat()), describe(block.charFormat()));
        if (const QTextList* list = block.textList()) {
            if (!lists.contains(list))
                lists.append(list);
            lines.last() += QStringLiteral(" list#%1 style=%2 indent=%3").arg(lists.indexOf(list)).arg(list->format().style()).arg(list->format().indent());
        }
        QString runText;
        QString runFormat;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QString format = describe(it.fragment().charFormat());
            if (format != runFormat && !runText.isEmpty()) {
                lines << QStringLiteral("  \"%1\" %2").arg(runText, runFormat);
                runText.clear();
            }
            runFormat = format;
            runText += it.fragment().text();
        }
        if (!runText.isEmpty())
            lines << QStringLiteral("  \"%1\" %2").arg(runText, runFormat);
    }
    return lines;
}

QStringList blockTexts(const QTextDocument& document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

QTextCharFormat formatOf(const QTextDocument& document, const QString& text)
{
    QTextCursor cursor = find(document, text);
    if (cursor.isNull())
        return {};
    cursor.setPosition(cursor.selectionStart() + 1);
    return cursor.charFormat();
}

QTextBlockFormat blockFormatOf(const QTextDocument& document, const QString& text)
{
    const QTextCursor cursor = find(document, text);
    return cursor.isNull() ? QTextBlockFormat() : cursor.blockFormat();
}

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(FIXTURES_DIR "/rtf/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qWarning("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

} // namespace richtextprobe
