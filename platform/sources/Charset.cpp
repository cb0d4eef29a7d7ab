#include "Charset.h"

#include <QByteArray>

#include <cerrno>
#include <iconv.h>

namespace sources::Charset {
namespace {

constexpr qsizetype longestName = 64;

// Only plain names reach the converter: the C library reads suffixes such as "//IGNORE" from
// the name, and names come from the messages themselves.
QByteArray converterName(const QString& name)
{
    if (name.isEmpty() || name.size() > longestName)
        return {};
    for (const QChar c : name) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_' || c == u'.' || c == u':' || c == u'+';
        if (!allowed)
            return {};
    }
    return name.toLatin1();
}

class Converter {
public:
    explicit Converter(const QString& name)
    {
        const QByteArray from = converterName(name);
        if (!from.isEmpty())
            m_handle = iconv_open("UTF-8", from.constData());
    }
    ~Converter()
    {
        if (isOpen())
            iconv_close(m_handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool isOpen() const { return m_handle != iconv_t(-1); }

    std::optional<QString> convert(QByteArrayView bytes)
    {
        QByteArray output(bytes.size() * 4 + 16, Qt::Uninitialized);
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = size_t(bytes.size());
        char* out = output.data();
        size_t outLeft = size_t(output.size());
        while (inLeft > 0) {
            if (iconv(m_handle, &in, &inLeft, &out, &outLeft) != size_t(-1))
                continue;
            if (errno != E2BIG)
                return std::nullopt; // an invalid or an incomplete sequence
            const qsizetype written = out - output.data();
            output.resize(output.size() * 2);
            out = output.data() + written;
            outLeft = size_t(output.size() - written);
        }
        // Ends a shift state, for the sets that have one.
        if (iconv(m_handle, nullptr, nullptr, &out, &outLeft) == size_t(-1))
            return std::nullopt;
        output.truncate(out - output.data());
        return QString::fromUtf8(output);
    }

private:
    iconv_t m_handle = iconv_t(-1);
};

} // namespace

bool isKnown(const QString& name)
{
    return Converter(name).isOpen();
}

std::optional<QString> decode(QByteArrayView bytes, const QString& name)
{
    Converter converter(name);
    if (!converter.isOpen())
        return std::nullopt;
    if (bytes.isEmpty())
        return QString(QLatin1String(""));
    return converter.convert(bytes);
}

} // namespace sources::Charset
