#include "support/TestEnvironment.h"

#include "platform/kestromac/KSMTokenField.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Numbers stand for the names that a delegate knows; other names stay text.
class NumberingDelegate : public KSMTokenFieldDelegate {
public:
    QStringList known{QStringLiteral("Ann"), QStringLiteral("Bob")};
    QStringList asked;

    QVariant representedObjectForEditingString(KSMTokenField&, const QString& text) override
    {
        asked.append(text);
        const qsizetype index = known.indexOf(text);
        return index < 0 ? QVariant() : QVariant(int(index));
    }
    std::optional<QString> displayStringForRepresentedObject(KSMTokenField&, const QVariant& object) override
    {
        if (object.typeId() == QMetaType::Int)
            return known.value(object.toInt());
        return std::nullopt;
    }
    QStringList completionsForSubstring(KSMTokenField&, const QString& substring, int& selectedIndex) override
    {
        QStringList offered;
        for (const QString& name : known) {
            if (name.startsWith(substring, Qt::CaseInsensitive))
                offered.append(name);
        }
        selectedIndex = offered.isEmpty() ? -1 : int(offered.size() - 1);
        return offered;
    }
    bool hasMenuForRepresentedObject(KSMTokenField&, const QVariant& object) override { return object.typeId() == QMetaType::Int; }
    QMenu* menuForRepresentedObject(KSMTokenField&, const QVariant&) override
    {
        auto* menu = new QMenu;
        menu->addAction(QStringLiteral("Rename"));
        return menu;
    }
    std::optional<QColor> backgroundColorForRepresentedObject(KSMTokenField&, const QVariant& object) override
    {
        return object.typeId() == QMetaType::Int ? std::optional<QColor>(Qt::green) : std::nullopt;
    }
};

QStringList texts(const KSMTokenField& field)
{
    QStringList result;
    for (int i = 0; i < field.tokenCount(); ++i)
        result.append(field.tokenText(i));
    return result;
}

} // namespace

class KSMTokenFieldTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> m_window;
    KSMTokenField* m_field = nullptr;
    QLineEdit* m_other = nullptr;
    NumberingDelegate m_delegate;

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 200);
        m_field = new KSMTokenField(m_window.get());
        m_field->setGeometry(10, 10, 200, 30);
        m_field->setAutoFitHeight(true);
        m_delegate = NumberingDelegate();
        m_field->setDelegate(&m_delegate);
        m_other = new QLineEdit(m_window.get());
        m_other->setGeometry(10, 150, 100, 24);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        m_field->editor()->setFocus();
    }
    void cleanup() { m_window.reset(); }

    void stringValueAsksTheDelegateAndKeepsUnknownText()
    {
        const QString split = KSMTokenField::splitString();
        m_field->setStringValue(QStringLiteral("Bob") + split + QStringLiteral("Cid, Dee") + split + QStringLiteral("line\nbreak"));
        QCOMPARE(m_field->objectValue(), (QVariantList{1, QStringLiteral("Cid, Dee"), QStringLiteral("line\nbreak")}));
        QCOMPARE(texts(*m_field), (QStringList{"Bob", "Cid, Dee", "line\nbreak"}));
        QCOMPARE(m_field->stringValue(), QStringLiteral("Bob") + split + QStringLiteral("Cid, Dee") + split + QStringLiteral("line\nbreak"));
        QVERIFY(m_field->tokenHasMenu(0));
        QVERIFY(!m_field->tokenHasMenu(1));
        QCOMPARE(m_field->tokenColor(0), QColor(Qt::green));
        QVERIFY(m_field->tokenColor(1) != QColor(Qt::green));

        m_field->setStringValue(QString());
        QCOMPARE(m_field->tokenCount(), 0);
        QCOMPARE(m_field->stringValue(), QString());
    }

    void typingMakesTokensBetweenBeginAndEnd()
    {
        QSignalSpy begins(m_field, &KSMTokenField::textDidBeginEditing);
        QSignalSpy ends(m_field, &KSMTokenField::textDidEndEditing);
        QString valueAtBegin = QStringLiteral("unset");
        connect(m_field, &KSMTokenField::textDidBeginEditing, this, [&] { valueAtBegin = m_field->stringValue(); });

        QTest::keyClicks(m_field->editor(), QStringLiteral("Ann, cid,"));
        QCOMPARE(begins.size(), 1);
        QCOMPARE(valueAtBegin, QString());
        QCOMPARE(m_field->objectValue(), (QVariantList{0, QStringLiteral("cid")}));
        QCOMPARE(ends.size(), 0);

        // Backspace on an empty entry selects the last token, a second one removes it.
        QTest::keyClick(m_field->editor(), Qt::Key_Backspace);
        QCOMPARE(m_field->selectedToken(), std::optional<int>(1));
        QTest::keyClick(m_field->editor(), Qt::Key_Backspace);
        QCOMPARE(texts(*m_field), QStringList{QStringLiteral("Ann")});

        QTest::keyClicks(m_field->editor(), QStringLiteral("Eve"));
        m_other->setFocus();
        QTRY_COMPARE(ends.size(), 1);
        QCOMPARE(begins.size(), 1);
        QCOMPARE(texts(*m_field), (QStringList{"Ann", "Eve"}));
        QVERIFY(!m_field->isEditing());
    }

    void focusWithoutChangeEndsNothingAndDropsTheSelection()
    {
        m_field->setStringValue(QStringLiteral("Ann"));
        QSignalSpy ends(m_field, &KSMTokenField::textDidEndEditing);
        QTest::mouseClick(m_field, Qt::LeftButton, {}, m_field->tokenRect(0).topLeft() + QPoint(3, 3));
        QCOMPARE(m_field->selectedToken(), std::optional<int>(0));
        m_other->setFocus();
        QTRY_VERIFY(m_other->hasFocus());
        QCOMPARE(ends.size(), 0);
        QCOMPARE(m_field->selectedToken(), std::nullopt);
    }

    void abortEditingDropsTypedTextWithoutNotice()
    {
        QSignalSpy ends(m_field, &KSMTokenField::textDidEndEditing);
        QTest::keyClicks(m_field->editor(), QStringLiteral("Zed"));
        QVERIFY(m_field->isEditing());
        m_field->abortEditing();
        QVERIFY(!m_field->isEditing());
        QVERIFY(m_field->editor()->text().isEmpty());
        QTest::keyClick(m_field->editor(), Qt::Key_Return);
        QCOMPARE(ends.size(), 0);
        QCOMPARE(m_field->tokenCount(), 0);
    }

    void completionsOfferTheDelegatesNamesWithItsPreselection()
    {
        m_delegate.known.append(QStringLiteral("Bea"));
        QTest::keyClicks(m_field->editor(), QStringLiteral("b"));
        QCOMPARE(m_field->offeredCompletions(), (QStringList{"Bob", "Bea"}));
        QCOMPARE(m_field->preselectedCompletion(), 1);
        auto* completer = m_field->findChild<QCompleter*>();
        QVERIFY(completer);
        QTRY_VERIFY(completer->popup()->isVisible());
        QCOMPARE(completer->popup()->currentIndex().row(), 1);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QCOMPARE(m_field->objectValue(), QVariantList{2});
        QVERIFY(m_field->editor()->text().isEmpty());
    }

    void heightFollowsTheTokens()
    {
        const int oneRow = m_field->height();
        QStringList many;
        for (int i = 0; i < 12; ++i)
            many.append(QStringLiteral("Token %1").arg(i));
        m_field->setStringValue(many.join(KSMTokenField::splitString()));
        QVERIFY(m_field->height() > 2 * oneRow);
        QCOMPARE(m_field->height(), m_field->heightForWidth(m_field->width()));
        for (int i = 0; i < m_field->tokenCount(); ++i)
            QVERIFY(m_field->rect().contains(m_field->tokenRect(i)));
    }

    void menusOpenOnlyForTokensThatHaveOne()
    {
        m_field->setStringValue(QStringLiteral("Ann") + KSMTokenField::splitString() + QStringLiteral("Cid"));
        QVERIFY(!m_field->showMenuForToken(1));
        QPointer<QMenu> menu = m_field->showMenuForToken(0);
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        // The field lets go of the menu once it closed.
        QTRY_VERIFY(!menu);
    }
};

LORVENDALE_TEST_MAIN(KSMTokenFieldTest)
#include "tst_ksmtokenfield.moc"
