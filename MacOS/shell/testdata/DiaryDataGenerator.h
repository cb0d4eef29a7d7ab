#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Error.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class DiaryDatabaseController;
class PhotoElement;

// A tool for developers: replaces the whole content of the loaded diary with eleven days of
// generated data (text entries, feelings, topics, mails with their message files, photos), so
// that pages, search and diagrams can be tried on a filled diary. It works on the store's one
// context on the main thread, reports through the shared progress indicator and blocks the
// interface while it runs. Random numbers come from one sequence per process that is never
// seeded, so each run of a program makes the same data.
class DiaryDataGenerator : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    // Adds a picture to the end of a photo element under the name; false, with the error, when
    // it cannot. The program that contains the photo import sets it.
    using PhotoImport = std::function<bool(const QImage& image, PhotoElement* element, const QString& name, foundation::Error* error)>;
    // Shows an error to the user; the application's presentation unless replaced.
    using ErrorPresenter = std::function<void(const foundation::Error& error)>;

    static inline const QStringList topicNames {QStringLiteral("Arbeiten"), QStringLiteral("Fußball"), QStringLiteral("Reiten"),
        QStringLiteral("Tischtennis"), QStringLiteral("Kino")};
    static constexpr int dayCount = 11;
    static constexpr int imageCount = 50;
    static constexpr int imageSide = 1000;
    static constexpr int wordsPerText = 100;
    static constexpr int mailsPerDay = 10;
    static constexpr int photosPerDay = 5;
    // The standard default that names the word list.
    static inline const QString wordListKey = QStringLiteral("TestDataWordList");
    static inline const QString systemWordList = QStringLiteral("/usr/share/dict/web2");
    static inline const QString fallbackWordList = QStringLiteral("/usr/share/dict/words");

    explicit DiaryDataGenerator(DiaryDatabaseController* databaseController, QObject* parent = nullptr);
    ~DiaryDataGenerator() override;

    static void setPhotoImport(PhotoImport import);
    void setErrorPresenter(ErrorPresenter presenter) { m_errorPresenter = std::move(presenter); }
    // The word list read: the setting's file, else the system's list, else the usual one here.
    static QString wordListPath();

    // Deletes every day of the diary and generates the eleven days up to today. A failure stops
    // the generation and is shown to the user; the days saved until then stay, the day begun goes.
    void generateTestData();

private:
    void generate();
    QList<QImage> drawImages();
    QStringList readWords() const;

    QPointer<DiaryDatabaseController> m_databaseContoller;
    ErrorPresenter m_errorPresenter;
};
