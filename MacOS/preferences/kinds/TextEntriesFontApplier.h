#pragma once

#include "platform/objectstore/ObjectID.h"

#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace store {
class Context;
}

// Gives every text entry of a store one font, in short turns of the event loop so that no
// window freezes: the font replaces family, size and style over the whole text, while colours,
// links and paragraph styles stay. The store is saved once at the end.
class TextEntriesFontApplier : public QObject {
    Q_OBJECT
public:
    // How long one turn may work.
    static constexpr int turnMilliseconds = 8;

    TextEntriesFontApplier(store::Context* context, const QFont& font, QObject* parent = nullptr);

    // Starts on the next turn; false, with the reason, when the entries cannot be listed.
    bool start(QString* error = nullptr);
    int total() const { return int(m_entries.size()); }
    int done() const { return m_next; }

    // The font set in every character format of the document, all else kept.
    static void applyFont(class QTextDocument& document, const QFont& font);

Q_SIGNALS:
    void progress(float fraction);
    // The reason is empty on success, else why the save failed.
    void finished(const QString& saveError);

private:
    void turn();

    QPointer<store::Context> m_context;
    QFont m_font;
    QList<store::ObjectID> m_entries;
    int m_next = 0;
};
