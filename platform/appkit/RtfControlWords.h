#pragma once

#include <QByteArrayView>

namespace appkit::rtf {

// What a control word does, as far as reading text and its formatting is concerned.
enum class Control {
    Unknown,
    // the document
    CharacterSet, // \ansi, \mac, \pc, \pca: value is the code page
    AnsiCodePage,
    DefaultFont,
    FallbackLength, // \uc
    UnicodeCharacter,
    // destinations
    FontTable,
    ColourTable,
    SkippedDestination,
    // entries of the font and colour tables
    FontCharacterSet,
    FontCodePage,
    Red,
    Green,
    Blue,
    // character formatting
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline, // value is the underline style
    NoUnderline,
    StrikeOut,
    Foreground,
    Background,
    VerticalAlignment, // value is the vertical alignment
    Hidden,
    // paragraph formatting
    ParagraphDefaults,
    Alignment, // value is the paragraph alignment
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineSpacingMultiple,
    TabType, // value is the type of the next tab stop
    TabPosition,
    BarTabPosition,
    // text
    ParagraphBreak,
    LineBreak,
    Tab,
    Cell,
    Row,
    Character, // value is the character
};

struct ControlWord {
    Control control = Control::Unknown;
    int value = 0;
};

ControlWord controlWord(QByteArrayView name);

} // namespace appkit::rtf
