#include "ScreenChanges.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace ScreenChanges {

QList<QMetaObject::Connection> observe(QObject* receiver, std::function<void()> handler)
{
    auto shared = std::make_shared<std::function<void()>>(std::move(handler));
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return {};
    const auto watchScreen = [receiver, shared](QScreen* screen) {
        return QObject::connect(screen, &QScreen::geometryChanged, receiver, [shared] { (*shared)(); });
    };
    QList<QMetaObject::Connection> result;
    for (QScreen* screen : QGuiApplication::screens())
        result.append(watchScreen(screen));
    result.append(QObject::connect(application, &QGuiApplication::screenAdded, receiver, [shared](QScreen*) { (*shared)(); }));
    result.append(QObject::connect(application, &QGuiApplication::screenRemoved, receiver, [shared](QScreen*) { (*shared)(); }));
    result.append(QObject::connect(application, &QGuiApplication::primaryScreenChanged, receiver, [shared](QScreen*) { (*shared)(); }));
    return result;
}

} // namespace ScreenChanges
