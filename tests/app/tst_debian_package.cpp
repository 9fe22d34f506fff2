// The Debian package as `cpack -G DEB` makes it from the build: its control fields, its
// dependencies worked out from the shared libraries, and its files below /usr.
#include "tests/app/InstalledLayout.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// exitCode stays -1 when the process times out or crashes.
struct Run
{
    int exitCode = -1;
    QString output;
};

// Waits up to 480 s for cpack. Stderr is appended only on failure, so a successful dpkg-deb
// --field output stays just the value.
Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (process.waitForFinished(480000) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    if (result.exitCode != 0)
        result.output += QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

} // namespace

class tst_DebianPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fields_data();
    void fields();
    void dependencies_data();
    void dependencies();
    void files_data();
    void files();
    void activationFileNamesInstalledProgram();

private:
    QString field(const QString &name) const;

    // Holds both the cpack output and the package extracted under "root".
    QTemporaryDir m_work;
    QString m_package;
};

// cpack must leave exactly one package in the temporary folder, and its name must begin with the
// project version.
void tst_DebianPackage::initTestCase()
{
    QVERIFY(m_work.isValid());
    const Run cpack = run(QStringLiteral(CPACK_COMMAND_PATH),
                          {QStringLiteral("--config"), QStringLiteral(BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-G"),
                           QStringLiteral("DEB"), QStringLiteral("-B"), m_work.path()});
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
    const QStringList made = QDir(m_work.path()).entryList({QStringLiteral("tessaran_*.deb")}, QDir::Files);
    QCOMPARE(made.size(), 1);
    QVERIFY(made.first().startsWith(QStringLiteral("tessaran_%1_").arg(QStringLiteral(PROJECT_VERSION))));
    m_package = m_work.filePath(made.first());
    const Run info = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), m_package});
    QVERIFY2(info.exitCode == 0, qPrintable(info.output));
    // The package information is printed to the test log.
    qInfo().noquote() << info.output;
}

// Returns the trimmed field value; the value is empty if dpkg-deb prints nothing.
QString tst_DebianPackage::field(const QString &name) const
{
    return run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, name}).output.trimmed();
}

void tst_DebianPackage::fields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("Package") << "Package" << "tessaran";
    // The version is escaped because its dots would otherwise match any character.
    QTest::newRow("Version") << "Version" << QRegularExpression::escape(QStringLiteral(PROJECT_VERSION));
    QTest::newRow("Architecture") << "Architecture"
                                  << run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).output.trimmed();
    QTest::newRow("Section") << "Section" << "misc";
    QTest::newRow("Maintainer") << "Maintainer" << "Tessaran <[^ ]+@[^ ]+>";
    QTest::newRow("Description") << "Description" << "reference book of economic indicators by country\\n Tessaran keeps .+";
}

void tst_DebianPackage::fields()
{
    QFETCH(QString, field);
    QFETCH(QString, pattern);
    // The whole field must match. DotMatchesEverythingOption lets the multi-line Description match
    // across its "\n ".
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern), QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(whole.match(this->field(field)).hasMatch(), qPrintable(this->field(field)));
}

void tst_DebianPackage::dependencies_data()
{
    QTest::addColumn<QString>("package");
    // From the executables' shared libraries.
    QTest::newRow("Qt Core") << "libqt6core6";
    QTest::newRow("Qt Widgets") << "libqt6widgets6";
    QTest::newRow("Qt D-Bus") << "libqt6dbus6";
    QTest::newRow("Qt Network") << "libqt6network6";
    QTest::newRow("MariaDB embedded") << "libmariadbd19";
    QTest::newRow("Qt SVG") << "libqt6svg6";
    QTest::newRow("Qt Charts") << "libqt6charts6";
    QTest::newRow("C library") << "libc6";
}

void tst_DebianPackage::dependencies()
{
    QFETCH(QString, package);
    // Depends is split on ", ". An entry matches either as the bare name or as the name followed
    // by a version constraint, for example "libc6 (>= 2.34)".
    const QStringList depends = field(QStringLiteral("Depends")).split(QStringLiteral(", "));
    const bool named = std::any_of(depends.cbegin(), depends.cend(), [&](const QString &dependency) {
        return dependency == package || dependency.startsWith(package + QStringLiteral(" ("));
    });
    QVERIFY2(named, qPrintable(depends.join(QStringLiteral(", "))));
}

void tst_DebianPackage::files_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : InstalledLayout::files())
        QTest::newRow(qPrintable(file)) << file;
}

void tst_DebianPackage::files()
{
    QFETCH(QString, file);
    static const QString listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_package}).output;
    QVERIFY2(listing.contains(QStringLiteral(" ./usr/%1\n").arg(file)), qPrintable(listing));
}

void tst_DebianPackage::activationFileNamesInstalledProgram()
{
    // The package is extracted inside the temporary folder, so the installed service file can be
    // read as shipped.
    const QString root = m_work.filePath(QStringLiteral("root"));
    const Run extract = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_package, root});
    QVERIFY2(extract.exitCode == 0, qPrintable(extract.output));
    QFile service(root + QStringLiteral("/usr/") + InstalledLayout::ServiceFile);
    QVERIFY(service.open(QIODevice::ReadOnly));
    // The activation file must start the program at its installed path, with -Embedding.
    QVERIFY(service.readAll().contains("\nExec='/usr/bin/tessaran' -Embedding\n"));
}

QTEST_GUILESS_MAIN(tst_DebianPackage)
#include "tst_debian_package.moc"
