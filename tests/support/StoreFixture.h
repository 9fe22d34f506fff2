// StoreFixture (tessaran_test_store): a data module on the real embedded store in a temporary program folder.
#pragma once

#include "store/Tdm.h"

#include <QTemporaryDir>

#include <memory>

// A program folder in a temporary directory holding the built create.sql, with a
// data module opened on it. One per test process: the embedded server starts once.
// On a server, the store is the database of the server the option files name.
class StoreFixture
{
public:
    enum class Store { Embedded, Server };
    explicit StoreFixture(Store store = Store::Embedded);

    Tdm &dm() { return *m_dm; }
    QString programFolder() const { return m_folder.path(); }

    struct Country
    {
        QString name;
        QString letterCode;
        QVariant numericCode;   // null for a country without a currency
        QString currencyName = QString();
    };
    // Empties every table, stores these countries and reopens the country list.
    QStringList loadCountries(const QList<Country> &countries);
    QString idOf(const QString &countryName);
    // The first value of a statement's first row, as text.
    QString scalar(const QString &sql);
    // The message free SQL fails with; empty when it ran.
    QString scriptError(const QString &sql);
    void locateCountry(const QString &countryName);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Tdm> m_dm;
};
