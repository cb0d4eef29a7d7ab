#include "TextEntriesFontApplier.h"

#include "Core/model/TextElement.h"
#include "platform/foundation/Error.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/FetchRequest.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

TextEntriesFontApplier::TextEntriesFontApplier(store::Context* context, const QFont& font, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_font(font)
{
}

bool TextEntriesFontApplier::start(QString* error)
{
    if (!m_context)
        return false;
    store::FetchRequest request;
    request.entity = TextElement::entityDescription(m_context);
    foundation::Error fetchError;
    const std::optional<QList<store::ObjectID>> entries = m_context->fetchObjectIDs(request, QString(), &fetchError);
    if (!entries) {
        if (error)
            *error = fetchError.localizedDescription();
        return false;
    }
    m_entries = *entries;
    m_next = 0;
    QTimer::singleShot(0, this, &TextEntriesFontApplier::turn);
    return true;
}

void TextEntriesFontApplier::applyFont(QTextDocument& document, const QFont& font)
{
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    // Where the text is empty, what is typed next takes the font.
    cursor.mergeBlockCharFormat(format);
    document.setDefaultFont(font);
}

void TextEntriesFontApplier::turn()
{
    if (!m_context) {
        Q_EMIT finished(QStringLiteral("the diary was closed"));
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (m_next < m_entries.size() && clock.elapsed() < turnMilliseconds) {
        Q_EMIT progress(float(m_next) / float(m_entries.size()));
        auto* entry = dynamic_cast<TextElement*>(m_context->existingObjectWithID(m_entries.at(m_next)));
        ++m_next;
        // Entries that hold no readable text keep what they hold.
        if (!entry || entry->textData().isEmpty() || !entry->isTextReadable())
            continue;
        std::unique_ptr<QTextDocument> document = entry->text().copyOfDocument();
        applyFont(*document, m_font);
        entry->setText(*document);
    }
    if (m_next < m_entries.size()) {
        QTimer::singleShot(0, this, &TextEntriesFontApplier::turn);
        return;
    }
    Q_EMIT progress(1.0f);
    foundation::Error saveError;
    const bool saved = m_context->save(&saveError);
    Q_EMIT finished(saved ? QString() : saveError.localizedDescription());
}
