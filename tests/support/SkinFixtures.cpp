/*
 * Produces skin test data and an isolated place to install it. resourceFile() writes each given
 * content to a numbered file in a temporary folder, lists them under their aliases in a generated
 * .qrc, and runs rcc in binary mode to read back the packed bytes; skinLibrary() builds on it.
 * SkinEnvironment points the three XDG variables at its own temporary folders for its lifetime, so
 * putFile() and registerSkin() write only there, and install() does both.
 */
#include "tests/support/SkinFixtures.h"

#include "platform/Registry.h"
#include "settings/SkinData.h"
#include "settings/SkinsRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace SkinFixtures {

QString shippedSkin(const QString &fileName)
{
    // TESSARAN_SKINS_DIR is a path fixed at compile time.
    return QDir(QStringLiteral(TESSARAN_SKINS_DIR)).filePath(fileName);
}

QByteArray shippedSkinBytes(const QString &fileName)
{
    QFile library(shippedSkin(fileName));
    if (!library.open(QIODevice::ReadOnly))
        qFatal("No shipped skin %s", qPrintable(fileName));
    return library.readAll();
}

QByteArray resourceFile(const QList<QPair<QString, QByteArray>> &files, const QStringList &rccOptions)
{
    QTemporaryDir work;
    QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\"><qresource prefix=\"/\">\n";
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString source = QStringLiteral("file%1").arg(i);
        QFile out(work.filePath(source));
        if (!out.open(QIODevice::WriteOnly) || out.write(files.at(i).second) != files.at(i).second.size())
            qFatal("cannot write a resource source");
        qrc += "<file alias=\"" + files.at(i).first.toUtf8() + "\">" + source.toUtf8() + "</file>\n";
    }
    qrc += "</qresource></RCC>\n";
    QFile qrcFile(work.filePath(QStringLiteral("fixture.qrc")));
    if (!qrcFile.open(QIODevice::WriteOnly) || qrcFile.write(qrc) != qrc.size())
        qFatal("cannot write the qrc file");
    // Closed so that rcc reads the complete file from disk.
    qrcFile.close();

    QProcess rcc;
    const QString output = work.filePath(QStringLiteral("fixture.rcc"));
    // Extra options go before the input file name. The temporary folder and all its files are
    // removed when the function returns, after the output has been read.
    rcc.start(QStringLiteral(RCC_TOOL), QStringList{QStringLiteral("--binary"), QStringLiteral("-o"), output}
                                            + rccOptions + QStringList{qrcFile.fileName()});
    if (!rcc.waitForFinished() || rcc.exitCode() != 0)
        qFatal("rcc failed: %s", rcc.readAllStandardError().constData());
    QFile result(output);
    if (!result.open(QIODevice::ReadOnly))
        qFatal("rcc wrote nothing");
    return result.readAll();
}

QByteArray skinLibrary(const QByteArray &data)
{
    return resourceFile({{QStringLiteral("DXSKINS/SKIN"), data}});
}

QByteArray skinData(const QString &name, const QString &window, const QString &sheet)
{
    // For name "Test", window "#123456" and sheet "QWidget{}", the result is the signature bytes
    // followed by "[Skin]\nName=Test\n[Palette]\nWindow=#123456\n[StyleSheet]\nQWidget{}". The
    // three-argument arg() replaces all markers in one pass, so a '%' inside a value is left as it
    // is.
    return SkinData::signature()
           + QStringLiteral("[Skin]\nName=%1\n[Palette]\nWindow=%2\n[StyleSheet]\n%3").arg(name, window, sheet).toUtf8();
}

SkinEnvironment::SkinEnvironment()
    : m_config(std::make_unique<QTemporaryDir>()),
      m_data(std::make_unique<QTemporaryDir>()),
      m_system(std::make_unique<QTemporaryDir>())
{
    // Set at construction, so code that reads these variables while the object lives sees only the
    // temporary folders.
    qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_data->path().toLocal8Bit());
    qputenv("XDG_DATA_DIRS", m_system->path().toLocal8Bit());
}

SkinEnvironment::~SkinEnvironment()
{
    // The variables are left unset rather than set back to earlier values. The unique_ptr members
    // are destroyed after this body runs, so the folders are removed after the variables are
    // unset.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
}

bool SkinEnvironment::isValid() const
{
    return m_config->isValid() && m_data->isValid() && m_system->isValid();
}

QString SkinEnvironment::userSkins() const
{
    return m_data->filePath(QStringLiteral("Vorkanth/Skins"));
}

QString SkinEnvironment::systemSkins() const
{
    return m_system->filePath(QStringLiteral("Vorkanth/Skins"));
}

QString SkinEnvironment::putFile(const QString &fileName, const QByteArray &bytes, bool systemFolder)
{
    const QDir folder(systemFolder ? systemSkins() : userSkins());
    // The folder is created on demand each time; if that fails, the failure shows up as the fatal
    // error at open().
    QDir().mkpath(folder.path());
    QFile out(folder.filePath(fileName));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write a skin file");
    return out.fileName();
}

void SkinEnvironment::registerSkin(const QString &name, const QString &fileName)
{
    // Stores the value name → fileName under skinsKeyPath(), creating the key when it does not
    // exist yet.
    RegistryKey::currentUser(skinsKeyPath(), RegistryOpen::CreateIfMissing).writeString(name, fileName);
}

QString SkinEnvironment::install(const QString &name, const QString &fileName, const QByteArray &bytes)
{
    // The file goes into the user folder, because putFile() defaults to it.
    registerSkin(name, fileName);
    return putFile(fileName, bytes);
}

} // namespace SkinFixtures
