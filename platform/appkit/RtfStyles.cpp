#include "RtfStyles.h"

#include <QBrush>
#include <QFont>

#include <algorithm>
#include <cmath>

namespace appkit::rtf {
namespace {

constexpr qreal PointsPerPixel = 72.0 / 96.0;
constexpr int TwipsPerLine = 240; // single line spacing in rich text's multiples

int halfPointsFromPoints(qreal points)
{
    if (!(points > 0))
        return 0;
    return int(std::clamp<qreal>(std::round(points * 2), 1, MaximumHalfPoints));
}

// Colours of text carry no transparency in rich text.
QColor opaqueColour(const QTextFormat& format, QTextFormat::Property property)
{
    if (!format.hasProperty(property))
        return {};
    const QBrush brush = format.brushProperty(property);
    if (brush.style() == Qt::NoBrush)
        return {};
    return QColor::fromRgb(brush.color().rgb());
}

QString familyOf(const QTextCharFormat& format)
{
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    return cleanFamilyName(families.isEmpty() ? format.property(QTextFormat::FontFamily).toString() : families.first());
}

QTextCharFormat::UnderlineStyle underlineOf(const QTextCharFormat& format)
{
    const QTextCharFormat::UnderlineStyle style = format.underlineStyle();
    if (style == QTextCharFormat::SpellCheckUnderline)
        return QTextCharFormat::NoUnderline; // marks of the spell checker are no formatting
    if (style == QTextCharFormat::NoUnderline && format.fontUnderline())
        return QTextCharFormat::SingleUnderline;
    return style;
}

ParagraphStyle::Alignment alignmentOf(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
    switch (horizontal.toInt()) {
    case Qt::AlignHCenter:
        return ParagraphStyle::Alignment::Centre;
    case Qt::AlignRight:
        return ParagraphStyle::Alignment::Right;
    case Qt::AlignJustify:
        return ParagraphStyle::Alignment::Justified;
    default:
        return ParagraphStyle::Alignment::Left;
    }
}

Qt::Alignment qtAlignment(ParagraphStyle::Alignment alignment)
{
    switch (alignment) {
    case ParagraphStyle::Alignment::Centre:
        return Qt::AlignHCenter;
    case ParagraphStyle::Alignment::Right:
        return Qt::AlignRight;
    case ParagraphStyle::Alignment::Justified:
        return Qt::AlignJustify;
    case ParagraphStyle::Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

QString cleanFamilyName(const QString& family)
{
    QString clean = family;
    clean.removeIf([](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter;
    });
    return clean.trimmed();
}

int twipsFromUnits(qreal units)
{
    return boundedTwips(qint64(std::round(std::clamp<qreal>(units, -MaximumTwips, MaximumTwips) * TwipsPerDocumentUnit)));
}

qreal unitsFromTwips(int twips)
{
    return qreal(twips) / TwipsPerDocumentUnit;
}

int boundedTwips(qint64 twips)
{
    return int(std::clamp<qint64>(twips, -MaximumTwips, MaximumTwips));
}

CharacterStyle CharacterStyle::fromFormat(const QTextCharFormat& format)
{
    CharacterStyle style;
    style.bold = format.fontWeight() >= QFont::DemiBold;
    style.italic = format.fontItalic();
    style.strikeOut = format.fontStrikeOut();
    style.underline = underlineOf(format);
    const QTextCharFormat::VerticalAlignment vertical = format.verticalAlignment();
    if (vertical == QTextCharFormat::AlignSuperScript || vertical == QTextCharFormat::AlignSubScript)
        style.verticalAlignment = vertical;
    style.family = familyOf(format);
    if (format.hasProperty(QTextFormat::FontPointSize))
        style.halfPoints = halfPointsFromPoints(format.fontPointSize());
    else if (format.hasProperty(QTextFormat::FontPixelSize))
        style.halfPoints = halfPointsFromPoints(format.intProperty(QTextFormat::FontPixelSize) * PointsPerPixel);
    style.foreground = opaqueColour(format, QTextFormat::ForegroundBrush);
    style.background = opaqueColour(format, QTextFormat::BackgroundBrush);
    return style;
}

QTextCharFormat CharacterStyle::toFormat() const
{
    QTextCharFormat format;
    if (bold)
        format.setFontWeight(QFont::Bold);
    if (italic)
        format.setFontItalic(true);
    if (strikeOut)
        format.setFontStrikeOut(true);
    if (underline != QTextCharFormat::NoUnderline)
        format.setUnderlineStyle(underline);
    if (verticalAlignment != QTextCharFormat::AlignNormal)
        format.setVerticalAlignment(verticalAlignment);
    if (!family.isEmpty())
        format.setFontFamilies({family});
    if (halfPoints > 0)
        format.setFontPointSize(halfPoints / 2.0);
    if (foreground.isValid())
        format.setForeground(foreground);
    if (background.isValid())
        format.setBackground(background);
    return format;
}

ParagraphStyle ParagraphStyle::fromFormat(const QTextBlockFormat& format, qreal indentWidth)
{
    ParagraphStyle style;
    style.alignment = alignmentOf(format.alignment());
    style.leftIndent = twipsFromUnits(format.leftMargin() + format.indent() * indentWidth);
    style.rightIndent = twipsFromUnits(format.rightMargin());
    style.firstLineIndent = twipsFromUnits(format.textIndent());
    style.spaceBefore = twipsFromUnits(format.topMargin());
    style.spaceAfter = twipsFromUnits(format.bottomMargin());
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        style.lineSpacing = boundedTwips(qRound64(format.lineHeight() * TwipsPerLine / 100));
        style.lineSpacingIsMultiple = style.lineSpacing > 0 && style.lineSpacing != TwipsPerLine;
        if (!style.lineSpacingIsMultiple)
            style.lineSpacing = 0;
        break;
    case QTextBlockFormat::FixedHeight:
        style.lineSpacing = -std::abs(twipsFromUnits(format.lineHeight()));
        break;
    case QTextBlockFormat::MinimumHeight:
        style.lineSpacing = std::abs(twipsFromUnits(format.lineHeight()));
        break;
    default:
        break; // single spacing, or an added distance that rich text cannot say
    }
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    for (const QTextOption::Tab& tab : tabs) {
        if (style.tabStops.size() == MaximumTabStops)
            break;
        style.tabStops.append({std::max(0, twipsFromUnits(tab.position)), tab.type});
    }
    return style;
}

QTextBlockFormat ParagraphStyle::toFormat() const
{
    QTextBlockFormat format;
    if (alignment != Alignment::Left)
        format.setAlignment(qtAlignment(alignment));
    if (leftIndent != 0)
        format.setLeftMargin(unitsFromTwips(leftIndent));
    if (rightIndent != 0)
        format.setRightMargin(unitsFromTwips(rightIndent));
    if (firstLineIndent != 0)
        format.setTextIndent(unitsFromTwips(firstLineIndent));
    if (spaceBefore != 0)
        format.setTopMargin(unitsFromTwips(spaceBefore));
    if (spaceAfter != 0)
        format.setBottomMargin(unitsFromTwips(spaceAfter));
    if (lineSpacing != 0) {
        if (lineSpacingIsMultiple)
            format.setLineHeight(std::abs(lineSpacing) * 100.0 / TwipsPerLine, QTextBlockFormat::ProportionalHeight);
        else if (lineSpacing < 0)
            format.setLineHeight(unitsFromTwips(-lineSpacing), QTextBlockFormat::FixedHeight);
        else
            format.setLineHeight(unitsFromTwips(lineSpacing), QTextBlockFormat::MinimumHeight);
    }
    if (!tabStops.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        tabs.reserve(tabStops.size());
        for (const TabStop& stop : tabStops) {
            QTextOption::Tab tab(unitsFromTwips(stop.position), stop.type);
            if (stop.type == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char('.');
            tabs.append(tab);
        }
        format.setTabPositions(tabs);
    }
    return format;
}

QTextListFormat ParagraphStyle::toListFormat() const
{
    QTextListFormat format;
    format.setStyle(list.value_or(QTextListFormat::ListDisc));
    format.setIndent(std::clamp(listLevel, 1, MaximumListLevel));
    return format;
}

} // namespace appkit::rtf
