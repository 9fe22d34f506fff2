// tessaran-skins: makes and installs skin libraries.
//   tessaran-skins pack <folder> <output>   skin data from <folder>/skin.ini and style.qss
//   tessaran-skins install <file.rcc>...    copies into the user's skins folder and registers
//   tessaran-skins uninstall <name>         removes a registered skin
#include "tools/skins/SkinInstall.h"
#include "tools/skins/SkinPack.h"
#include "platform/TessaranError.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: tessaran-skins pack <folder> <output>\n"
               "       tessaran-skins install <file.rcc>...\n"
               "       tessaran-skins uninstall <name>\n",
               stderr);
    return 2;
}

void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    try {
        if (command == QLatin1String("pack") && args.size() == 3) {
            writeWhole(args.at(2), packSkin(args.at(1)));
        } else if (command == QLatin1String("install") && args.size() >= 2) {
            for (const QString &name : installSkins(args.mid(1)))
                say(QStringLiteral("Installed the skin \"%1\"").arg(name));
        } else if (command == QLatin1String("uninstall") && args.size() == 2) {
            uninstallSkin(args.at(1));
            say(QStringLiteral("Removed the skin \"%1\"").arg(args.at(1)));
        } else {
            return usage();
        }
    } catch (const TessaranError &error) {
        std::fprintf(stderr, "tessaran-skins: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
