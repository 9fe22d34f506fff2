// SkinFixtures (tessaran_test_skins): skin libraries made by rcc, and private folders to register them in.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Fixtures for skin tests: real resource files made by rcc, skin data, and a private
// registry and data folders for the skins.
namespace SkinFixtures {

// A shipped skin library as built ("Blue.rcc", "Dark.rcc", "HighContrast.rcc").
QString shippedSkin(const QString &fileName);
// Its bytes; a missing shipped skin stops the test run.
QByteArray shippedSkinBytes(const QString &fileName);

// A Qt binary resource file holding `files` (resource path, contents), made by rcc.
// `rccOptions` are passed on (for example "--format-version", "1").
QByteArray resourceFile(const QList<QPair<QString, QByteArray>> &files, const QStringList &rccOptions = {});

// The resource file of a skin library: `data` as its resource /DXSKINS/SKIN.
QByteArray skinLibrary(const QByteArray &data);

// Skin data: the signature, [Skin] Name=`name`, a [Palette] whose Window is `window`, and `sheet`.
QByteArray skinData(const QString &name, const QString &window, const QString &sheet);

// The user's registry, data folder and one system data folder, each a temporary folder
// for as long as the object lives (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_DATA_DIRS).
class SkinEnvironment
{
public:
    SkinEnvironment();
    ~SkinEnvironment();

    bool isValid() const;
    // Writes `bytes` as `fileName` into the user's (or the system's) skins folder.
    QString putFile(const QString &fileName, const QByteArray &bytes, bool systemFolder = false);
    // Registers the skin `name` with the library file `fileName`.
    void registerSkin(const QString &name, const QString &fileName);
    // putFile and registerSkin at once.
    QString install(const QString &name, const QString &fileName, const QByteArray &bytes);
    QString userSkins() const;
    QString systemSkins() const;

private:
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_system;
};

} // namespace SkinFixtures
