#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/UndoManager.h"
#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Diary;

// The undo manager of the loaded diary and the way undo steps are registered on it. Each
// undoable action records, when it is done, plain data, and its undo step looks the objects up
// again; every step registers its opposite, so undo and redo alternate without limit. After
// dispose() nothing is registered any more.
class UndoController : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    using Step = std::function<void(UndoController&)>;

    explicit UndoController(QObject* parent = nullptr);
    ~UndoController() override;

    Diary* diary() const { return m_diary; }
    void setDiary(Diary* diary) { m_diary = diary; }

    // None after dispose().
    appkit::UndoManager* undoManager() const { return m_manager; }

    // Records a step that runs on this controller when the user undoes (or redoes); nothing
    // without a manager.
    void registerUndo(Step step);
    // The same under an action name.
    void registerUndo(const QString& actionName, Step step);

    void dispose() override;

private:
    QPointer<appkit::UndoManager> m_manager;
    Diary* m_diary = nullptr;
};
