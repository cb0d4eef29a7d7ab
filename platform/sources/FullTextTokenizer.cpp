#include "FullTextTokenizer.h"

#include "TextWords.h"

#include <sqlite3.h>

#include <vector>

namespace sources::FullTextTokenizer {

namespace {

// The tokenizer keeps no state of its own; FTS5 still wants an object.
struct Tokenizer {};

int create(void*, const char**, int, Fts5Tokenizer** out)
{
    *out = reinterpret_cast<Fts5Tokenizer*>(new Tokenizer);
    return SQLITE_OK;
}

void destroy(Fts5Tokenizer* tokenizer)
{
    delete reinterpret_cast<Tokenizer*>(tokenizer);
}

// UTF-8 byte offsets of every UTF-16 position of the text, for the positions FTS5 reports.
std::vector<int> byteOffsets(const QString& text)
{
    std::vector<int> offsets(size_t(text.size()) + 1, 0);
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets[size_t(i)] = bytes;
        const char16_t c = text.at(i).unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c))
            bytes += 4;
        else if (QChar::isLowSurrogate(c))
            bytes += 0;
        else
            bytes += 3;
    }
    offsets[size_t(text.size())] = bytes;
    return offsets;
}

int tokenize(Fts5Tokenizer*, void* context, int, const char* text, int length,
             int (*token)(void*, int, const char*, int, int, int))
{
    const QString string = QString::fromUtf8(text, length);
    const bool sameOffsets = string.size() == length;
    std::vector<int> offsets;
    if (!sameOffsets)
        offsets = byteOffsets(string);
    for (const TextWord& word : TextWords::words(string)) {
        const QByteArray term = word.term.toUtf8();
        const int start = sameOffsets ? int(word.start) : offsets[size_t(word.start)];
        const int end = sameOffsets ? int(word.end) : offsets[size_t(word.end)];
        const int result = token(context, 0, term.constData(), int(term.size()), start, end);
        if (result != SQLITE_OK)
            return result;
    }
    return SQLITE_OK;
}

fts5_api* fullTextApi(sqlite3* connection)
{
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK)
        return nullptr;
    sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    return api;
}

} // namespace

bool registerWith(sqlite3* connection)
{
    fts5_api* api = fullTextApi(connection);
    if (!api)
        return false;
    static fts5_tokenizer tokenizer{create, destroy, tokenize};
    return api->xCreateTokenizer(api, name, nullptr, &tokenizer, nullptr) == SQLITE_OK;
}

} // namespace sources::FullTextTokenizer
