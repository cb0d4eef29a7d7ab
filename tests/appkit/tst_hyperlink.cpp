#include "support/TestEnvironment.h"

#include "platform/appkit/Hyperlink.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// A link in rich text: all of its characters lead to the address, blue and underlined.
class HyperlinkTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theWholeStringLinksToTheAddress_data()
    {
        QTest::addColumn<QString>("string");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("href");
        QTest::newRow("plain") << QStringLiteral("example.org") << QUrl(QStringLiteral("https://example.org/")) << QStringLiteral("https://example.org/");
        QTest::newRow("markup in the text stays text") << QStringLiteral("<b>A & B</b> %2") << QUrl(QStringLiteral("https://example.org/a"))
                                                       << QStringLiteral("https://example.org/a");
        QTest::newRow("quotes in the address stay inside it") << QStringLiteral("q") << QUrl(QStringLiteral("https://example.org/?q=\"x\"&y=1"))
                                                              << QStringLiteral("https://example.org/?q=%22x%22&y=1");
    }

    void theWholeStringLinksToTheAddress()
    {
        QFETCH(QString, string);
        QFETCH(QUrl, url);
        QFETCH(QString, href);
        QTextDocument document;
        document.setHtml(appkit::Hyperlink::hyperlinkFromString(string, url));
        QCOMPARE(document.toPlainText(), string);
        int characters = 0;
        for (QTextBlock::iterator part = document.firstBlock().begin(); !part.atEnd(); ++part) {
            const QTextCharFormat format = part.fragment().charFormat();
            QVERIFY(format.isAnchor());
            QCOMPARE(format.anchorHref(), href);
            QCOMPARE(format.foreground().color(), QColor(Qt::blue));
            QCOMPARE(format.underlineStyle(), QTextCharFormat::SingleUnderline);
            characters += part.fragment().length();
        }
        QCOMPARE(characters, string.size());
    }
};

LORVENDALE_TEST_MAIN(HyperlinkTest)
#include "tst_hyperlink.moc"
