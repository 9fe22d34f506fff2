// A second process for the start-up tests: opens the store of a program folder.
//   store_probe <program folder> open        prints the number of countries
//   store_probe <program folder> sql <text>  runs a script with no database selected
#include "EmbeddedConnection.h"
#include "ProgramFolder.h"
#include "Tdm.h"
#include "TessaranError.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    ProgramFolder::setPath(args.at(1));
    try {
        if (args.at(2) == QLatin1String("sql")) {
            EmbeddedConnection connection;
            connection.setBaseFolder(args.at(1));
            connection.setDataFolder(args.at(1) + QStringLiteral("/data"));
            connection.databaseNames();
            connection.executeScript(args.at(3));
            return 0;
        }
        Tdm dm;
        dm.DataModuleCreate();
        QTextStream(stdout) << dm.myqryCountry->RecordCount() << Qt::endl;
        return 0;
    } catch (const TessaranError &e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
}
