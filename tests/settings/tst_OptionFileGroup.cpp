/*
 * Checks OptionFileGroup, which rewrites one [group] of an option file such as ~/.my.cnf and
 * leaves the rest of the text as it was. replaced works on text: every section whose header names
 * the group (spaces inside the brackets allowed) is dropped. The new options go where the first
 * such section stood, or at the end after a blank line when there was none. read parses one group
 * back from text, and writeFile and readFile do the same on a file. writeFile leaves the file at
 * mode 0600 and throws an error quoting the path when it cannot write.
 */
#include "settings/OptionFileGroup.h"

#include "platform/TessaranError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

Q_DECLARE_METATYPE(OptionFileGroup::Options)

namespace {

// Header names are matched whole, so [tessaran2] in the rows below is a different group.
const QString Group = QStringLiteral("tessaran");

const OptionFileGroup::Options Server{{QStringLiteral("host"), QStringLiteral("db.office")},
                                      {QStringLiteral("port"), QStringLiteral("3306")},
                                      {QStringLiteral("user"), QStringLiteral("clerk")}};

} // namespace

// The program's group in the user's option file: replaced whole, everything else kept.
class OptionFileGroupTest : public QObject
{
    Q_OBJECT

private slots:
    void replaced_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // With no text, the result is the group block alone, with no blank line before it.
        QTest::newRow("no file") << QString() << "[tessaran]\nhost=db.office\nport=3306\nuser=clerk\n";
        QTest::newRow("other groups and comments kept, group appended")
            << "# mine\n[client]\nuser=me ; note\n\n!includedir /etc/extra\n"
            << "# mine\n[client]\nuser=me ; note\n\n!includedir /etc/extra\n\n[tessaran]\nhost=db.office\nport=3306\nuser=clerk\n";
        // The old host and socket lines go, because the group is replaced whole rather than
        // merged. The blank line before [mysql] is kept.
        QTest::newRow("group replaced in place")
            << "[client]\nuser=me\n\n[tessaran]\nhost=old\nsocket=/run/x.sock\n\n[mysql]\npager=less\n"
            << "[client]\nuser=me\n\n[tessaran]\nhost=db.office\nport=3306\nuser=clerk\n\n[mysql]\npager=less\n";
        // Both sections of the group are removed. The block takes the first one's place and gains
        // a blank line before the following [client], which the input did not have.
        QTest::newRow("spaced header, every section of the group replaced")
            << "[ tessaran ]\nhost=a\n[client]\nuser=me\n[tessaran]\nport=1\n"
            << "[tessaran]\nhost=db.office\nport=3306\nuser=clerk\n\n[client]\nuser=me\n";
        QTest::newRow("a group with a longer name is another group")
            << "[tessaran2]\nhost=keep\n"
            << "[tessaran2]\nhost=keep\n\n[tessaran]\nhost=db.office\nport=3306\nuser=clerk\n";
    }

    void replaced()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(OptionFileGroup::replaced(before, Group, Server), after);
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "secret";
        // An empty value stands for an option written without one.
        QTest::newRow("none (an option without a value)") << "";
        QTest::newRow("spaces and comment marks") << "a b#c;d";
        QTest::newRow("quotes and backslashes") << "q\"u'o\\te";
    }

    void valuesRoundTrip()
    {
        QFETCH(QString, value);
        const OptionFileGroup::Options options{{QStringLiteral("password"), value}};
        // The text already holds a password in [client]. Reading the group back must yield only
        // the group's own value, exactly as written, whatever quoting or escaping it needed.
        const QString text = OptionFileGroup::replaced(QStringLiteral("[client]\npassword=other\n"), Group, options);
        QCOMPARE(OptionFileGroup::read(text, Group), options);
    }

    void fileIsPrivateAndOthersKept()
    {
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral(".my.cnf"));
        OptionFileGroup::writeFile(file, Group, Server);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
        // 07777 keeps the permission bits together with setuid, setgid and sticky, so the file
        // must be exactly owner read and write.
        QCOMPARE(info.st_mode & 07777, 0600u);

        QFile other(file);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("[client]\nuser=me\n");
        other.close();
        // Widened to 0604 before the rewrite, so the check below shows that writeFile narrows an
        // existing file back to 0600.
        QVERIFY(other.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        OptionFileGroup::writeFile(file, Group, Server);
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, 0600u);
        // The hand-written [client] group survives the rewrite, beside the three options of the
        // program's group.
        QCOMPARE(OptionFileGroup::readFile(file, QStringLiteral("client")),
                 (OptionFileGroup::Options{{QStringLiteral("user"), QStringLiteral("me")}}));
        QCOMPARE(OptionFileGroup::readFile(file, Group).size(), 3);
    }

    void missingFileReadsEmpty()
    {
        QTemporaryDir home;
        QVERIFY(OptionFileGroup::readFile(home.filePath(QStringLiteral(".my.cnf")), Group).isEmpty());
    }

    void unwritableFolderNamesTheFile()
    {
        try {
            // No such folder exists at the root, so writing must throw; QFAIL marks the case where
            // it returns.
            OptionFileGroup::writeFile(QStringLiteral("/nonexistent-folder/.my.cnf"), Group, Server);
            QFAIL("written");
        } catch (const TessaranError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("'/nonexistent-folder/.my.cnf'")), qPrintable(error.message()));
        }
    }
};

QTEST_MAIN(OptionFileGroupTest)
#include "tst_OptionFileGroup.moc"
