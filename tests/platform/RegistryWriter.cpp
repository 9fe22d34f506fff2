// registry_writer <key> <prefix> <count>: writes the integers <prefix>0 .. <prefix><count-1>
// into <key> of the current user's registry, each as a change of its own.
#include "platform/Registry.h"
#include "platform/TessaranError.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    try {
        RegistryKey key = RegistryKey::currentUser(args.at(1), RegistryOpen::CreateIfMissing);
        const int count = args.at(3).toInt();
        for (int i = 0; i < count; ++i)
            key.writeInteger(args.at(2) + QString::number(i), i);
    } catch (const TessaranError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
