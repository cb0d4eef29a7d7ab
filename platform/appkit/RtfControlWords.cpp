#include "RtfControlWords.h"

#include "RtfStyles.h"

#include <string_view>
#include <unordered_map>

namespace appkit::rtf {
namespace {

struct Entry {
    std::string_view name;
    ControlWord word;
};

using Align = ParagraphStyle::Alignment;

constexpr Entry entries[] = {
    {"ansi", {Control::CharacterSet, 1252}},
    {"mac", {Control::CharacterSet, 10000}},
    {"pc", {Control::CharacterSet, 437}},
    {"pca", {Control::CharacterSet, 850}},
    {"ansicpg", {Control::AnsiCodePage}},
    {"deff", {Control::DefaultFont}},
    {"uc", {Control::FallbackLength}},
    {"u", {Control::UnicodeCharacter}},

    {"fonttbl", {Control::FontTable}},
    {"colortbl", {Control::ColourTable}},
    {"fcharset", {Control::FontCharacterSet}},
    {"cpg", {Control::FontCodePage}},
    {"red", {Control::Red}},
    {"green", {Control::Green}},
    {"blue", {Control::Blue}},

    {"plain", {Control::Plain}},
    {"f", {Control::Font}},
    {"fs", {Control::FontSize}},
    {"b", {Control::Bold}},
    {"i", {Control::Italic}},
    {"ul", {Control::Underline, QTextCharFormat::SingleUnderline}},
    {"uldb", {Control::Underline, QTextCharFormat::SingleUnderline}},
    {"ulth", {Control::Underline, QTextCharFormat::SingleUnderline}},
    {"ulw", {Control::Underline, QTextCharFormat::SingleUnderline}},
    {"uld", {Control::Underline, QTextCharFormat::DotLine}},
    {"ulthd", {Control::Underline, QTextCharFormat::DotLine}},
    {"uldash", {Control::Underline, QTextCharFormat::DashUnderline}},
    {"ulldash", {Control::Underline, QTextCharFormat::DashUnderline}},
    {"ulthdash", {Control::Underline, QTextCharFormat::DashUnderline}},
    {"ulthldash", {Control::Underline, QTextCharFormat::DashUnderline}},
    {"uldashd", {Control::Underline, QTextCharFormat::DashDotLine}},
    {"ulthdashd", {Control::Underline, QTextCharFormat::DashDotLine}},
    {"uldashdd", {Control::Underline, QTextCharFormat::DashDotDotLine}},
    {"ulthdashdd", {Control::Underline, QTextCharFormat::DashDotDotLine}},
    {"ulwave", {Control::Underline, QTextCharFormat::WaveUnderline}},
    {"ulhwave", {Control::Underline, QTextCharFormat::WaveUnderline}},
    {"ululdbwave", {Control::Underline, QTextCharFormat::WaveUnderline}},
    {"ulnone", {Control::NoUnderline}},
    {"strike", {Control::StrikeOut}},
    {"striked", {Control::StrikeOut}},
    {"cf", {Control::Foreground}},
    {"cb", {Control::Background}},
    {"highlight", {Control::Background}},
    {"chcbpat", {Control::Background}},
    {"super", {Control::VerticalAlignment, QTextCharFormat::AlignSuperScript}},
    {"sub", {Control::VerticalAlignment, QTextCharFormat::AlignSubScript}},
    {"nosupersub", {Control::VerticalAlignment, QTextCharFormat::AlignNormal}},
    {"v", {Control::Hidden}},

    {"pard", {Control::ParagraphDefaults}},
    {"ql", {Control::Alignment, int(Align::Left)}},
    {"qc", {Control::Alignment, int(Align::Centre)}},
    {"qr", {Control::Alignment, int(Align::Right)}},
    {"qj", {Control::Alignment, int(Align::Justified)}},
    {"qd", {Control::Alignment, int(Align::Justified)}},
    {"li", {Control::LeftIndent}},
    {"lin", {Control::LeftIndent}},
    {"ri", {Control::RightIndent}},
    {"rin", {Control::RightIndent}},
    {"fi", {Control::FirstLineIndent}},
    {"sb", {Control::SpaceBefore}},
    {"sa", {Control::SpaceAfter}},
    {"sl", {Control::LineSpacing}},
    {"slmult", {Control::LineSpacingMultiple}},
    {"tqr", {Control::TabType, QTextOption::RightTab}},
    {"tqc", {Control::TabType, QTextOption::CenterTab}},
    {"tqdec", {Control::TabType, QTextOption::DelimiterTab}},
    {"tx", {Control::TabPosition}},
    {"tb", {Control::BarTabPosition}},

    {"pn", {Control::ParagraphNumbering}},
    {"pnlvlblt", {Control::NumberingKind, QTextListFormat::ListDisc}},
    {"pnlvlbody", {Control::NumberingKind, QTextListFormat::ListDecimal}},
    {"pndec", {Control::NumberingKind, QTextListFormat::ListDecimal}},
    {"pnlcltr", {Control::NumberingKind, QTextListFormat::ListLowerAlpha}},
    {"pnucltr", {Control::NumberingKind, QTextListFormat::ListUpperAlpha}},
    {"pnlcrm", {Control::NumberingKind, QTextListFormat::ListLowerRoman}},
    {"pnucrm", {Control::NumberingKind, QTextListFormat::ListUpperRoman}},
    {"pntxta", {Control::NumberingText}},
    {"pntxtb", {Control::NumberingText}},
    {"pnlvl", {Control::NumberingLevel}},
    {"ilvl", {Control::ListLevel}},
    {"ls", {Control::ListMember}},
    {"listtext", {Control::ListText}},
    {"pntext", {Control::ListText}},

    {"par", {Control::ParagraphBreak}},
    {"sect", {Control::ParagraphBreak}},
    {"page", {Control::ParagraphBreak}},
    {"column", {Control::ParagraphBreak}},
    {"line", {Control::LineBreak}},
    {"tab", {Control::Tab}},
    {"cell", {Control::Cell}},
    {"nestcell", {Control::Cell}},
    {"row", {Control::Row}},
    {"nestrow", {Control::Row}},
    {"lquote", {Control::Character, 0x2018}},
    {"rquote", {Control::Character, 0x2019}},
    {"ldblquote", {Control::Character, 0x201c}},
    {"rdblquote", {Control::Character, 0x201d}},
    {"bullet", {Control::Character, 0x2022}},
    {"endash", {Control::Character, 0x2013}},
    {"emdash", {Control::Character, 0x2014}},
    {"enspace", {Control::Character, 0x2002}},
    {"emspace", {Control::Character, 0x2003}},
    {"qmspace", {Control::Character, 0x2005}},
    {"zwbo", {Control::Character, 0x200b}},
    {"zwnj", {Control::Character, 0x200c}},
    {"zwj", {Control::Character, 0x200d}},
    {"ltrmark", {Control::Character, 0x200e}},
    {"rtlmark", {Control::Character, 0x200f}},

    // Destinations whose contents are no text of the document.
    {"aftncn", {Control::SkippedDestination}},
    {"aftnsep", {Control::SkippedDestination}},
    {"aftnsepc", {Control::SkippedDestination}},
    {"annotation", {Control::SkippedDestination}},
    {"atnauthor", {Control::SkippedDestination}},
    {"atndate", {Control::SkippedDestination}},
    {"atnid", {Control::SkippedDestination}},
    {"atnref", {Control::SkippedDestination}},
    {"author", {Control::SkippedDestination}},
    {"bkmkend", {Control::SkippedDestination}},
    {"bkmkstart", {Control::SkippedDestination}},
    {"colorschememapping", {Control::SkippedDestination}},
    {"comment", {Control::SkippedDestination}},
    {"datastore", {Control::SkippedDestination}},
    {"do", {Control::SkippedDestination}},
    {"doccomm", {Control::SkippedDestination}},
    {"docvar", {Control::SkippedDestination}},
    {"fldinst", {Control::SkippedDestination}},
    {"footer", {Control::SkippedDestination}},
    {"footerf", {Control::SkippedDestination}},
    {"footerl", {Control::SkippedDestination}},
    {"footerr", {Control::SkippedDestination}},
    {"footnote", {Control::SkippedDestination}},
    {"ftncn", {Control::SkippedDestination}},
    {"ftnsep", {Control::SkippedDestination}},
    {"ftnsepc", {Control::SkippedDestination}},
    {"generator", {Control::SkippedDestination}},
    {"header", {Control::SkippedDestination}},
    {"headerf", {Control::SkippedDestination}},
    {"headerl", {Control::SkippedDestination}},
    {"headerr", {Control::SkippedDestination}},
    {"info", {Control::SkippedDestination}},
    {"keywords", {Control::SkippedDestination}},
    {"latentstyles", {Control::SkippedDestination}},
    {"listoverridetable", {Control::SkippedDestination}},
    {"listtable", {Control::SkippedDestination}},
    {"nonshppict", {Control::SkippedDestination}},
    {"object", {Control::SkippedDestination}},
    {"operator", {Control::SkippedDestination}},
    {"pgdsctbl", {Control::SkippedDestination}},
    {"pict", {Control::SkippedDestination}},
    {"private", {Control::SkippedDestination}},
    {"revtbl", {Control::SkippedDestination}},
    {"rsidtbl", {Control::SkippedDestination}},
    {"rxe", {Control::SkippedDestination}},
    {"shp", {Control::SkippedDestination}},
    {"shpinst", {Control::SkippedDestination}},
    {"shprslt", {Control::SkippedDestination}},
    {"stylesheet", {Control::SkippedDestination}},
    {"subject", {Control::SkippedDestination}},
    {"tc", {Control::SkippedDestination}},
    {"template", {Control::SkippedDestination}},
    {"themedata", {Control::SkippedDestination}},
    {"title", {Control::SkippedDestination}},
    {"txe", {Control::SkippedDestination}},
    {"userprops", {Control::SkippedDestination}},
    {"xe", {Control::SkippedDestination}},
    {"xmlnstbl", {Control::SkippedDestination}},
};

const std::unordered_map<std::string_view, ControlWord>& table()
{
    static const std::unordered_map<std::string_view, ControlWord> words = [] {
        std::unordered_map<std::string_view, ControlWord> map;
        for (const Entry& entry : entries)
            map.emplace(entry.name, entry.word);
        return map;
    }();
    return words;
}

} // namespace

ControlWord controlWord(QByteArrayView name)
{
    const auto& words = table();
    const auto found = words.find(std::string_view(name.data(), size_t(name.size())));
    return found == words.end() ? ControlWord() : found->second;
}

} // namespace appkit::rtf
