// A second process for the start-up tests: opens the store of a program folder.
//   store_probe <program folder> open          prints the number of countries
//   store_probe <program folder> sql <text>    runs a script with no database selected
//   store_probe <program folder> query <text>  opens the store, runs free SQL, then
//                                              prints the first column of each row
//                                              of the last statement (a SELECT)
//   store_probe <program folder> members       opens the store and calls every
//                                              operation, printing each error
//   store_probe <program folder> umask         opens the store, prints the umask
//   store_probe <program folder> rates <from> <to> <days> <units>
//                                              opens the store and writes the pair's
//                                              rate of each of so many days from
//                                              1 January 2010, one write at a time
// The store is the one TESSARAN_STORE and the settings choose.
// What the opening found and mended is printed to stderr.
#include "store/EmbeddedConnection.h"
#include "store/OneOffQuery.h"
#include "platform/ProgramFolder.h"
#include "store/SqlScript.h"
#include "store/Tdm.h"
#include "settings/StoreChoice.h"
#include "platform/TessaranError.h"

#include <QCoreApplication>
#include <QTextStream>

#include <functional>
#include <sys/stat.h>

namespace {

void callEveryMember(Tdm &dm)
{
    const QDate day(2010, 5, 28);
    const Currency one = Currency::fromUnits(10000);
    const QList<std::function<void()>> calls = {
        [&] { dm.CountryAvailable(QStringLiteral("{X}")); },
        [&] { dm.GetContryListByField(QStringLiteral("CountryName_International")); },
        [&] { dm.GetCurrencyListByField(QStringLiteral("LetterCode")); },
        [&] { dm.GetCurrencyIDbyName(QStringLiteral("LetterCode"), QStringLiteral("RUB")); },
        [&] { dm.ExchangeRateAvailable(840, 643, day); },
        [&] { dm.ExchangeRateAdd(643, 840, one, one, day, QStringLiteral("manual")); },
        [&] { dm.ExchangeRateEdit(QStringLiteral("{X}"), 643, 840, one, one, day, QStringLiteral("manual")); },
        [&] { dm.GetCurrencyListByLID(QStringLiteral("RUB"), QStringLiteral("USD")); },
        [&] { dm.GetExchangeRateByDate(QStringLiteral("RUB"), QStringLiteral("USD"), day.startOfDay()); },
        [&] { dm.FederalFundsRateAdd(one, day, QStringLiteral("manual")); },
        [&] { dm.FederalFundsRateEdit(QStringLiteral("{X}"), one, day, QStringLiteral("manual")); },
        [&] { dm.FederalFundsAvailable(day, QStringLiteral("{X}")); },
        [&] { dm.GetFederalFundsRateListByCounrty(QStringLiteral("Russia")); },
        [&] { dm.InflationIndexAdd(one, day, QStringLiteral("manual")); },
        [&] { dm.InflationIndexEdit(QStringLiteral("{X}"), one, day, QStringLiteral("manual")); },
        [&] { dm.InflationIndexAvailable(day, QStringLiteral("{X}")); },
        [&] { dm.GetInflationIndexListByCounrty(QStringLiteral("Russia")); },
        [&] { dm.MinimumWageAdd(day, one, one, QStringLiteral("manual")); },
        [&] { dm.MinimumWageEdit(QStringLiteral("{X}"), day, one, one, QStringLiteral("manual")); },
        [&] { dm.MinimumWageAvailable(day, QStringLiteral("{X}")); },
        [&] { dm.GetMinimumWageListByCountry(QStringLiteral("Russia")); },
        [&] { dm.VATAdd(one, QStringLiteral("x"), QStringLiteral("manual")); },
        [&] { dm.VATEdit(QStringLiteral("{X}"), one, QStringLiteral("x"), QStringLiteral("manual")); },
        [&] { dm.VATAvailable(one, QStringLiteral("{X}")); },
        [&] { dm.GetNDSListByCountry(QStringLiteral("Russia")); },
        [&] { dm.ExecuteScript(QStringLiteral("SELECT 1")); },
        [&] { dm.FlagIconToHex(); },
        [&] { dm.HexToFlagIcon(QStringLiteral("00")); },
        [&] { dm.SaveCountryToXml(QStringLiteral("/nonexistent/AllCountry.xml")); },
        [&] { dm.ReloadCountryFromXml(QStringLiteral("/nonexistent/AllCountry.xml"), true); },
    };
    QTextStream out(stdout);
    for (const auto &call : calls) {
        try {
            call();
            out << "answered" << Qt::endl;
        } catch (const TessaranError &e) {
            out << e.message().simplified() << Qt::endl;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    ProgramFolder::setPath(args.at(1));
    const QString command = args.at(2);
    QTextStream out(stdout);
    try {
        if (command == QLatin1String("sql")) {
            EmbeddedConnection connection;
            connection.setBaseFolder(args.at(1));
            connection.setDataFolder(args.at(1) + QStringLiteral("/data"));
            connection.databaseNames();
            SqlScript script;
            script.setConnection(&connection);
            script.SQL() = QStringList{args.at(3)};
            script.Execute();
            return 0;
        }
        Tdm dm;
        dm.setServer(StoreChoice::serverChosen());
        if (command == QLatin1String("members")) {
            try {
                dm.DataModuleCreate();
            } catch (const TessaranError &e) {
                QTextStream(stderr) << e.message() << Qt::endl;
            }
            callEveryMember(dm);
            return 0;
        }
        const mode_t before = umask(022);
        umask(before);
        dm.DataModuleCreate();
        if (!dm.openNotice().isEmpty())
            QTextStream(stderr) << dm.openNotice() << Qt::endl;
        if (command == QLatin1String("query")) {
            dm.ExecuteScript(args.at(3));
            const QString last = args.at(3).section(QLatin1Char(';'), -1).trimmed().isEmpty()
                                     ? args.at(3).section(QLatin1Char(';'), -2, -2)
                                     : args.at(3).section(QLatin1Char(';'), -1);
            const auto rows = OneOffQuery::open(dm.CurrentConnection(), last);
            for (rows->First(); !rows->Eof(); rows->Next())
                out << rows->fieldAt(0).AsString() << Qt::endl;
        } else if (command == QLatin1String("rates")) {
            const Currency units = Currency::fromDecimalText(args.at(6));
            for (int day = 0; day < args.at(5).toInt(); ++day)
                dm.ExchangeRateAdd(args.at(3).toInt(), args.at(4).toInt(), units, Currency::fromUnits(10000),
                                   QDate(2010, 1, 1).addDays(day), QStringLiteral("probe"));
        } else if (command == QLatin1String("umask")) {
            const mode_t after = umask(0);
            umask(after);
            out << QString::number(before, 8) << ' ' << QString::number(after, 8) << Qt::endl;
        } else {
            out << dm.myqryCountry->RecordCount() << Qt::endl;
        }
        return 0;
    } catch (const TessaranError &e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
}
