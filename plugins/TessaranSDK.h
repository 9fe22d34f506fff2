#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QIcon>
#include <QString>

#include <array>
#include <memory>

// The update plug-in interface: the records a plug-in and its host exchange, the plug-in
// interface iUpdatePlug and the host callback iTesaranOutputIn. Objects behind both are
// held by shared ownership; a record is a plain value.

// What a plug-in says about itself.
struct UpdatePlugInfo
{
    bool _Type = false;
    int TypeData = 0;   // the kind of data it delivers, in the codes of AddValueRec::typedata
    QString Autor;
    double DateAct = 0; // OLE day serial of the plug-in's version
};

// How a host may present the plug-in as a command.
struct CaptionAndIconRec
{
    QString ItemCaption; // already in the interface language
    QIcon ItemIcon;      // null when the plug-in has none
};

// Internet connection options of a plug-in.
struct InetConnetOpt
{
    bool UseProxy = false;
    QString Host;
    int port = 0;
    QString TypeSocks;   // the kind of proxy: "HTTP" or "SOCKS5"
    bool UseAuthorization = false;
    QString User;
    QString Password;
};

// One value a plug-in hands to the host.
struct AddValueRec
{
    int typedata = 0;   // 1: an exchange rate, the only kind the host stores
    QString Country;    // not used for exchange rates
    Currency Value1;    // exchange rate: the amount of currency par1 ...
    Currency Value2;    // ... that equals this amount of currency par2
    int par1 = 0;       // exchange rate: ISO 4217 numeric code of the first currency
    int par2 = 0;       // exchange rate: ISO 4217 numeric code of the second currency
    QDate Date;
    QString Description; // not used for exchange rates

    bool operator==(const AddValueRec &other) const;
};

// AddValueRec::typedata (and UpdatePlugInfo::TypeData) of an exchange rate.
inline constexpr int ExchangeRateData = 1;

// A four-byte letter code field that no host fills and no plug-in reads.
using LetterCodeField = std::array<char, 4>;

// The host's choice for a run.
struct CostomOptinsAndParam
{
    QString Country;               // international name of the selected country
    int CurrencyDeciminal = 0;     // ISO 4217 numeric code of that country's currency
    LetterCodeField CurrencyLetter{};
    int ToCurrencyDeciminal = 0;   // ISO 4217 numeric code of the chosen currency
    LetterCodeField ToCurrencyLetter{};
};

// The host callback.
class iTesaranOutputIn
{
public:
    virtual ~iTesaranOutputIn() = default;

    // The localizer's text for a dotted key, its first letter upper-cased (inUpCase) or
    // lower-cased; "Untranslated" when no language file holds the key.
    virtual QString GetLocValue(const QString &Value, bool inUpCase) = 0;
    // The same text unchanged.
    virtual QString GetLocValueEx(const QString &Value) = 0;
    // Stores one value; throws TessaranError when the store fails.
    virtual bool AddValue(AddValueRec Value) = 0;
    virtual bool ValueAvailable(AddValueRec Value) = 0;
    virtual AddValueRec GetValue(AddValueRec value) = 0;
    // After the value-th of Count values (value counting from 0); value == Count ends
    // the run, which a plug-in reports whatever way its run ends.
    virtual void Progress(int value, int Count) = 0;

    // A run waits on its source (the network) from here until its first Progress: the
    // host shows that it is busy and offers to cancel.
    virtual void Fetching() = 0;
    // Whether the person running the update asked to stop it; a plug-in asks while it
    // waits and after every value, and stops keeping what it stored.
    virtual bool Cancelled() = 0;
};

// The plug-in interface.
class iUpdatePlug
{
public:
    virtual ~iUpdatePlug() = default;

    virtual bool Initialize() = 0;
    virtual bool Deinitialize() = 0;
    virtual bool SetConnectOptoins(InetConnetOpt Conopt) = 0;
    // One run: true when values were fetched and handed over, false when the run did
    // not start (refused or cancelled before fetching). A failure during the run throws
    // TessaranError; the values handed over before it stay stored.
    virtual bool Execute() = 0;
    virtual UpdatePlugInfo GetInfo() = 0;
    virtual bool SetCustomOptoins(CostomOptinsAndParam optinscostom) = 0;
    virtual bool SetCalBackIntf(std::shared_ptr<iTesaranOutputIn> Intf) = 0;
    virtual CaptionAndIconRec GetCaptionAndIcon() = 0;
};
