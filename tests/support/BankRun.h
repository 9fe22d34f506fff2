// BankRun (tessaran_test_bank_run): a bank plug-in's runs inside the test process, over the host callback on a store.
#pragma once

#include "plugins/BankUpdatePlug.h"
#include "plugins/host/TDefaultOutIntf.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>
#include <memory>

class Tdm;

class BankRun
{
public:
    // Answers the plug-in's question for the days with `answer`, and keeps what it was
    // offered and told.
    class Front : public iUpdateFront
    {
    public:
        std::optional<DayRange> answer;
        std::optional<DayRange> offered;
        QStringList told;

        std::optional<DayRange> AskDays(const DayRange &days) override;
        void Tell(const LocalizedText &text) override;
    };
    using PlugMaker = std::function<std::unique_ptr<BankUpdatePlug>(std::shared_ptr<iUpdateFront>)>;

    // A plug-in made by `make`, with a host on the store that reports every value (the
    // tests follow a run value by value), and no proxy between it and the local bank.
    BankRun(Tdm &store, PlugMaker make);

    // A plug-in made anew over the same front and host, with no connection options set.
    void remakePlug();
    // The options of the central bank's run from Russia's rouble to a currency.
    static CostomOptinsAndParam roublesPer(int toCurrency, int fromCurrency = 643);
    // One run over the days; false with `error` set when it threw.
    bool run(const CostomOptinsAndParam &options, const DayRange &days);

    // "day|from|to|fromUnits|toUnits|source" per stored rate, by day then currency.
    QStringList storedRates() const;

    std::shared_ptr<Front> front = std::make_shared<Front>();
    std::shared_ptr<TDefaultOutIntf> host;
    std::unique_ptr<BankUpdatePlug> plug;
    // The run's Progress reports, and the message of the error it threw.
    QList<QPair<int, int>> progress;
    QString error;

private:
    Tdm &m_store;
    PlugMaker m_make;
};
