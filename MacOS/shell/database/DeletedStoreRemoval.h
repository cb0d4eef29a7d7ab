#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

// Deleting a diary sets its store directory aside under a name of its own in the same folder,
// at once, and removes it on a thread of its own, so that a large diary never holds up the
// program. What an ended program left set aside is removed after the next load.
class DeletedStoreRemoval : public LoggingAdditions {
public:
    static inline const QString asideSuffix = QStringLiteral(".deleted-");

    // The folder the store directories lie in.
    explicit DeletedStoreRemoval(QString folder);
    // Stops between two files and waits for that.
    ~DeletedStoreRemoval() override;
    DeletedStoreRemoval(const DeletedStoreRemoval&) = delete;
    DeletedStoreRemoval& operator=(const DeletedStoreRemoval&) = delete;

    // Renames the directory to a free name beside it; false (with the reason) when it cannot.
    static bool setAside(const QString& directory, QString* why = nullptr);
    // The folders of the folder that wait for removal.
    QStringList setAsideFolders() const;

    // Starts removing every folder set aside, unless a removal already runs.
    void start();
    bool isRemoving() const { return m_running; }

    QString description() const override { return QStringLiteral("DeletedStoreRemoval"); }

private:
    void removeAll(std::stop_token stop, QStringList folders);
    // False when it stopped before the end.
    static bool removeTree(const QString& path, std::stop_token stop);

    QString m_folder;
    std::mutex m_mutex;
    std::jthread m_worker;
    std::atomic<bool> m_running{false};
};
