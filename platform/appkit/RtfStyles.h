#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <QTextOption>

#include <optional>

namespace appkit::rtf {

// Rich text measures lengths in twips (1/20 point); a text document in pixels at 96 dots per
// inch, the resolution its fonts are laid out at on screen.
inline constexpr int TwipsPerDocumentUnit = 15;
// Lengths beyond 22 inches are no real layout; they are cut there so that no layout chokes.
inline constexpr int MaximumTwips = 31680;
// Font sizes are half points; 1638 points is the largest size word processors offer.
inline constexpr int MaximumHalfPoints = 3276;

// A font family as rich text can carry it: without control characters or line breaks, trimmed.
QString cleanFamilyName(const QString& family);

int twipsFromUnits(qreal units);
qreal unitsFromTwips(int twips);
int boundedTwips(qint64 twips);

// The character formatting rich text carries: what one run of text looks like, in the terms of
// rich text, so that reader and writer share one mapping to and from text formats.
struct CharacterStyle {
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment verticalAlignment = QTextCharFormat::AlignNormal;
    QString family;     // empty: the document's default family
    int halfPoints = 0; // 0: the document's default size
    QColor foreground;  // invalid: the default text colour
    QColor background;  // invalid: no background

    static CharacterStyle fromFormat(const QTextCharFormat& format);
    // Sets only what differs from the defaults, so that unformatted text stays unformatted.
    QTextCharFormat toFormat() const;

    bool operator==(const CharacterStyle&) const = default;
};

struct TabStop {
    int position = 0; // twips from the left margin
    QTextOption::TabType type = QTextOption::LeftTab;

    bool operator==(const TabStop&) const = default;
};

// The paragraph formatting rich text carries; all lengths in twips.
struct ParagraphStyle {
    enum class Alignment { Left, Centre, Right, Justified };

    // More tab stops than this in one paragraph are no layout anyone made by hand.
    static constexpr int MaximumTabStops = 64;

    Alignment alignment = Alignment::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0; // relative to the left indent; negative for a hanging indent
    int spaceBefore = 0;
    int spaceAfter = 0;
    // 0: single spacing; with lineSpacingIsMultiple in 240ths of a line, otherwise at least
    // this height when positive and exactly its absolute value when negative.
    int lineSpacing = 0;
    bool lineSpacingIsMultiple = false;
    QList<TabStop> tabStops;
    // A paragraph of a list: how its items are marked, and how deep it is nested (1: not
    // nested). None for a paragraph outside lists.
    std::optional<QTextListFormat::Style> list;
    int listLevel = 1;

    // Lists nest no deeper than word processors let them.
    static constexpr int MaximumListLevel = 9;

    // indentWidth is the document's width of one indent level, folded into the left indent.
    // The list a block belongs to is no part of its format: see paragraphsOfDocument.
    static ParagraphStyle fromFormat(const QTextBlockFormat& format, qreal indentWidth);
    QTextBlockFormat toFormat() const;
    QTextListFormat toListFormat() const;

    bool operator==(const ParagraphStyle&) const = default;
};

} // namespace appkit::rtf
