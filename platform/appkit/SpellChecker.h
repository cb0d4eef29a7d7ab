#pragma once

#include <QHash>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <memory>
#include <optional>

class Hunspell;

namespace appkit {

// Checks the spelling of words with a hunspell dictionary, as the system installs them. Main
// thread only, except that the shared checker may be made on a thread of its own.
class SpellChecker {
public:
    // Where the system keeps its dictionaries.
    static QStringList dictionaryFolders();
    // The checker of the user's language, else of American English; made on first use. Null
    // when neither dictionary is installed.
    static SpellChecker* shared();
    // Starts making the shared checker on a thread of its own, so that reading the dictionary
    // (a tenth of a second) does not hold up the first text editor; shared() then waits for it.
    static void loadSharedInBackground();
    // A checker of the language ("de_DE", or "de" for any German dictionary) from the first
    // folder that holds its dictionary; null when none does.
    static std::unique_ptr<SpellChecker> forLanguage(const QString& language, const QStringList& folders = dictionaryFolders());

    ~SpellChecker();

    const QString& language() const { return m_language; }
    // Words the dictionary knows, and words that are no words to check (numbers and the like).
    bool isCorrect(const QString& word) const;
    // Better spellings, the likeliest first.
    QStringList suggestions(const QString& word) const;

private:
    SpellChecker(std::unique_ptr<Hunspell> hunspell, QString language);
    QByteArray encoded(const QString& word) const;

    // Answers are kept for words already asked: a diary uses the same words again and again.
    static constexpr qsizetype MaximumRememberedWords = 50000;

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_language;
    // Words without a letter of the language's script are no words of it (none: all are).
    std::optional<QChar::Script> m_script;
    mutable QStringEncoder m_encoder;
    mutable QStringDecoder m_decoder;
    mutable QHash<QString, bool> m_answers;
};

} // namespace appkit
