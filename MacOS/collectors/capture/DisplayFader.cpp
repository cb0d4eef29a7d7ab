#include "DisplayFader.h"

#include <QColor>

namespace {

constexpr double reservationSeconds = 1.0;
constexpr double fadeSeconds = 0.3;
constexpr double normalBlend = 0.0;
constexpr double solidBlend = 1.0;

} // namespace

DisplayFader::~DisplayFader()
{
    dispose();
}

bool DisplayFader::aquireToken()
{
    const QMutexLocker locker(&m_mutex);
    return acquireLocked();
}

bool DisplayFader::releaseToken()
{
    const QMutexLocker locker(&m_mutex);
    return releaseLocked();
}

bool DisplayFader::fadeSolid()
{
    const QMutexLocker locker(&m_mutex);
    return fadeLocked(normalBlend, solidBlend);
}

bool DisplayFader::fadeNormal()
{
    const QMutexLocker locker(&m_mutex);
    return fadeLocked(solidBlend, normalBlend);
}

void DisplayFader::dispose()
{
    const QMutexLocker locker(&m_mutex);
    releaseLocked();
}

bool DisplayFader::hasToken() const
{
    const QMutexLocker locker(&m_mutex);
    return m_hasToken;
}

bool DisplayFader::acquireLocked()
{
    if (m_hasToken)
        return true;
    const auto token = appkit::DisplayFade::acquireReservation(reservationSeconds);
    if (!token)
        return false;
    m_token = *token;
    m_hasToken = true;
    return true;
}

bool DisplayFader::releaseLocked()
{
    if (!m_hasToken)
        return true;
    if (!appkit::DisplayFade::releaseReservation(m_token))
        return false;
    m_hasToken = false;
    return true;
}

bool DisplayFader::fadeLocked(double fromBlend, double toBlend)
{
    return acquireLocked() && appkit::DisplayFade::fade(m_token, fadeSeconds, fromBlend, toBlend, Qt::white);
}
