#pragma once

#include "DiaryObject.h"

#include <QObject>
#include <QPointer>

class Day;
class File;

// The root object of a diary store: its days, and the counter that numbers element files.
class Diary : public DiaryObject {
    STORE_ENTITY(Diary)
public:
    STORE_ATTRIBUTE(qint64, nextFileID, setNextFileID)
    STORE_TO_MANY(Day, days, Days)
    STORE_TO_MANY(File, files, Files)

    // The day of the date's diary day, made when missing if asked to; null for an invalid date
    // and when the store cannot answer.
    Day* dayWithDate(const QDateTime& date, bool createIfNotExists = true);
    // Today, made when missing.
    Day* currentDay();

    // The folder that holds the element files; set whenever the store is loaded.
    const QString& dataPath() const { return m_dataPath; }
    void setDataPath(const QString& path) { m_dataPath = path; }
    // The undo controller of the loaded store, for the views; null while none is loaded.
    QObject* undoController() const { return m_undoController; }
    void setUndoController(QObject* controller) { m_undoController = controller; }

protected:
    // Where the files lie and the undo controller are known only to the loaded diary.
    bool hasUnstoredState() const override { return true; }

private:
    QString m_dataPath;
    QPointer<QObject> m_undoController;
};
