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
    // Which windows they were, also while they are being destroyed (when the pointers above
    // must no longer be followed) and once they are gone.
    const QObject* sheetKey = nullptr;
    const QObject* documentKey = nullptr;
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
            finish(session, returnCode, SheetEnd::Ended);
            attachNextFor(session.documentWindow);
            return;
        }
        const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(), [sheet](const Session& s) { return s.sheet == sheet; });
        if (waiting != m_waiting.end()) {
            Session session = std::move(*waiting);
            m_waiting.erase(waiting);
            finish(session, returnCode, SheetEnd::Ended);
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
        switch (event->type()) {
        case QEvent::Close:
            if (auto* sheet = qobject_cast<Window*>(watched); sheet && attachedSession(sheet))
                end(sheet, ModalResponseStop);
            else if (isDocumentWindow(watched))
                m_closing.append(watched);
            break;
        case QEvent::Hide:
            // A document window whose close went through: its sheets cannot be answered any more.
            if (!event->spontaneous() && m_closing.removeAll(watched) > 0)
                endSheetsOf(static_cast<QWidget*>(watched));
            break;
        case QEvent::Show:
            m_closing.removeAll(watched);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void finish(const Session& session, int returnCode, SheetEnd why)
    {
        if (session.didEnd)
            session.didEnd(returnCode, why);
    }

    bool isDocumentWindow(const QObject* object) const
    {
        const auto on = [object](const Session& s) { return s.documentKey == object; };
        return std::any_of(m_attached.begin(), m_attached.end(), on) || std::any_of(m_waiting.begin(), m_waiting.end(), on);
    }

    // Ends every sheet of the document window, shown or waiting, innermost first; each ending
    // may begin or end other sheets, so the lists are looked at afresh each time.
    void endSheetsOf(const QObject* document)
    {
        const auto on = [document](const Session& s) { return document && s.documentKey == document; };
        for (;;) {
            auto waiting = std::find_if(m_waiting.rbegin(), m_waiting.rend(), on);
            if (waiting != m_waiting.rend()) {
                Session session = std::move(*waiting);
                m_waiting.erase(std::next(waiting).base());
                finish(session, ModalResponseStop, SheetEnd::DocumentWindowGone);
                continue;
            }
            auto shown = std::find_if(m_attached.begin(), m_attached.end(), on);
            if (shown == m_attached.end())
                return;
            Session session = std::move(*shown);
            m_attached.erase(shown);
            if (session.sheet) {
                session.sheet->hide();
                session.sheet->setWindowModality(Qt::NonModal);
            }
            finish(session, ModalResponseStop, SheetEnd::DocumentWindowGone);
        }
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

    // A document window that goes away ends its sheets; a sheet that goes away takes its own
    // session with it.
    void forget(QObject* object)
    {
        m_watched.removeAll(object);
        m_closing.removeAll(object);
        endSheetsOf(object);
        QList<QPointer<QWidget>> documents;
        for (auto it = m_attached.begin(); it != m_attached.end();) {
            if (it->sheet.isNull() || it->sheetKey == object) {
                documents.append(it->documentWindow);
                it = m_attached.erase(it);
            } else {
                ++it;
            }
        }
        erase_if(m_waiting, [object](const Session& s) { return s.sheet.isNull() || s.sheetKey == object; });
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
    // Document windows whose close event is under way.
    QList<QObject*> m_closing;
};

} // namespace

void beginSheet(Window* sheet, QWidget* documentWindow, SheetDidEnd didEnd, std::function<void()> didAttach)
{
    QWidget* document = documentWindow ? documentWindow->window() : nullptr;
    SheetRegistry::shared().begin(Session{sheet, document, sheet, document, std::move(didEnd), std::move(didAttach)});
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
