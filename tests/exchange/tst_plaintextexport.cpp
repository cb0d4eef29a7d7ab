#include "ExchangeFixture.h"

#include "model/DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "MacOS/exchange/plaintext/PlainTextExporter.h"

#include "Core/elementsettings/TextConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "platform/appkit/AttributedText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace exchangetest;
using diarytest::utc;

namespace {

// What a text export told its delegate.
class TextExportRecorder : public PlainTextExporterDelegate {
public:
    void exporterFailed(PlainTextExporter&, const foundation::Error& error) override
    {
        ++outcomes;
        failure = error;
    }
    void exporterProceeded(PlainTextExporter& exporter, double fraction, const QDateTime& date) override
    {
        fractions.append(fraction);
        dates.append(date);
        if (onProgress)
            onProgress(exporter);
    }
    void exporterSucceeded(PlainTextExporter&) override
    {
        ++outcomes;
        succeeded = true;
    }

    int outcomes = 0;
    bool succeeded = false;
    foundation::Error failure;
    QList<double> fractions;
    QList<QDateTime> dates;
    std::function<void(PlainTextExporter&)> onProgress;
};

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString dateLine(int year, int month, int day)
{
    return PlainTextExporter::dateLine(utc(year, month, day));
}

// The names beside the file other than its own: what an export leaves behind.
QStringList strayFilesBeside(const QString& path)
{
    const QFileInfo info(path);
    QStringList names = QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(info.fileName());
    return names;
}

} // namespace

class PlainTextExportTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ExchangeTestFixture> m_fixture;

    Diary* diary() const { return m_fixture->diary().diary(); }

    void setEntry(int year, int month, int day, const QString& text)
    {
        exchangetest::setText(dayOf(diary(), year, month, day), text);
    }

    // Runs the export to its end.
    TextExportRecorder run(PlainTextExporter::Mode mode, const QString& path, const QDateTime& from = {}, const QDateTime& to = {},
                           TextConfigurationNode* configuration = nullptr)
    {
        TextExportRecorder recorder;
        PlainTextExporter exporter;
        exporter.setDiary(diary());
        exporter.setDelegate(&recorder);
        exporter.setMode(mode);
        exporter.setPath(path);
        exporter.setFromDate(from);
        exporter.setToDate(to);
        exporter.setConfiguration(configuration);
        exporter.begin();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(recorder.outcomes > 0, 60000); }();
        return recorder;
    }

    static TextConfigurationNode* textConfiguration()
    {
        ElementInfo* info = ElementInfo::elementInfoForElementClass(&TextElement::staticEntityClass());
        return info ? qobject_cast<TextConfigurationNode*>(info->configuration()) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        registerExchangeClasses();
    }

    void init() { m_fixture = std::make_unique<ExchangeTestFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Each entry is its date line, a blank line, the text and a blank line, in date order; an
    // entry without text adds nothing but still counts in the progress.
    void plainTextHoldsEntriesInDateOrder()
    {
        setEntry(2011, 4, 5, QStringLiteral("Second day\nwith two lines"));
        setEntry(2010, 12, 31, QStringLiteral("First day"));
        dayOf(diary(), 2011, 1, 2)->textElement();
        setEntry(2011, 5, 1, QStringLiteral("Третий день, 第三天"));
        const QString path = m_fixture->path(QStringLiteral("entries.txt"));
        const TextExportRecorder recorder = run(PlainTextExporter::Mode::PlainText, path);
        QVERIFY(recorder.succeeded);
        QCOMPARE(recorder.outcomes, 1);
        const QString expected = dateLine(2010, 12, 31) + QStringLiteral("First day\n\n") + dateLine(2011, 4, 5)
            + QStringLiteral("Second day\nwith two lines\n\n") + dateLine(2011, 5, 1) + QStringLiteral("Третий день, 第三天\n\n");
        QCOMPARE(QString::fromUtf8(contentsOf(path)), expected);
        QVERIFY(!contentsOf(path).startsWith("\xEF\xBB\xBF"));
        QCOMPARE(recorder.fractions, (QList<double>{0.25, 0.5, 0.75, 1.0}));
        QCOMPARE(recorder.dates, (QList<QDateTime>{utc(2010, 12, 31), utc(2011, 1, 2), utc(2011, 4, 5), utc(2011, 5, 1)}));
        QCOMPARE(dateLine(2010, 12, 31), QStringLiteral("Friday, 31 December 2010:\n\n"));
    }

    // The range is inclusive on both days.
    void rangeLimitsTheEntries()
    {
        for (int day = 1; day <= 5; ++day)
            setEntry(2011, 3, day, QStringLiteral("Day %1").arg(day));
        const QString path = m_fixture->path(QStringLiteral("range.txt"));
        QVERIFY(run(PlainTextExporter::Mode::PlainText, path, utc(2011, 3, 2), utc(2011, 3, 4)).succeeded);
        QCOMPARE(QString::fromUtf8(contentsOf(path)),
                 dateLine(2011, 3, 2) + QStringLiteral("Day 2\n\n") + dateLine(2011, 3, 3) + QStringLiteral("Day 3\n\n") + dateLine(2011, 3, 4)
                     + QStringLiteral("Day 4\n\n"));
    }

    void emptyPeriodGivesAnEmptyDocument_data()
    {
        QTest::addColumn<PlainTextExporter::Mode>("mode");
        QTest::addColumn<bool>("emptyEntryInRange");
        QTest::newRow("plain text, no entry") << PlainTextExporter::Mode::PlainText << false;
        QTest::newRow("plain text, empty entry") << PlainTextExporter::Mode::PlainText << true;
        QTest::newRow("rich text, no entry") << PlainTextExporter::Mode::Rtf << false;
        QTest::newRow("rich text, empty entry") << PlainTextExporter::Mode::Rtf << true;
    }

    // A period without text is no failure: the document exists and is empty, and replaces what
    // lay at the path.
    void emptyPeriodGivesAnEmptyDocument()
    {
        QFETCH(PlainTextExporter::Mode, mode);
        QFETCH(bool, emptyEntryInRange);
        setEntry(2011, 1, 1, QStringLiteral("Outside the range"));
        if (emptyEntryInRange)
            dayOf(diary(), 2011, 2, 2)->textElement();
        const QString path = m_fixture->path(QStringLiteral("empty.out"));
        writeFile(path, "what was there before");
        const TextExportRecorder recorder = run(mode, path, utc(2011, 2, 1), utc(2011, 2, 28), textConfiguration());
        QVERIFY(recorder.succeeded);
        QCOMPARE(recorder.fractions.size(), emptyEntryInRange ? 1 : 0);
        QVERIFY(QFileInfo(path).isFile());
        const QByteArray contents = contentsOf(path);
        if (mode == PlainTextExporter::Mode::PlainText) {
            QCOMPARE(contents, QByteArray());
        } else {
            const std::optional<appkit::AttributedText> text = appkit::AttributedText::fromRtf(contents);
            QVERIFY(text);
            QVERIFY(text->isEmpty());
        }
        QCOMPARE(strayFilesBeside(path), QStringList());
    }

    // An independent reader finds the entries, their dates and their non-Latin text in order.
    void richTextReadsBackElsewhere()
    {
        const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        if (unrtf.isEmpty())
            QFAIL("unrtf is missing: scripts/bootstrap installs it");
        setEntry(2011, 4, 5, QStringLiteral("Ελληνικά και русский"));
        setEntry(2010, 12, 31, QStringLiteral("Plain {braces} and \\backslash"));
        setEntry(2012, 2, 29, QStringLiteral("日本語のテキスト 😀"));
        const QString path = m_fixture->path(QStringLiteral("entries.rtf"));
        QVERIFY(run(PlainTextExporter::Mode::Rtf, path, {}, {}, textConfiguration()).succeeded);

        QProcess reader;
        // Its plain-text output knows no characters beyond Latin-1; its HTML names them all.
        reader.start(unrtf, {QStringLiteral("--html"), path});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitCode(), 0);
        QTextDocument html;
        html.setHtml(QString::fromUtf8(reader.readAllStandardOutput()));
        const QString text = html.toPlainText();
        const QStringList expected{QStringLiteral("Friday, 31 December 2010:"), QStringLiteral("Plain {braces} and \\backslash"),
                                   QStringLiteral("Tuesday, 5 April 2011:"), QStringLiteral("Ελληνικά και русский"),
                                   QStringLiteral("Wednesday, 29 February 2012:"), QStringLiteral("日本語のテキスト 😀")};
        qsizetype at = 0;
        for (const QString& part : expected) {
            const qsizetype found = text.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(QStringLiteral("'%1' missing after %2 in:\n%3").arg(part).arg(at).arg(text)));
            at = found + part.size();
        }
    }

    void dateLinesAreBoldInTheTextFont_data()
    {
        QTest::addColumn<bool>("withConfiguration");
        QTest::newRow("text settings") << true;
        QTest::newRow("no settings") << false;
    }

    // The date line carries the bold text font, or no attribute without settings; the entry keeps
    // its own formats.
    void dateLinesAreBoldInTheTextFont()
    {
        QFETCH(bool, withConfiguration);
        TextConfigurationNode* configuration = withConfiguration ? textConfiguration() : nullptr;
        if (withConfiguration)
            QVERIFY(configuration);
        QTextDocument entry;
        QTextCursor cursor(&entry);
        cursor.insertText(QStringLiteral("plain "));
        QTextCharFormat italic;
        italic.setFontItalic(true);
        cursor.insertText(QStringLiteral("italic"), italic);
        QVERIFY(dayOf(diary(), 2011, 4, 5)->textElement()->setText(entry));
        const QString path = m_fixture->path(QStringLiteral("bold.rtf"));
        QVERIFY(run(PlainTextExporter::Mode::Rtf, path, {}, {}, configuration).succeeded);
        const std::optional<appkit::AttributedText> read = appkit::AttributedText::fromRtf(contentsOf(path));
        QVERIFY(read);
        QCOMPARE(read->string(), QStringLiteral("Tuesday, 5 April 2011:\n\nplain italic\n\n"));
        const QTextBlock dateBlock = read->document().firstBlock();
        const QTextCharFormat dateFormat = dateBlock.begin().fragment().charFormat();
        QCOMPARE(dateFormat.fontWeight() >= QFont::Bold, withConfiguration);
        if (withConfiguration)
            QCOMPARE(dateFormat.fontFamilies().toStringList().value(0), configuration->defaultFont().family());
        const QTextBlock textBlock = dateBlock.next().next();
        QCOMPARE(textBlock.text(), QStringLiteral("plain italic"));
        bool italicFound = false;
        for (auto it = textBlock.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == QStringLiteral("italic"))
                italicFound = it.fragment().charFormat().fontItalic();
            QVERIFY(it.fragment().charFormat().fontWeight() < QFont::Bold);
        }
        QVERIFY(italicFound);
    }

    void failureLeavesWhatWasThere_data()
    {
        QTest::addColumn<PlainTextExporter::Mode>("mode");
        QTest::newRow("plain text") << PlainTextExporter::Mode::PlainText;
        QTest::newRow("rich text") << PlainTextExporter::Mode::Rtf;
    }

    // A document that cannot be written is one failure, "Error writing data.", and nothing is
    // left behind.
    void failureLeavesWhatWasThere()
    {
        QFETCH(PlainTextExporter::Mode, mode);
        setEntry(2011, 4, 5, QStringLiteral("Text"));
        const QString notAFolder = m_fixture->path(QStringLiteral("plain-file"));
        writeFile(notAFolder, "a file, not a folder");
        const TextExportRecorder recorder = run(mode, notAFolder + QStringLiteral("/entries.out"));
        QVERIFY(!recorder.succeeded);
        QCOMPARE(recorder.outcomes, 1);
        QCOMPARE(recorder.failure.domain(), PlainTextExporter::errorDomain);
        QCOMPARE(recorder.failure.code(), 0);
        QCOMPARE(recorder.failure.localizedDescription(), QStringLiteral("Error writing data."));
        QCOMPARE(contentsOf(notAFolder), QByteArray("a file, not a folder"));
    }

    void cancelKeepsTheFileThatWasThere_data()
    {
        failureLeavesWhatWasThere_data();
    }

    // Cancelling part way leaves neither a partial document nor a temporary file, and the file
    // that was at the path is still there.
    void cancelKeepsTheFileThatWasThere()
    {
        QFETCH(PlainTextExporter::Mode, mode);
        for (int day = 1; day <= 20; ++day)
            setEntry(2011, 6, day, QStringLiteral("Entry %1").arg(day));
        const QString path = m_fixture->path(QStringLiteral("cancelled.out"));
        writeFile(path, "the earlier export");
        TextExportRecorder recorder;
        bool cancelled = false;
        recorder.onProgress = [&](PlainTextExporter& running) {
            if (recorder.fractions.size() == 3) {
                running.cancel();
                cancelled = true;
            }
        };
        PlainTextExporter exporter;
        exporter.setDiary(diary());
        exporter.setDelegate(&recorder);
        exporter.setMode(mode);
        exporter.setPath(path);
        exporter.begin();
        QTRY_VERIFY(cancelled);
        QVERIFY(!exporter.isWriting());
        // No further turn writes anything.
        QCoreApplication::processEvents();
        QCOMPARE(recorder.fractions.size(), 3);
        QCOMPARE(recorder.outcomes, 0);
        QCOMPARE(contentsOf(path), QByteArray("the earlier export"));
        QCOMPARE(strayFilesBeside(path), QStringList());
    }
};

LORVENDALE_TEST_MAIN(PlainTextExportTest)

#include "tst_plaintextexport.moc"
