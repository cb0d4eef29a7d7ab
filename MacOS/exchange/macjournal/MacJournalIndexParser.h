#pragma once

#include "MacJournalIndex.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

struct _xmlParserCtxt;

// Reads the XML of a MacJournal index as it arrives, piece by piece, keeping only what the
// import uses: the journals below the children of the document's last bookcase
// ("/macjournalml/bookcase"), their sub-journals and entries. Only elements without a namespace
// count, as in a path that names them without a prefix. The XML must be well-formed; the
// network is never used, no DTD is loaded and a document that declares entities is refused, so
// that nothing grows beyond the bytes that were read. Texts longer than any index holds are
// cut at maximumTextLength.
class MacJournalIndexParser {
public:
    enum class Failure { None, NotWellFormed, NoBookcase };

    static constexpr qsizetype maximumTextLength = 64 * 1024;
    // Elements nested deeper are refused.
    static constexpr int maximumDepth = 256;

    MacJournalIndexParser();
    ~MacJournalIndexParser();
    MacJournalIndexParser(const MacJournalIndexParser&) = delete;
    MacJournalIndexParser& operator=(const MacJournalIndexParser&) = delete;

    // The next piece of the document; false once it is known not to be well-formed.
    bool add(QByteArrayView xml);
    // After the last piece: the journals of the last bookcase (possibly none), or why there
    // are none.
    std::optional<MacJournalList> finish();

    Failure failure() const { return m_failure; }
    // Why the document was refused.
    const QString& errorText() const { return m_errorText; }

private:
    struct Handlers;
    enum class Kind { Other, Root, Bookcase, BookcaseChildren, Journal, JournalChildren, Entry, Text };
    struct Frame {
        Kind kind = Kind::Other;
        MacJournal* journal = nullptr;
        MacJournalEntry* entry = nullptr;
        // For an entry: whether its first content element was seen.
        bool contentSeen = false;
    };

    void startElement(const char* name, const char* namespaceURI, int attributeCount, const unsigned char** attributes);
    void endElement();
    void characters(const char* text, int length);
    void refuse(const QString& why);
    Frame frameFor(const char* name, int attributeCount, const unsigned char** attributes);
    QString* beginText(std::optional<QString>& field);
    void fail(const QString& why);

    struct ContextFree {
        void operator()(_xmlParserCtxt* context) const;
    };
    std::unique_ptr<_xmlParserCtxt, ContextFree> m_context;
    std::vector<Frame> m_frames;
    // What characters go to while inside an element whose text is read.
    QString* m_text = nullptr;
    std::optional<MacJournalList> m_bookcase;
    int m_journalCount = 0;
    bool m_finished = false;
    Failure m_failure = Failure::None;
    QString m_errorText;
};
