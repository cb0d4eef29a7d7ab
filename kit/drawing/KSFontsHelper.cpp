#include "KSFontsHelper.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

constexpr double nameSampleSize = 10.0;

// The font of that name; nothing when the system has no such font.
std::optional<QFont> fontNamed(const QString& name)
{
    // A family name may itself hold a dash: the whole name is tried as a family first.
    const QStringList families = QFontDatabase::families();
    if (families.contains(name))
        return QFont(name);
    const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
    if (dash > 0 && families.contains(name.left(dash))) {
        const QString family = name.left(dash);
        const QString style = name.mid(dash + 1);
        QFont font(family);
        const int weight = QFontDatabase::weight(family, style);
        if (weight < 0) {
            font.setStyleName(style);
            return font;
        }
        font.setWeight(QFont::Weight(weight));
        font.setItalic(QFontDatabase::italic(family, style));
        return font;
    }
    return std::nullopt;
}

} // namespace

QFont KSFontsHelper::defaultPlattformFontOfSize(double size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(size);
    return font;
}

QFont KSFontsHelper::defaultBoldPlattformFontOfSize(double size)
{
    return convertPlattformFontToBold(defaultPlattformFontOfSize(size));
}

QString KSFontsHelper::systemFontName()
{
    return nameOfFont(defaultPlattformFontOfSize(nameSampleSize));
}

QString KSFontsHelper::boldSystemFontName()
{
    return nameOfFont(defaultBoldPlattformFontOfSize(nameSampleSize));
}

QString KSFontsHelper::nameOfFont(const QFont& font)
{
    const QFontInfo info(font);
    const QString style = info.styleName();
    if (style.isEmpty() || style == QLatin1String("Regular") || style == QLatin1String("Book") || style == QLatin1String("Normal"))
        return info.family();
    return info.family() + QLatin1Char('-') + style;
}

QString KSFontsHelper::stringFromPlattformFont(const QFont& font)
{
    return QString::asprintf("%s;%f", qUtf8Printable(nameOfFont(font)), font.pointSizeF());
}

std::optional<QFont> KSFontsHelper::plattformFontFromString(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 2 || parts.first().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double size = parts.last().toDouble(&ok);
    if (!ok || size <= 0.0)
        return std::nullopt;
    std::optional<QFont> font = fontNamed(parts.first());
    if (font)
        font->setPointSizeF(size);
    return font;
}

QFont KSFontsHelper::convertPlattformFontToBold(const QFont& font)
{
    QFont bold = font;
    bold.setStyleName(QString());
    bold.setBold(true);
    return bold;
}

QFont KSFontsHelper::convertPlattformFontToSize(const QFont& font, double size)
{
    QFont sized = font;
    sized.setPointSizeF(size);
    return sized;
}

double KSFontsHelper::sizeOfPlattformFont(const QFont& font)
{
    return font.pointSizeF();
}
