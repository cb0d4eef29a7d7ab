#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

namespace foundation {

// Unpacks gzip data piece by piece as they arrive, as "gzip -d" does: members that follow one
// another make one output, bytes after the last member are ignored. Output goes to a sink as it
// is unpacked, so that nothing but the sink's own state grows with it; more output than the
// limit is refused, and data that stop before a member's end are broken, not short.
class GzipInflater {
public:
    enum class Status {
        // Fine so far; more input may follow.
        Unpacking,
        // finish(): at least one whole member was read.
        Finished,
        // No gzip data, damaged or cut short.
        Broken,
        // More output than the limit.
        TooLarge,
        // The sink asked to stop.
        Stopped,
    };

    // Takes a piece of output; false stops the unpacking.
    using Sink = std::function<bool(QByteArrayView output)>;

    GzipInflater(qint64 maximumOutputSize, Sink sink);
    ~GzipInflater();
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;

    // Unpacks the next piece of input. Once the answer is other than Unpacking, it stays.
    Status add(QByteArrayView input);
    // After the last piece: Finished, or why not.
    Status finish();

    Status status() const { return m_status; }
    // False once more input can change nothing: after a failure, and after a member that is
    // followed by something other than a member.
    bool wantsInput() const { return m_status == Status::Unpacking && !m_ignoringRest; }
    qint64 outputSize() const { return m_outputSize; }
    // Why the data were refused; empty while they are not.
    QString errorText() const;

private:
    struct Stream;
    Status fail(Status status, QString errorText);

    std::unique_ptr<Stream> m_stream;
    Sink m_sink;
    qint64 m_maximumOutputSize;
    qint64 m_outputSize = 0;
    Status m_status = Status::Unpacking;
    // Whether the current member has ended (input after it starts another one or is ignored).
    bool m_memberEnded = false;
    bool m_anyMemberEnded = false;
    bool m_ignoringRest = false;
    QString m_errorText;
};

} // namespace foundation
