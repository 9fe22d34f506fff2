#include "tests/support/WindowFixture.h"

#include "store/Tdm.h"

#include <QLabel>
#include <QStatusBar>
#include <QtTest>

// The window's part in the store's choice and state. The store's own announcement that its server stopped or resumed answering reaches the
// status bar: the message stays while the server is away and goes when it answers.
class StoreStateTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> fixture;

    void announce(bool reachable, const QString &message)
    {
        QVERIFY(QMetaObject::invokeMethod(&fixture->dm(), "serverReachable", Q_ARG(bool, reachable),
                                          Q_ARG(QString, message)));
    }
    QLabel *label() { return fixture->window().statusBar()->findChild<QLabel *>(QStringLiteral("StoreStateLabel")); }

private slots:
    void initTestCase() { fixture = std::make_unique<WindowFixture>(); }

    void unreachableUntilAnswering()
    {
        QVERIFY(label());
        QVERIFY(label()->isHidden());
        const QString message = QStringLiteral("The database server 127.0.0.1 via TCP/IP cannot be reached: gone");
        announce(false, message);
        QVERIFY(!label()->isHidden());
        QCOMPARE(label()->text(), message);
        // A passing message of the status bar does not hide it.
        fixture->window().statusBar()->showMessage(QStringLiteral("other"));
        fixture->window().statusBar()->clearMessage();
        QVERIFY(!label()->isHidden());
        announce(true, QString());
        QVERIFY(label()->isHidden());
        announce(false, message);
        QVERIFY(!label()->isHidden());
        announce(true, QString());
        QVERIFY(label()->isHidden());
    }

    void fileMenuOpensTheStoreDialog()
    {
        QString opened;
        QCOMPARE(fixture->runWithDialog("StoreCommand",
                                        [&](QDialog &dialog) {
                                            opened = dialog.objectName();
                                            return int(QDialog::Rejected);
                                        }),
                 QString());
        QCOMPARE(opened, QStringLiteral("StoreDialog"));
    }
};

QTEST_MAIN(StoreStateTest)
#include "tst_StoreState.moc"
