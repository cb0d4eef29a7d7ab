#pragma once

#include "RtfCodePages.h"
#include "RtfParagraphs.h"
#include "RtfTokenizer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace appkit::rtf {

struct ControlWord;

// Reads the text and formatting of rich text into paragraphs. Everything that is no text of the
// document (pictures, objects, style sheets, document information, field instructions, hidden
// text) is passed over; unknown control words are ignored, as rich text asks of its readers.
class Parser {
public:
    struct Limits {
        int nestingDepth = 0;
        qsizetype paragraphsAndRuns = 0;
    };

    Parser(QByteArrayView data, Limits limits);

    // The paragraphs, or nothing when the data are no rich text or broken.
    std::optional<QList<Paragraph>> parse();
    QString errorText() const { return m_error; }

private:
    enum class Destination { Text, FontTable, ColourTable, ParagraphNumbering, ListText, Skipped };

    // The code page of the default font, whichever that turns out to be.
    static constexpr int DefaultFontCodePage = -1;

    struct GroupState {
        Destination destination = Destination::Text;
        CharacterStyle character;
        int fontCodePage = DefaultFontCodePage;
        ParagraphStyle paragraph;
        QTextOption::TabType nextTabType = QTextOption::LeftTab;
        int fallbackLength = 1;
        bool hidden = false;
        // Right after "\*": the next control word names a destination that may be skipped.
        bool optionalDestination = false;
        // The paragraph's list style came from its numbering, not from the item's text.
        bool listFromNumbering = false;
    };

    // How the paragraph whose numbering is being read is numbered.
    struct Numbering {
        std::optional<QTextListFormat::Style> kind;
        int outlineLevel = 0;
        QString text; // what stands before and after the number; a bullet's character
    };

    struct Font {
        QString name;
        int codePage = 0; // 0: the document's
    };

    struct FontEntry {
        int number = 0;
        Font font;
        size_t groupDepth = 0;
    };

    bool startsLikeRichText();
    bool skipsAsFallback(Token& token);
    void startGroup();
    void endGroup();
    void handleWord(const Token& token);
    void handleDocumentWord(const ControlWord& word, const Token& token);
    void handleTableWord(const ControlWord& word, const Token& token);
    void handleCharacterWord(const ControlWord& word, const Token& token);
    void handleParagraphWord(const ControlWord& word, const Token& token);
    void handleTextWord(const ControlWord& word, const Token& token);
    void handleListWord(const ControlWord& word, const Token& token);
    void finishNumbering(GroupState& paragraphState);
    void finishListText(GroupState& paragraphState);
    void handleSymbol(char symbol);
    void handleText(QByteArrayView bytes);
    void handleByte(char byte);

    void flushBytes();
    void emitText(const QString& text);
    void emitCharacter(char32_t character);
    void endParagraph();
    void startFontEntry(int number);
    void finishFontEntry();
    void finishColour();
    void selectFont(int number);
    int codePage() const;
    QColor colour(const Token& token) const;

    std::optional<QList<Paragraph>> finish(const GroupState& last);
    std::nullopt_t fail(const QString& why);

    GroupState& state() { return m_stack.back(); }
    const GroupState& state() const { return m_stack.back(); }

    QByteArrayView m_data;
    Tokenizer m_tokenizer;
    const Limits m_limits;
    std::vector<GroupState> m_stack;
    ParagraphCollector m_collector;
    CodePageDecoders m_decoders;
    QByteArray m_pendingBytes;
    int m_documentCodePage = WindowsLatin1CodePage;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    std::optional<FontEntry> m_fontEntry;
    QList<QColor> m_colours;
    std::array<int, 3> m_colourComponents{};
    bool m_colourHasComponents = false;
    int m_fallbackToSkip = 0;
    Numbering m_numbering;
    QString m_listText; // the number or bullet of the item being read
    std::optional<QTextListFormat::Style> m_listTextStyle; // what the last item's text showed
    int m_cellsEnded = 0; // cells whose separator comes before the next text
    QString m_error;
};

} // namespace appkit::rtf
