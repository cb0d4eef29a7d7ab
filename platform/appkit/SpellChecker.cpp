#include "SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <future>
#include <mutex>
#include <optional>
#include <utility>

namespace appkit {
namespace {

// The dictionary's two files, when the folder holds both.
std::optional<std::pair<QString, QString>> dictionaryFiles(const QDir& folder, const QString& name)
{
    const QString affix = folder.filePath(name + QStringLiteral(".aff"));
    const QString words = folder.filePath(name + QStringLiteral(".dic"));
    if (!QFileInfo(affix).isFile() || !QFileInfo(words).isFile())
        return std::nullopt;
    return std::make_pair(affix, words);
}

// A language alone ("de") takes the first dictionary of a country that speaks it.
QString dictionaryName(const QDir& folder, const QString& language)
{
    if (dictionaryFiles(folder, language))
        return language;
    if (language.contains(u'_'))
        return {};
    QStringList candidates = folder.entryList({language + QStringLiteral("_*.dic")}, QDir::Files, QDir::Name);
    for (const QString& candidate : candidates) {
        const QString name = candidate.chopped(4);
        if (dictionaryFiles(folder, name))
            return name;
    }
    return {};
}

// The script of the language's letters, for the scripts that languages with dictionaries use.
std::optional<QChar::Script> scriptOfLanguage(const QString& language)
{
    switch (QLocale(language).script()) {
    case QLocale::LatinScript:
        return QChar::Script_Latin;
    case QLocale::CyrillicScript:
        return QChar::Script_Cyrillic;
    case QLocale::GreekScript:
        return QChar::Script_Greek;
    case QLocale::HebrewScript:
        return QChar::Script_Hebrew;
    case QLocale::ArabicScript:
        return QChar::Script_Arabic;
    case QLocale::ArmenianScript:
        return QChar::Script_Armenian;
    case QLocale::GeorgianScript:
        return QChar::Script_Georgian;
    default:
        return std::nullopt;
    }
}

bool isWordToCheck(const QString& word, std::optional<QChar::Script> script)
{
    const auto inScript = [script](QChar c) { return c.isLetter() && (!script || c.script() == *script); };
    return std::any_of(word.begin(), word.end(), inScript) && std::none_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QStringList SpellChecker::dictionaryFolders()
{
    return {QStringLiteral("/usr/share/hunspell")};
}

namespace {

std::unique_ptr<SpellChecker> checkerOfTheUsersLanguage()
{
    const QString language = QLocale().name();
    std::unique_ptr<SpellChecker> made = SpellChecker::forLanguage(language);
    if (!made && language.contains(u'_'))
        made = SpellChecker::forLanguage(language.section(u'_', 0, 0));
    return made ? std::move(made) : SpellChecker::forLanguage(QStringLiteral("en_US"));
}

// The shared checker, made once: on the thread that asks first, or on a thread of its own when
// the program asked for it early.
std::shared_future<std::shared_ptr<SpellChecker>> sharedChecker(std::launch policy)
{
    static std::mutex mutex;
    static std::shared_future<std::shared_ptr<SpellChecker>> checker;
    std::lock_guard lock(mutex);
    if (!checker.valid())
        checker = std::async(policy, [] { return std::shared_ptr<SpellChecker>(checkerOfTheUsersLanguage()); }).share();
    return checker;
}

} // namespace

SpellChecker* SpellChecker::shared()
{
    return sharedChecker(std::launch::deferred).get().get();
}

void SpellChecker::loadSharedInBackground()
{
    sharedChecker(std::launch::async);
}

std::unique_ptr<SpellChecker> SpellChecker::forLanguage(const QString& language, const QStringList& folders)
{
    if (language.isEmpty() || language.contains(u'/') || language.startsWith(u'.'))
        return nullptr;
    for (const QString& path : folders) {
        const QDir folder(path);
        const QString name = dictionaryName(folder, language);
        const auto files = name.isEmpty() ? std::nullopt : dictionaryFiles(folder, name);
        if (!files)
            continue;
        auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(files->first).constData(), QFile::encodeName(files->second).constData());
        return std::unique_ptr<SpellChecker>(new SpellChecker(std::move(hunspell), name));
    }
    return nullptr;
}

SpellChecker::SpellChecker(std::unique_ptr<Hunspell> hunspell, QString language)
    : m_hunspell(std::move(hunspell))
    , m_language(std::move(language))
    , m_script(scriptOfLanguage(m_language))
{
    // Dictionaries name their encoding; the older ones are in ISO 8859 code pages.
    const std::string encoding = m_hunspell->get_dict_encoding();
    const char* name = encoding.empty() ? "ISO-8859-1" : encoding.c_str();
    m_encoder = QStringEncoder(name);
    m_decoder = QStringDecoder(name);
    if (!m_encoder.isValid() || !m_decoder.isValid()) {
        m_encoder = QStringEncoder(QStringConverter::Utf8);
        m_decoder = QStringDecoder(QStringConverter::Utf8);
    }
}

SpellChecker::~SpellChecker() = default;

QByteArray SpellChecker::encoded(const QString& word) const
{
    m_encoder.resetState();
    return m_encoder.encode(word);
}

bool SpellChecker::isCorrect(const QString& word) const
{
    if (!isWordToCheck(word, m_script))
        return true;
    const auto known = m_answers.constFind(word);
    if (known != m_answers.cend())
        return *known;
    // A word the dictionary's code page cannot hold counts as right: it is no word of this language.
    const QByteArray bytes = encoded(word);
    const bool correct = m_encoder.hasError() || m_hunspell->spell(bytes.toStdString());
    if (m_answers.size() >= MaximumRememberedWords)
        m_answers.clear();
    m_answers.insert(word, correct);
    return correct;
}

QStringList SpellChecker::suggestions(const QString& word) const
{
    const QByteArray bytes = encoded(word);
    if (m_encoder.hasError())
        return {};
    QStringList result;
    for (const std::string& suggestion : m_hunspell->suggest(bytes.toStdString())) {
        m_decoder.resetState();
        result << m_decoder.decode(QByteArray::fromStdString(suggestion));
    }
    return result;
}

} // namespace appkit
