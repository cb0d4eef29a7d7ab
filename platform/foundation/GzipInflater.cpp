#include "GzipInflater.h"

#include <zlib.h>

#include <array>

namespace foundation {

namespace {

// A window of 15 bits that reads the gzip wrapper only.
constexpr int gzipWindowBits = 16 + MAX_WBITS;
constexpr size_t outputChunkSize = 64 * 1024;
constexpr unsigned char gzipMagic = 0x1f;

} // namespace

struct GzipInflater::Stream {
    z_stream zlib{};
    bool initialized = false;
    std::array<unsigned char, outputChunkSize> output{};

    ~Stream()
    {
        if (initialized)
            inflateEnd(&zlib);
    }
};

GzipInflater::GzipInflater(qint64 maximumOutputSize, Sink sink)
    : m_stream(std::make_unique<Stream>())
    , m_sink(std::move(sink))
    , m_maximumOutputSize(maximumOutputSize)
{
    if (inflateInit2(&m_stream->zlib, gzipWindowBits) != Z_OK)
        fail(Status::Broken, QStringLiteral("the unpacker could not be set up"));
    else
        m_stream->initialized = true;
}

GzipInflater::~GzipInflater() = default;

GzipInflater::Status GzipInflater::fail(Status status, QString errorText)
{
    m_status = status;
    m_errorText = std::move(errorText);
    return m_status;
}

QString GzipInflater::errorText() const
{
    return m_errorText;
}

GzipInflater::Status GzipInflater::add(QByteArrayView input)
{
    if (m_status != Status::Unpacking || m_ignoringRest)
        return m_status;
    z_stream& zlib = m_stream->zlib;
    auto* next = reinterpret_cast<const unsigned char*>(input.data());
    qsizetype left = input.size();
    while (left > 0) {
        if (m_memberEnded) {
            // What follows a member is another member, or something gzip ignores as well.
            if (*next != gzipMagic) {
                m_ignoringRest = true;
                return m_status;
            }
            inflateReset(&zlib);
            m_memberEnded = false;
        }
        // zlib counts in 32 bits.
        const uInt take = uInt(std::min<qsizetype>(left, qsizetype(1) << 30));
        zlib.next_in = const_cast<Bytef*>(next);
        zlib.avail_in = take;
        int result = Z_OK;
        do {
            zlib.next_out = m_stream->output.data();
            zlib.avail_out = uInt(m_stream->output.size());
            result = inflate(&zlib, Z_NO_FLUSH);
            if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR)
                return fail(Status::Broken, zlib.msg ? QString::fromUtf8(zlib.msg) : QStringLiteral("no gzip data"));
            const qsizetype produced = qsizetype(m_stream->output.size() - zlib.avail_out);
            if (produced > 0) {
                if (m_outputSize + produced > m_maximumOutputSize)
                    return fail(Status::TooLarge, QStringLiteral("more than %1 bytes unpacked").arg(m_maximumOutputSize));
                m_outputSize += produced;
                if (!m_sink(QByteArrayView(m_stream->output.data(), produced)))
                    return fail(Status::Stopped, QStringLiteral("stopped by the reader"));
            }
        } while (result != Z_STREAM_END && zlib.avail_out == 0);
        const qsizetype used = qsizetype(take - zlib.avail_in);
        next += used;
        left -= used;
        if (result == Z_STREAM_END) {
            m_memberEnded = true;
            m_anyMemberEnded = true;
        } else if (used == 0) {
            // No progress with input left can only be a stream zlib cannot go on with.
            return fail(Status::Broken, QStringLiteral("the gzip data cannot be unpacked"));
        }
    }
    return m_status;
}

GzipInflater::Status GzipInflater::finish()
{
    if (m_status != Status::Unpacking)
        return m_status;
    if (!m_anyMemberEnded)
        return fail(Status::Broken, m_outputSize > 0 || m_stream->zlib.total_in > 0 ? QStringLiteral("the gzip data end too early")
                                                                                    : QStringLiteral("no gzip data"));
    // A member begun after the last whole one and cut short.
    if (!m_memberEnded && !m_ignoringRest)
        return fail(Status::Broken, QStringLiteral("the gzip data end too early"));
    m_status = Status::Finished;
    return m_status;
}

} // namespace foundation
