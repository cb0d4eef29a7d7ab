#include "Exception.h"

#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace foundation {
namespace {

QStringList captureCallStack()
{
    constexpr int maxFrames = 64;
    std::array<void*, maxFrames> frames{};
    const int count = backtrace(frames.data(), maxFrames);
    if (count <= 0)
        return {};
    const std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames.data(), count), &std::free);
    if (!symbols)
        return {};
    QStringList lines;
    lines.reserve(count);
    // The first frame is this function itself.
    for (int i = 1; i < count; ++i)
        lines.append(QString::fromLocal8Bit(symbols.get()[i]));
    return lines;
}

} // namespace

Exception::Exception(QString name, QString reason, QVariantMap userInfo)
    : m_name(std::move(name))
    , m_reason(std::move(reason))
    , m_userInfo(std::move(userInfo))
    , m_callStackSymbols(captureCallStack())
    , m_what(m_name.toUtf8())
{
}

QString Exception::description() const
{
    return m_reason.isEmpty() ? m_name : m_reason;
}

} // namespace foundation
