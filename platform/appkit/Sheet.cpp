#include "Sheet.h"

#include "Window.h"

#include <QEvent>
#include <QWidget>
#include <QHash>
#include <QList>
#include <QPointer>

#include <algorithm>

namespace appkit {
namespace {

struct Session {
    QPointer<Window> sheet;
    QPointer<QWidget> documentWindow;
    SheetDidEnd didEnd;
    std::function<void()> didAttach;
};

// Sheets are a main-thread affair, like every window.
class SheetRegistry : public QObject {
public:
    static SheetRegistry& shared()
    {
        static SheetRegistry registry;
        return registry;
    }

    void begin(Session session)
    {
        Window* sheet = session.sheet;
        if (!sheet || isRunning(sheet))
            return;
        watch(sheet);
        QWidget* document = session.documentWindow;
        if (document)
            watch(document);
        const bool othersFirst = document
            && (attached(document) || std::any_of(m_waiting.begin(), m_waiting.end(), [document](const Session& s) { return s.documentWindow == document; }));
        if (othersFirst) {
            m_waiting.append(std::move(session));
            return;
        }
        attach(std::move(session));
    }

    void end(Window* sheet, int returnCode)
    {
        const auto shown = std::find_if(m_attached.begin(), m_attached.end(), [sheet](const Session& s) { return s.sheet == sheet; });
        if (shown != m_attached.end()) {
            Session session = std::move(*shown);
            m_attached.erase(shown);
            sheet->hide();
            sheet->setWindowModality(Qt::NonModal);
            finish(session, returnCode);
            attachNextFor(session.documentWindow);
            return;
        }
        const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(), [sheet](const Session& s) { return s.sheet == sheet; });
        if (waiting != m_waiting.end()) {
            Session session = std::move(*waiting);
            m_waiting.erase(waiting);
            finish(session, returnCode);
        }
    }

    Window* attached(const QWidget* document) const
    {
        for (const Session& session : m_attached) {
            if (session.documentWindow && session.documentWindow == document)
                return session.sheet;
        }
        return nullptr;
    }

    bool isRunning(const Window* sheet) const
    {
        const auto matches = [sheet](const Session& s) { return s.sheet == sheet; };
        return std::any_of(m_attached.begin(), m_attached.end(), matches) || std::any_of(m_waiting.begin(), m_waiting.end(), matches);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            auto* sheet = qobject_cast<Window*>(watched);
            if (sheet && attachedSession(sheet))
                end(sheet, ModalResponseStop);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void finish(const Session& session, int returnCode)
    {
        if (session.didEnd)
            session.didEnd(returnCode);
    }

    const Session* attachedSession(const Window* sheet) const
    {
        for (const Session& session : m_attached) {
            if (session.sheet == sheet)
                return &session;
        }
        return nullptr;
    }

    void watch(QObject* object)
    {
        if (m_watched.contains(object))
            return;
        m_watched.append(object);
        object->installEventFilter(this);
        connect(object, &QObject::destroyed, this, [this, object] { forget(object); });
    }

    // A sheet or a document window that goes away takes its sessions with it.
    void forget(QObject* object)
    {
        m_watched.removeAll(object);
        QList<QPointer<QWidget>> documents;
        for (auto it = m_attached.begin(); it != m_attached.end();) {
            if (!it->sheet || !it->documentWindow || it->sheet == object || it->documentWindow == object) {
                documents.append(it->documentWindow);
                it = m_attached.erase(it);
            } else {
                ++it;
            }
        }
        erase_if(m_waiting, [object](const Session& s) { return !s.sheet || s.sheet == object || s.documentWindow == object; });
        for (const QPointer<QWidget>& document : documents)
            attachNextFor(document);
    }

    void attachNextFor(QWidget* document)
    {
        if (!document || attached(document))
            return;
        const auto next = std::find_if(m_waiting.begin(), m_waiting.end(), [document](const Session& s) { return s.documentWindow == document; });
        if (next == m_waiting.end())
            return;
        Session session = std::move(*next);
        m_waiting.erase(next);
        attach(std::move(session));
    }

    void attach(Session session)
    {
        Window* sheet = session.sheet;
        QWidget* document = session.documentWindow;
        if (document) {
            sheet->setParent(document, sheet->windowFlags() | Qt::Dialog);
            sheet->setWindowModality(Qt::WindowModal);
            const QRect area = document->geometry();
            sheet->move(area.x() + (area.width() - sheet->width()) / 2, area.y());
        }
        const std::function<void()> didAttach = session.didAttach;
        m_attached.append(std::move(session));
        sheet->makeKeyAndOrderFront();
        if (didAttach)
            didAttach();
    }

    QList<Session> m_attached;
    QList<Session> m_waiting;
    QList<QObject*> m_watched;
};

} // namespace

void beginSheet(Window* sheet, QWidget* documentWindow, SheetDidEnd didEnd, std::function<void()> didAttach)
{
    QWidget* document = documentWindow ? documentWindow->window() : nullptr;
    SheetRegistry::shared().begin(Session{sheet, document, std::move(didEnd), std::move(didAttach)});
}

void endSheet(Window* sheet, int returnCode)
{
    if (sheet)
        SheetRegistry::shared().end(sheet, returnCode);
}

Window* attachedSheet(const QWidget* documentWindow)
{
    return documentWindow ? SheetRegistry::shared().attached(documentWindow) : nullptr;
}

bool isSheetRunning(const Window* sheet)
{
    return sheet && SheetRegistry::shared().isRunning(sheet);
}

} // namespace appkit
