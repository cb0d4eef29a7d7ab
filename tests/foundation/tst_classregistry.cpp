#include "support/TestEnvironment.h"

#include "platform/foundation/ClassRegistry.h"

#include <QApplication>
#include <QtTest>

class RegistryBase : public QObject {
    Q_OBJECT
};

class RegistryDerived : public RegistryBase {
    Q_OBJECT
};

class ClassRegistryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyRegisteredClassesAreFound()
    {
        foundation::ClassRegistry registry;
        registry.registerClass<RegistryDerived>();
        QCOMPARE(registry.classNamed(QStringLiteral("RegistryDerived")), &RegistryDerived::staticMetaObject);
        QVERIFY(!registry.classNamed(QStringLiteral("RegistryBase")));
        QVERIFY(!registry.classNamed(QStringLiteral("NoSuchClass")));
    }

    void aClassStandsInUnderAnotherName()
    {
        foundation::ClassRegistry registry;
        registry.registerClass(QStringLiteral("MissingCollector"), &RegistryDerived::staticMetaObject);
        registry.registerClass(QString(), &RegistryBase::staticMetaObject);
        QCOMPARE(registry.classNamed(QStringLiteral("MissingCollector")), &RegistryDerived::staticMetaObject);
        QVERIFY(!registry.classNamed(QStringLiteral("RegistryDerived")));
        QCOMPARE(registry.registeredClassNames(), QStringList{QStringLiteral("MissingCollector")});
    }

    void chainAndKinds()
    {
        using foundation::ClassRegistry;
        QCOMPARE(ClassRegistry::classChain(&RegistryDerived::staticMetaObject),
            (QStringList{QStringLiteral("RegistryDerived"), QStringLiteral("RegistryBase"), QStringLiteral("QObject")}));
        QVERIFY(ClassRegistry::isSubclass(&RegistryDerived::staticMetaObject, &RegistryBase::staticMetaObject));
        QVERIFY(ClassRegistry::isSubclass(&RegistryBase::staticMetaObject, &RegistryBase::staticMetaObject));
        QVERIFY(!ClassRegistry::isSubclass(&RegistryBase::staticMetaObject, &RegistryDerived::staticMetaObject));
        QVERIFY(!ClassRegistry::isSubclass(nullptr, &RegistryBase::staticMetaObject));
    }
};

LORVENDALE_TEST_MAIN(ClassRegistryTest)
#include "tst_classregistry.moc"
