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
    // lists
    ParagraphNumbering, // the destination that says how a paragraph is numbered (\pn)
    NumberingKind,      // value is the list style; bullets take theirs from the text
    NumberingText,      // text before or after the number, inside the numbering
    NumberingLevel,     // \pnlvlN: an outline level
    ListLevel,          // \ilvl: nesting from 0
    ListMember,         // \ls: the paragraph is an item of a list
    ListText,           // the destination with the item's number or bullet as text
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
