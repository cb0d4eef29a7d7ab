#pragma once

#include <QFont>
#include <QString>

#include <optional>

// Fonts of the kit and their compact text for settings: the font's name and its size in points,
// "name;size" with six decimals. The name is the family, followed by "-" and the style when the
// style is not the regular one ("DejaVu Sans-Bold").
class KSFontsHelper {
public:
    KSFontsHelper() = delete;

    static QFont defaultPlattformFontOfSize(double size);
    static QFont defaultBoldPlattformFontOfSize(double size);
    static QString systemFontName();
    static QString boldSystemFontName();

    static QString nameOfFont(const QFont& font);
    static QString stringFromPlattformFont(const QFont& font);
    // Exactly two parts give the font of that name at that size; anything else, or a font the
    // system lacks, gives nothing.
    static std::optional<QFont> plattformFontFromString(const QString& text);

    static QFont convertPlattformFontToBold(const QFont& font);
    static QFont convertPlattformFontToSize(const QFont& font, double size);
    static double sizeOfPlattformFont(const QFont& font);
};
