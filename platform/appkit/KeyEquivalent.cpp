#include "KeyEquivalent.h"

#include <QAbstractButton>
#include <QShortcut>

namespace appkit {
namespace {

const char* const shortcutName = "appkit_keyEquivalent";

QList<QShortcut*> shortcutsOf(const QAbstractButton* button)
{
    return button->findChildren<QShortcut*>(QLatin1String(shortcutName), Qt::FindDirectChildrenOnly);
}

void addShortcut(QAbstractButton* button, const QKeySequence& key)
{
    auto* shortcut = new QShortcut(key, button);
    shortcut->setObjectName(QLatin1String(shortcutName));
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled() && button->isVisible())
            button->click();
    });
}

} // namespace

void setKeyEquivalent(QAbstractButton* button, const QKeySequence& key)
{
    if (!button)
        return;
    qDeleteAll(shortcutsOf(button));
    if (key.isEmpty())
        return;
    addShortcut(button, key);
    if (key == QKeySequence(Qt::Key_Return))
        addShortcut(button, QKeySequence(Qt::Key_Enter));
}

QKeySequence keyEquivalent(const QAbstractButton* button)
{
    const QList<QShortcut*> shortcuts = button ? shortcutsOf(button) : QList<QShortcut*>();
    return shortcuts.isEmpty() ? QKeySequence() : shortcuts.first()->key();
}

} // namespace appkit
