#include "RtfParser.h"

#include "RtfControlWords.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace appkit::rtf {
namespace {

constexpr int MaximumFallbackLength = 16;
// Numbers are marked with a few characters; more are no marking anyone made.
constexpr qsizetype MaximumNumberingText = 32;

// A toggle is on without a parameter and off with 0 (\b, \b0).
bool isOn(const Token& token)
{
    return !token.hasParameter || token.parameter != 0;
}

// Characters that have a meaning of their own in a text document, or none at all, stay out of it.
bool isKeptInText(char16_t c)
{
    if (c < 0x20)
        return c == u'\t';
    if (c == QChar::ObjectReplacementCharacter)
        return false;
    return c < 0xfdd0 || c > 0xfdef;
}

// Blanks, and the byte order mark some editors put before any text file.
bool isLeadingBlank(QByteArrayView bytes)
{
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes = bytes.sliced(3);
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\t'; });
}

} // namespace

Parser::Parser(QByteArrayView data, Limits limits)
    : m_data(data)
    , m_tokenizer(data)
    , m_limits(limits)
{
}

std::optional<QList<Paragraph>> Parser::parse()
{
    if (!startsLikeRichText())
        return fail(QStringLiteral("the data are no RTF"));
    m_stack.emplace_back();
    for (;;) {
        Token token = m_tokenizer.next();
        if (token.kind == Token::Kind::Error)
            return fail(m_tokenizer.errorText());
        if (token.kind == Token::Kind::End)
            return fail(QStringLiteral("the data end before all groups are closed"));
        if (m_fallbackToSkip > 0 && skipsAsFallback(token))
            continue;
        if (token.kind != Token::Kind::Text && token.kind != Token::Kind::HexByte)
            flushBytes();
        switch (token.kind) {
        case Token::Kind::GroupStart:
            if (m_stack.size() >= size_t(m_limits.nestingDepth))
                return fail(QStringLiteral("groups nest deeper than %1 levels at byte %2").arg(m_limits.nestingDepth).arg(token.offset));
            startGroup();
            break;
        case Token::Kind::GroupEnd:
            if (m_stack.size() == 1)
                return finish(m_stack.back());
            endGroup();
            break;
        case Token::Kind::ControlWord:
            handleWord(token);
            break;
        case Token::Kind::ControlSymbol:
            handleSymbol(token.symbol);
            break;
        case Token::Kind::Text:
            handleText(token.bytes);
            break;
        case Token::Kind::HexByte:
            handleByte(token.symbol);
            break;
        case Token::Kind::BinaryData:
        case Token::Kind::End:
        case Token::Kind::Error:
            break;
        }
        if (m_collector.size() > m_limits.paragraphsAndRuns)
            return fail(QStringLiteral("the text has more than %1 paragraphs and runs").arg(m_limits.paragraphsAndRuns));
    }
}

bool Parser::startsLikeRichText()
{
    Token open = m_tokenizer.next();
    if (open.kind == Token::Kind::Text && isLeadingBlank(open.bytes))
        open = m_tokenizer.next();
    if (open.kind != Token::Kind::GroupStart)
        return false;
    const Token header = m_tokenizer.next();
    return header.kind == Token::Kind::ControlWord && header.name == "rtf";
}

// The characters after \uN stand in for it in readers that know no Unicode: a text byte, an
// escaped byte or a control word each count one; a group ends them.
bool Parser::skipsAsFallback(Token& token)
{
    switch (token.kind) {
    case Token::Kind::GroupStart:
    case Token::Kind::GroupEnd:
    case Token::Kind::End:
    case Token::Kind::Error:
        m_fallbackToSkip = 0;
        return false;
    case Token::Kind::Text: {
        const qsizetype skipped = std::min<qsizetype>(m_fallbackToSkip, token.bytes.size());
        m_fallbackToSkip -= int(skipped);
        token.bytes = token.bytes.sliced(skipped);
        return token.bytes.isEmpty();
    }
    default:
        --m_fallbackToSkip;
        return true;
    }
}

void Parser::startGroup()
{
    m_stack.push_back(m_stack.back());
}

void Parser::endGroup()
{
    if (m_fontEntry && m_fontEntry->groupDepth == m_stack.size())
        finishFontEntry();
    const Destination ended = state().destination;
    m_stack.pop_back();
    if (ended == Destination::ParagraphNumbering && state().destination != Destination::ParagraphNumbering)
        finishNumbering(state());
    else if (ended == Destination::ListText && state().destination != Destination::ListText)
        finishListText(state());
}

void Parser::handleWord(const Token& token)
{
    const ControlWord word = controlWord(token.name);
    if (std::exchange(state().optionalDestination, false) && word.control == Control::ParagraphNumbering && state().destination == Destination::Skipped)
        state().destination = Destination::Text;
    if (state().destination == Destination::Skipped)
        return;
    switch (word.control) {
    case Control::Unknown:
        break;
    case Control::CharacterSet:
    case Control::AnsiCodePage:
    case Control::DefaultFont:
    case Control::FallbackLength:
    case Control::UnicodeCharacter:
    case Control::FontTable:
    case Control::ColourTable:
    case Control::SkippedDestination:
        handleDocumentWord(word, token);
        break;
    case Control::FontCharacterSet:
    case Control::FontCodePage:
    case Control::Red:
    case Control::Green:
    case Control::Blue:
        handleTableWord(word, token);
        break;
    case Control::Plain:
    case Control::Font:
    case Control::FontSize:
    case Control::Bold:
    case Control::Italic:
    case Control::Underline:
    case Control::NoUnderline:
    case Control::StrikeOut:
    case Control::Foreground:
    case Control::Background:
    case Control::VerticalAlignment:
    case Control::Hidden:
        handleCharacterWord(word, token);
        break;
    case Control::ParagraphDefaults:
    case Control::Alignment:
    case Control::LeftIndent:
    case Control::RightIndent:
    case Control::FirstLineIndent:
    case Control::SpaceBefore:
    case Control::SpaceAfter:
    case Control::LineSpacing:
    case Control::LineSpacingMultiple:
    case Control::TabType:
    case Control::TabPosition:
    case Control::BarTabPosition:
        handleParagraphWord(word, token);
        break;
    case Control::ParagraphBreak:
    case Control::LineBreak:
    case Control::Tab:
    case Control::Cell:
    case Control::Row:
    case Control::Character:
        handleTextWord(word, token);
        break;
    case Control::ParagraphNumbering:
    case Control::NumberingKind:
    case Control::NumberingText:
    case Control::NumberingLevel:
    case Control::ListLevel:
    case Control::ListMember:
    case Control::ListText:
        handleListWord(word, token);
        break;
    }
}

void Parser::handleListWord(const ControlWord& word, const Token& token)
{
    const bool inNumbering = state().destination == Destination::ParagraphNumbering;
    switch (word.control) {
    case Control::ParagraphNumbering:
        if (state().destination == Destination::Text) {
            state().destination = Destination::ParagraphNumbering;
            m_numbering = Numbering();
        }
        break;
    case Control::NumberingKind:
        if (inNumbering)
            m_numbering.kind = QTextListFormat::Style(word.value);
        break;
    case Control::NumberingText:
        if (!inNumbering)
            state().destination = Destination::Skipped;
        break;
    case Control::NumberingLevel:
        if (inNumbering && token.hasParameter)
            m_numbering.outlineLevel = std::clamp(token.parameter, 1, ParagraphStyle::MaximumListLevel);
        break;
    case Control::ListLevel:
        if (state().destination == Destination::Text)
            state().paragraph.listLevel = std::clamp(token.parameter + 1, 1, ParagraphStyle::MaximumListLevel);
        break;
    case Control::ListMember:
        // The list's own description is not read: its items are marked as their text shows, or
        // as the older numbering says.
        if (state().destination == Destination::Text && token.parameter > 0 && !state().listFromNumbering)
            state().paragraph.list = m_listTextStyle.value_or(QTextListFormat::ListDisc);
        break;
    case Control::ListText:
        if (state().destination == Destination::Text) {
            state().destination = Destination::ListText;
            m_listText.clear();
        }
        break;
    default:
        break;
    }
}

namespace {

// How a list marks its items, judged by the text of one item's number or bullet.
QTextListFormat::Style listStyleOfItemText(const QString& itemText)
{
    static const QRegularExpression punctuation(QStringLiteral("[\\s.)(:]"));
    QString text = itemText;
    text.remove(punctuation);
    if (text.isEmpty())
        return QTextListFormat::ListDisc;
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return QTextListFormat::ListDecimal;
    static const QRegularExpression lowerRoman(QStringLiteral("^[ivxlcdm]+$"));
    static const QRegularExpression upperRoman(QStringLiteral("^[IVXLCDM]+$"));
    if (lowerRoman.match(text).hasMatch())
        return QTextListFormat::ListLowerRoman;
    if (upperRoman.match(text).hasMatch())
        return QTextListFormat::ListUpperRoman;
    if (text.size() == 1 && text.at(0).isLower() && text.at(0) != u'o')
        return QTextListFormat::ListLowerAlpha;
    if (text.size() == 1 && text.at(0).isUpper())
        return QTextListFormat::ListUpperAlpha;
    if (text.contains(QChar(0x25e6)) || text == QStringLiteral("o"))
        return QTextListFormat::ListCircle;
    if (text.contains(QChar(0x25aa)) || text.contains(QChar(0x25a0)) || text.contains(QChar(0xa7)))
        return QTextListFormat::ListSquare;
    return QTextListFormat::ListDisc;
}

} // namespace

void Parser::finishListText(GroupState& paragraphState)
{
    m_listTextStyle = listStyleOfItemText(std::exchange(m_listText, QString()));
    if (paragraphState.paragraph.list && !paragraphState.listFromNumbering)
        paragraphState.paragraph.list = m_listTextStyle;
}

void Parser::finishNumbering(GroupState& paragraphState)
{
    ParagraphStyle& paragraph = paragraphState.paragraph;
    const Numbering numbering = std::exchange(m_numbering, Numbering());
    if (!numbering.kind && numbering.outlineLevel == 0)
        return;
    QTextListFormat::Style kind = numbering.kind.value_or(QTextListFormat::ListDecimal);
    if (kind == QTextListFormat::ListDisc) {
        if (numbering.text.contains(QChar(0x25e6)) || numbering.text.contains(u'o'))
            kind = QTextListFormat::ListCircle;
        else if (numbering.text.contains(QChar(0x25aa)) || numbering.text.contains(QChar(0x25a0)) || numbering.text.contains(QChar(0xa7)))
            kind = QTextListFormat::ListSquare;
    }
    paragraph.list = kind;
    paragraphState.listFromNumbering = true;
    if (numbering.outlineLevel > 0)
        paragraph.listLevel = numbering.outlineLevel;
}

void Parser::handleDocumentWord(const ControlWord& word, const Token& token)
{
    switch (word.control) {
    case Control::CharacterSet:
        m_documentCodePage = word.value;
        break;
    case Control::AnsiCodePage:
        if (token.hasParameter && token.parameter > 0)
            m_documentCodePage = token.parameter;
        break;
    case Control::DefaultFont:
        m_defaultFont = token.parameter;
        break;
    case Control::FallbackLength:
        state().fallbackLength = std::clamp(token.hasParameter ? token.parameter : 1, 0, MaximumFallbackLength);
        break;
    case Control::UnicodeCharacter:
        if (!token.hasParameter)
            break;
        // Values above 32767 are written as negative numbers.
        emitCharacter(token.parameter >= -0x8000 && token.parameter <= 0xffff ? char32_t(token.parameter & 0xffff) : char32_t(QChar::ReplacementCharacter));
        m_fallbackToSkip = state().fallbackLength;
        break;
    case Control::FontTable:
        state().destination = Destination::FontTable;
        break;
    case Control::ColourTable:
        state().destination = Destination::ColourTable;
        m_colours.clear();
        break;
    case Control::SkippedDestination:
        state().destination = Destination::Skipped;
        break;
    default:
        break;
    }
}

void Parser::handleTableWord(const ControlWord& word, const Token& token)
{
    if (state().destination == Destination::FontTable && m_fontEntry) {
        if (word.control == Control::FontCharacterSet)
            m_fontEntry->font.codePage = codePageOfCharacterSet(token.parameter);
        else if (word.control == Control::FontCodePage)
            m_fontEntry->font.codePage = std::max(0, token.parameter);
        return;
    }
    if (state().destination != Destination::ColourTable)
        return;
    const int component = word.control == Control::Red ? 0 : word.control == Control::Green ? 1 : word.control == Control::Blue ? 2 : -1;
    if (component < 0)
        return;
    m_colourComponents[component] = std::clamp(token.parameter, 0, 255);
    m_colourHasComponents = true;
}

void Parser::handleCharacterWord(const ControlWord& word, const Token& token)
{
    if (word.control == Control::Font) {
        if (state().destination == Destination::FontTable)
            startFontEntry(token.parameter);
        else
            selectFont(token.parameter);
        return;
    }
    CharacterStyle& character = state().character;
    switch (word.control) {
    case Control::Plain:
        character = CharacterStyle();
        state().fontCodePage = DefaultFontCodePage;
        state().hidden = false;
        break;
    case Control::FontSize:
        character.halfPoints = token.hasParameter ? std::clamp(token.parameter, 0, MaximumHalfPoints) : 0;
        break;
    case Control::Bold:
        character.bold = isOn(token);
        break;
    case Control::Italic:
        character.italic = isOn(token);
        break;
    case Control::Underline:
        character.underline = isOn(token) ? QTextCharFormat::UnderlineStyle(word.value) : QTextCharFormat::NoUnderline;
        break;
    case Control::NoUnderline:
        character.underline = QTextCharFormat::NoUnderline;
        break;
    case Control::StrikeOut:
        character.strikeOut = isOn(token);
        break;
    case Control::Foreground:
        character.foreground = colour(token);
        break;
    case Control::Background:
        character.background = colour(token);
        break;
    case Control::VerticalAlignment:
        character.verticalAlignment = isOn(token) ? QTextCharFormat::VerticalAlignment(word.value) : QTextCharFormat::AlignNormal;
        break;
    case Control::Hidden:
        state().hidden = isOn(token);
        break;
    default:
        break;
    }
}

void Parser::handleParagraphWord(const ControlWord& word, const Token& token)
{
    ParagraphStyle& paragraph = state().paragraph;
    const int twips = boundedTwips(token.parameter);
    switch (word.control) {
    case Control::ParagraphDefaults:
        paragraph = ParagraphStyle();
        state().nextTabType = QTextOption::LeftTab;
        state().listFromNumbering = false;
        break;
    case Control::Alignment:
        paragraph.alignment = ParagraphStyle::Alignment(word.value);
        break;
    case Control::LeftIndent:
        paragraph.leftIndent = twips;
        break;
    case Control::RightIndent:
        paragraph.rightIndent = twips;
        break;
    case Control::FirstLineIndent:
        paragraph.firstLineIndent = twips;
        break;
    case Control::SpaceBefore:
        paragraph.spaceBefore = std::max(0, twips);
        break;
    case Control::SpaceAfter:
        paragraph.spaceAfter = std::max(0, twips);
        break;
    case Control::LineSpacing:
        paragraph.lineSpacing = twips;
        break;
    case Control::LineSpacingMultiple:
        paragraph.lineSpacingIsMultiple = isOn(token);
        break;
    case Control::TabType:
        state().nextTabType = QTextOption::TabType(word.value);
        break;
    case Control::TabPosition:
        if (paragraph.tabStops.size() < ParagraphStyle::MaximumTabStops)
            paragraph.tabStops.append({std::max(0, twips), state().nextTabType});
        state().nextTabType = QTextOption::LeftTab;
        break;
    case Control::BarTabPosition:
        state().nextTabType = QTextOption::LeftTab; // a bar is drawn, text does not stop there
        break;
    default:
        break;
    }
}

void Parser::handleTextWord(const ControlWord& word, const Token&)
{
    switch (word.control) {
    case Control::ParagraphBreak:
        endParagraph();
        break;
    case Control::LineBreak:
        emitCharacter(QChar::LineSeparator);
        break;
    case Control::Tab:
        emitCharacter(u'\t');
        break;
    case Control::Cell:
        // Cells read as text separated by tabs, rows as paragraphs.
        if (state().destination == Destination::Text)
            ++m_cellsEnded;
        break;
    case Control::Row:
        endParagraph();
        break;
    case Control::Character:
        emitCharacter(char32_t(word.value));
        break;
    default:
        break;
    }
}

void Parser::handleSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        // A destination that readers may ignore; of them only the numbering of a paragraph
        // is read, the others hold no text of the document.
        state().optionalDestination = state().destination == Destination::Text;
        state().destination = Destination::Skipped;
        break;
    case '\\':
    case '{':
    case '}':
        emitCharacter(char32_t(symbol));
        break;
    case '~':
        emitCharacter(QChar::Nbsp);
        break;
    case '-':
        emitCharacter(QChar::SoftHyphen);
        break;
    case '_':
        emitCharacter(0x2011);
        break;
    case '\n':
    case '\r':
        endParagraph();
        break;
    default:
        break;
    }
}

void Parser::handleText(QByteArrayView bytes)
{
    switch (state().destination) {
    case Destination::Text:
        if (!state().hidden)
            m_pendingBytes.append(bytes);
        break;
    case Destination::FontTable:
        for (const char byte : bytes) {
            if (byte == ';') {
                flushBytes();
                finishFontEntry();
            } else {
                m_pendingBytes.append(byte);
            }
        }
        break;
    case Destination::ColourTable:
        for (const char byte : bytes) {
            if (byte == ';')
                finishColour();
        }
        break;
    case Destination::ParagraphNumbering:
        if (m_numbering.text.size() < MaximumNumberingText)
            m_pendingBytes.append(bytes);
        break;
    case Destination::ListText:
        if (m_listText.size() < MaximumNumberingText)
            m_pendingBytes.append(bytes);
        break;
    case Destination::Skipped:
        break;
    }
}

void Parser::handleByte(char byte)
{
    switch (state().destination) {
    case Destination::FontTable:
    case Destination::ParagraphNumbering:
    case Destination::ListText:
        m_pendingBytes.append(byte);
        break;
    case Destination::Text:
        if (!state().hidden)
            m_pendingBytes.append(byte);
        break;
    case Destination::ColourTable:
    case Destination::Skipped:
        break;
    }
}

void Parser::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    const QString text = m_decoders.decoder(codePage()).decode(m_pendingBytes);
    m_pendingBytes.clear();
    emitText(text);
}

void Parser::emitText(const QString& text)
{
    if (state().destination == Destination::FontTable) {
        if (m_fontEntry)
            m_fontEntry->font.name += text;
        return;
    }
    if (state().destination == Destination::ParagraphNumbering) {
        m_numbering.text += text.left(MaximumNumberingText - m_numbering.text.size());
        return;
    }
    if (state().destination == Destination::ListText) {
        m_listText += text.left(MaximumNumberingText - m_listText.size());
        return;
    }
    if (state().destination != Destination::Text || state().hidden)
        return;
    QString kept;
    kept.reserve(text.size() + 1);
    if (!text.isEmpty()) {
        kept.fill(u'\t', m_cellsEnded);
        m_cellsEnded = 0;
    }
    for (const QChar c : text) {
        if (c == QChar::ParagraphSeparator) {
            m_collector.appendText(kept, state().character);
            kept.clear();
            endParagraph();
        } else if (isKeptInText(c.unicode())) {
            kept += c;
        }
    }
    m_collector.appendText(kept, state().character);
}

void Parser::emitCharacter(char32_t character)
{
    emitText(QString(QChar(char16_t(character))));
}

void Parser::endParagraph()
{
    if (state().destination != Destination::Text)
        return;
    m_cellsEnded = 0;
    m_collector.endParagraph(state().paragraph, state().character);
}

void Parser::startFontEntry(int number)
{
    finishFontEntry();
    m_fontEntry = FontEntry{number, Font(), m_stack.size()};
}

void Parser::finishFontEntry()
{
    if (!m_fontEntry)
        return;
    m_fontEntry->font.name = cleanFamilyName(m_fontEntry->font.name);
    m_fonts.insert(m_fontEntry->number, m_fontEntry->font);
    m_fontEntry.reset();
}

void Parser::finishColour()
{
    // An entry without components is the automatic colour.
    m_colours.append(m_colourHasComponents ? QColor(m_colourComponents[0], m_colourComponents[1], m_colourComponents[2]) : QColor());
    m_colourComponents.fill(0);
    m_colourHasComponents = false;
}

void Parser::selectFont(int number)
{
    const auto found = m_fonts.constFind(number);
    state().character.family = found == m_fonts.cend() ? QString() : found->name;
    state().fontCodePage = found == m_fonts.cend() ? 0 : found->codePage;
}

int Parser::codePage() const
{
    int page = 0;
    if (state().destination == Destination::FontTable)
        page = m_fontEntry ? m_fontEntry->font.codePage : 0;
    else if (state().fontCodePage == DefaultFontCodePage)
        page = m_fonts.value(m_defaultFont).codePage;
    else
        page = state().fontCodePage;
    return page > 0 ? page : m_documentCodePage;
}

QColor Parser::colour(const Token& token) const
{
    if (!token.hasParameter || token.parameter < 0 || token.parameter >= m_colours.size())
        return {};
    return m_colours.at(token.parameter);
}

std::optional<QList<Paragraph>> Parser::finish(const GroupState& last)
{
    // Anything may follow the document but the end of a group it never opened.
    if (m_data.sliced(m_tokenizer.offset()).contains('}'))
        return fail(QStringLiteral("a group is closed that was never opened"));
    return m_collector.finish(last.paragraph, last.character);
}

std::nullopt_t Parser::fail(const QString& why)
{
    m_error = why;
    return std::nullopt;
}

} // namespace appkit::rtf
