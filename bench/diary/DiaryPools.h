#pragma once

#include "DiaryRandom.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace benchdiary {

// What the days of a generated diary draw from, the same in every run: words in the
// proportions of running text, people, places, topics, web sites, applications, songs and a
// few small pictures.
class DiaryPools {
public:
    struct Application {
        QString bundleID;
        QString name;
    };
    struct Song {
        QString songID;
        QString title;
        QString artist;
        QString album;
        int seconds;
    };
    struct Picture {
        QImage image;
        QByteArray jpeg;
    };

    static const DiaryPools& shared();

    // A word in the proportions of running text: frequent words often, rare ones rarely.
    const QString& word(DiaryRandom& random) const;
    // Words separated by blanks, the first one capitalised.
    QString sentence(DiaryRandom& random, int lowest, int highest) const;
    QString paragraph(DiaryRandom& random) const;

    QStringList persons;
    QStringList places;
    QStringList topics;
    QStringList domains;
    QStringList calendars;
    QStringList feeds;
    QList<Application> applications;
    QList<Song> songs;
    QList<Picture> pictures;

    // The owner's own address, the recipient of every mail.
    static inline const QString ownAddress = QStringLiteral("Robin Ashdown <robin@lorvendale.example>");

    static QString addressOf(const QString& person);

private:
    DiaryPools();

    QStringList m_vocabulary;
    std::vector<double> m_cumulativeWeights;
};

} // namespace benchdiary
