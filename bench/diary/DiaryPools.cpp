#include "DiaryPools.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace benchdiary {
namespace {

constexpr std::uint64_t poolSeed = 20100101;
constexpr int vocabularySize = 12000;
constexpr int pictureCount = 16;

// The most frequent words of English text, most frequent first.
const char* const commonWords[] = {"the", "of", "and", "to", "a", "in", "is", "it", "that", "was", "for", "on", "with", "as", "I",
    "at", "be", "this", "had", "not", "but", "from", "by", "have", "we", "they", "you", "there", "all", "one", "were", "so", "when",
    "out", "up", "what", "about", "which", "some", "then", "them", "time", "day", "back", "after", "still", "went", "long", "again",
    "home", "walk", "work", "evening", "morning", "coffee", "rain", "friends", "train", "garden", "letter", "book", "dinner", "city",
    "river", "music", "call", "week", "late", "early", "quiet", "busy", "tired", "happy", "new", "old", "small", "good", "little"};

const char* const syllables[] = {"ka", "lo", "ven", "dar", "mi", "sel", "tor", "an", "bri", "co", "del", "fen", "gar", "hal", "is",
    "jor", "kel", "lin", "mor", "nes", "ol", "pra", "quin", "ros", "sta", "tel", "ur", "val", "wen", "yar", "zel", "ber", "cas",
    "dun", "eth", "fal", "gri", "hol", "in", "lu", "ma", "no", "pe", "ri", "su", "ta", "vi", "er", "on", "ath"};

const char* const firstNames[] = {"Anna", "Ben", "Clara", "David", "Elena", "Felix", "Greta", "Hugo", "Ida", "Jonas", "Katrin",
    "Lukas", "Maria", "Niklas", "Olga", "Paul", "Rosa", "Simon", "Tara", "Uwe", "Vera", "Walter", "Yara", "Zoe", "Amir", "Bea",
    "Carl", "Dora", "Emil", "Frida"};
const char* const lastNames[] = {"Albers", "Brandt", "Cole", "Dahl", "Ebert", "Fink", "Graf", "Hahn", "Imhof", "Jung", "Keller",
    "Lorenz", "Meyer", "Noack", "Otto", "Pohl", "Quast", "Roth", "Stein", "Thiel"};
const char* const placeNames[] = {"Kitchen", "Office", "Main Station", "City Library", "Riverside Park", "Old Town", "Harbour",
    "Market Square", "Gym", "Grandma's House", "Airport", "Museum Island", "Lake Shore", "University", "Cinema", "Bakery",
    "North Beach", "Botanic Garden", "Concert Hall", "Town Hall", "Hospital", "Zoo", "Bookshop", "Café Luna", "Swimming Pool",
    "Hill Top", "Stadium", "Ferry Pier", "Vineyard", "Mountain Hut", "Campsite", "Dentist", "Post Office", "Flea Market",
    "Theatre", "Dance School", "Allotment", "Railway Museum", "Castle", "Monastery", "Island", "Forest Trail", "Bridge",
    "Lighthouse", "Chapel", "Brewery", "Garage", "Workshop", "Studio", "Embassy", "Harbour Bar", "Night Market", "Ski Lodge",
    "Farm Shop", "Observatory", "Aquarium", "Spa", "Conference Centre", "Hostel", "Seaside Hotel"};
const char* const topicNames[] = {"Work", "Football", "Riding", "Table Tennis", "Cinema", "Reading", "Cooking", "Travel", "Family",
    "Garden", "Running", "Music", "Photography", "Birthday", "Holiday", "Doctor", "Shopping", "Friends", "Moving House", "Study",
    "Swimming", "Hiking", "Cycling", "Painting", "Concert", "Theatre", "Project Alpha", "Project Beta", "Taxes", "Car",
    "Renovation", "Chess", "Yoga", "Language Course", "Volunteering", "Wedding", "Conference", "Job Interview", "Sailing", "Skiing"};
const char* const applicationNames[] = {"Mail", "Safari", "Firefox", "Terminal", "Text Editor", "Calendar", "Music", "Photos",
    "Preview", "Word Processor", "Spreadsheet", "Slides", "Chat", "Maps", "Notes", "Calculator", "Code Editor", "Image Editor",
    "Video Player", "Podcasts", "News Reader", "File Manager", "Password Safe", "Backup", "Diary", "Weather", "Contacts",
    "Reminders", "Dictionary", "System Monitor"};
const char* const topLevelDomains[] = {"com", "org", "net", "de", "io", "example"};

QString capitalized(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

QString pseudoWord(DiaryRandom& random)
{
    QString word;
    const int parts = random.between(1, 4);
    for (int part = 0; part < parts; ++part)
        word += QLatin1String(syllables[random.between(0, int(std::size(syllables)) - 1)]);
    return word;
}

QByteArray jpegOf(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    writer.write(image);
    return data;
}

// A small picture of a sky, a horizon and a few shapes.
QImage pictureOf(DiaryRandom& random)
{
    QImage image(480, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 360);
    sky.setColorAt(0, QColor::fromHsv(random.between(180, 240), random.between(60, 200), 230));
    sky.setColorAt(1, QColor::fromHsv(random.between(20, 60), random.between(40, 160), 250));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int shape = 0; shape < 12; ++shape) {
        painter.setBrush(QColor::fromHsv(random.between(0, 359), random.between(80, 255), random.between(60, 240), random.between(120, 255)));
        const int side = random.between(20, 140);
        painter.drawEllipse(random.between(-40, 440), random.between(120, 340), side, side / 2 + 10);
    }
    return image;
}

} // namespace

const DiaryPools& DiaryPools::shared()
{
    static const DiaryPools pools;
    return pools;
}

DiaryPools::DiaryPools()
{
    DiaryRandom random(poolSeed, 0);

    for (const char* common : commonWords)
        m_vocabulary.append(QString::fromLatin1(common));
    QSet<QString> known(m_vocabulary.begin(), m_vocabulary.end());
    while (m_vocabulary.size() < vocabularySize) {
        const QString word = pseudoWord(random);
        if (!known.contains(word)) {
            known.insert(word);
            m_vocabulary.append(word);
        }
    }
    // The rank-frequency law of running text.
    double total = 0.0;
    for (int rank = 0; rank < vocabularySize; ++rank) {
        total += 1.0 / (rank + 1.0);
        m_cumulativeWeights.push_back(total);
    }

    for (const char* last : lastNames) {
        for (const char* first : firstNames)
            persons.append(QStringLiteral("%1 %2").arg(QLatin1String(first), QLatin1String(last)));
    }
    std::shuffle(persons.begin(), persons.end(), random.engine());
    persons = persons.mid(0, 200);
    for (const char* place : placeNames)
        places.append(QString::fromUtf8(place));
    for (const char* topic : topicNames)
        topics.append(QString::fromLatin1(topic));
    for (int index = 0; domains.size() < 300; ++index) {
        const QString domain = pseudoWord(random) + QLatin1Char('.') + QLatin1String(topLevelDomains[index % std::size(topLevelDomains)]);
        if (!domains.contains(domain))
            domains.append(domain);
    }
    calendars = {QStringLiteral("Work"), QStringLiteral("Home"), QStringLiteral("Family"), QStringLiteral("Sports")};
    for (int feed = 0; feed < 12; ++feed)
        feeds.append(QStringLiteral("news.%1").arg(domains.at(feed * 7)));
    for (const char* name : applicationNames) {
        const QString label = QString::fromLatin1(name);
        applications.append({QStringLiteral("org.example.") + QString(label).remove(QLatin1Char(' ')).toLower(), label});
    }
    QStringList artists;
    for (int artist = 0; artist < 120; ++artist)
        artists.append(capitalized(pseudoWord(random)) + QLatin1Char(' ') + capitalized(pseudoWord(random)));
    for (int song = 0; song < 2000; ++song) {
        const QString& artist = artists.at(song % artists.size());
        songs.append({QStringLiteral("%1").arg(0x4C56000000ULL + quint64(song), 16, 16, QLatin1Char('0')).toUpper(),
            capitalized(sentence(random, 1, 4)), artist, capitalized(pseudoWord(random)), random.between(120, 420)});
    }
    for (int picture = 0; picture < pictureCount; ++picture) {
        const QImage image = pictureOf(random);
        pictures.append({image, jpegOf(image)});
    }
}

const QString& DiaryPools::word(DiaryRandom& random) const
{
    const double target = random.real(0.0, m_cumulativeWeights.back());
    const auto found = std::lower_bound(m_cumulativeWeights.begin(), m_cumulativeWeights.end(), target);
    return m_vocabulary.at(qsizetype(std::min<std::ptrdiff_t>(found - m_cumulativeWeights.begin(), vocabularySize - 1)));
}

QString DiaryPools::sentence(DiaryRandom& random, int lowest, int highest) const
{
    QStringList words;
    const int count = random.between(lowest, highest);
    for (int index = 0; index < count; ++index)
        words.append(word(random));
    return capitalized(words.join(QLatin1Char(' ')));
}

QString DiaryPools::paragraph(DiaryRandom& random) const
{
    QStringList sentences;
    const int count = random.between(3, 7);
    for (int index = 0; index < count; ++index)
        sentences.append(sentence(random, 5, 16) + QLatin1Char('.'));
    return sentences.join(QLatin1Char(' '));
}

QString DiaryPools::addressOf(const QString& person)
{
    QString local = person.toLower();
    local.replace(QLatin1Char(' '), QLatin1Char('.'));
    return QStringLiteral("%1 <%2@mail.example>").arg(person, local);
}

} // namespace benchdiary
