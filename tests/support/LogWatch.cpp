#include "LogWatch.h"

#include <QtGlobal>

namespace testsupport {
namespace {

LogWatch* watching = nullptr;
QtMessageHandler previous = nullptr;

} // namespace

LogWatch::LogWatch(QString text)
    : m_text(std::move(text))
{
    watching = this;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (watching && message.contains(watching->m_text))
            ++watching->m_count;
        if (previous)
            previous(type, context, message);
    });
}

LogWatch::~LogWatch()
{
    qInstallMessageHandler(previous);
    watching = nullptr;
}

} // namespace testsupport
