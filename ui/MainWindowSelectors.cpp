// The country selector, the currency selector and the data kinds, and keeping the
// store's shared lists in step with them.
#include "LookupComboBox.h"
#include "MainWindow.h"

#include "IconFile.h"
#include "ImageList.h"
#include "Localizer.h"
#include "Query.h"
#include "Tdm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QTimer>

namespace {

const QString countryTemplate = QStringLiteral("CountryName_National LetterCode NumericCode");

} // namespace

void TMainFrm::bindSelectors()
{
    connect(cxImageComboBox1, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { guarded([this] { cxImageComboBox1PropertiesChange(); }); });
    connect(cxLookupComboBox1, &LookupComboBox::editValueChanged, this,
            [this] { guarded([this] { cxLookupComboBox1PropertiesChange(); }); });
    for (QRadioButton *radio : {cxRadioButton1, cxRadioButton2, cxRadioButton3, cxRadioButton4, cxRadioButton5,
                                cxRadioButton6}) {
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                guarded([this] { cxRadioButton1Click(); });
        });
    }
    connect(cxBarEditItem1, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { guarded([this] { cxBarEditItem1Change(); }); });
    connect(cxButton1, &QPushButton::clicked, this, [this] { guarded([this] { cxButton1Click(); }); });
}

void TMainFrm::ReloadCountryImageCombo()
{
    Query *countries = m_dm->myqryCountry;
    const QString selected = selectedCountryId();
    const int id = countries->fieldIndex(QStringLiteral("ID"));
    const int flag = countries->fieldIndex(QStringLiteral("FlagIcon"));
    {
        const QSignalBlocker quiet(cxImageComboBox1);
        cxImageComboBox1->clear();
        ImageList1->clear();
        cxImageComboBox1->setIconSize(ImageList1->imageSize());
        for (int row = 0; row < countries->RecordCount(); ++row) {
            QString description = countryTemplate;
            for (int column = 0; column < countries->FieldCount(); ++column) {
                const FieldDef &def = countries->fieldDef(column);
                if (def.kind != FieldDef::Kind::Blob)
                    description.replace(def.name, fieldText(def, countries->rowValue(row, column)));
            }
            QImage image = IconFile::imageOfSize(countries->rowValue(row, flag).toByteArray(), ImageList1->imageSize());
            if (image.isNull()) {
                // A country without a flag keeps its place in the image list.
                image = QImage(ImageList1->imageSize(), QImage::Format_ARGB32);
                image.fill(Qt::transparent);
            }
            const int imageIndex = ImageList1->add(image);
            cxImageComboBox1->addItem(ImageList1->icon(imageIndex), description, countries->rowValue(row, id).toString());
        }
        cxImageComboBox1->setCurrentIndex(cxImageComboBox1->findData(selected));
    }
    // The store's cursor ends on the last country, unless the selector already names
    // one: that stays the store's current country.
    if (cxImageComboBox1->currentIndex() >= 0)
        alignStoreCountry();
    else
        countries->Last();
}

QString TMainFrm::selectedCountryId() const
{
    return cxImageComboBox1->currentData().toString();
}

void TMainFrm::alignStoreCountry()
{
    const QString id = selectedCountryId();
    if (!m_dm || id.isEmpty())
        return;
    Query *countries = m_dm->myqryCountry;
    if (countries->RecNo() < 0 || countries->FieldByName(QStringLiteral("ID")).AsString() != id)
        countries->Locate(QStringLiteral("ID"), id);
}

int TMainFrm::selectedCurrency() const
{
    return cxLookupComboBox1->editValue().toInt();
}

void TMainFrm::setSelectedCurrency(int numericCode)
{
    cxLookupComboBox1->setEditValue(numericCode);
}

void TMainFrm::setParamAndReopen(Query *query, const QString &name, const QVariant &value)
{
    ++m_ownReopens;
    const auto done = qScopeGuard([this] { --m_ownReopens; });
    query->Close();
    query->setParam(name, value);
    query->Open();
}

void TMainFrm::cxImageComboBox1PropertiesChange()
{
    Query *countries = m_dm->myqryCountry;
    countries->Locate(QStringLiteral("id"), selectedCountryId());
    const bool any = countries->RecNo() >= 0;
    const qint64 numericCode = any ? countries->FieldByName(QStringLiteral("NumericCode")).AsInteger() : 0;
    const QString id = any ? countries->FieldByName(QStringLiteral("ID")).AsString() : QString();
    setParamAndReopen(m_dm->mqryExchangeRate, QStringLiteral("par2"), numericCode);
    setParamAndReopen(m_dm->mqryCountryEx, QStringLiteral("par1"), numericCode);
    for (Query *dated : {m_dm->mqryFederalFundsRate, m_dm->mqryMinimumWage, m_dm->mqryInflationIndex, m_dm->mqryVAT})
        setParamAndReopen(dated, QStringLiteral("par1"), id);
}

void TMainFrm::cxLookupComboBox1PropertiesChange()
{
    setParamAndReopen(m_dm->mqryExchangeRate, QStringLiteral("par1"), selectedCurrency());
}

void TMainFrm::cxRadioButton1Click()
{
    for (const KindInfo &info : kinds())
        if (info.radio->isChecked())
            m_activeKind = info.kind;
    cxLookupComboBox1->setEnabled(m_activeKind == ExchangeRates);
    const bool search = m_activeKind != VAT && m_activeKind != Countries;
    cxDateEdit1->setEnabled(search);
    cxButton1->setEnabled(search);
    const KindInfo &info = kindInfo(m_activeKind);
    cxGrid1->setCurrentWidget(info.level);
    if (info.refresh && m_dm)
        (this->*info.refresh)();
    m_settings.ActData = m_activeKind;
}

void TMainFrm::refreshPanel()
{
    cxRadioButton1Click();
}

void TMainFrm::reopenKind(Kind kind, const QString &focusId)
{
    alignStoreCountry();
    Query *countries = m_dm->myqryCountry;
    const bool any = countries->RecNo() >= 0;
    Query *query = kindQuery(kind);
    switch (kind) {
    case ExchangeRates:
        ++m_ownReopens;
        {
            const auto done = qScopeGuard([this] { --m_ownReopens; });
            query->Close();
            query->setParam(QStringLiteral("par2"), any ? countries->FieldByName(QStringLiteral("NumericCode")).AsInteger() : 0);
            query->setParam(QStringLiteral("par1"), selectedCurrency());
            query->Open();
        }
        break;
    case Countries:
        ++m_ownReopens;
        {
            const auto done = qScopeGuard([this] { --m_ownReopens; });
            query->Reopen();
        }
        alignStoreCountry();
        break;
    default:
        setParamAndReopen(query, QStringLiteral("par1"), any ? countries->FieldByName(QStringLiteral("ID")).AsString() : QString());
        break;
    }
    if (!focusId.isEmpty())
        query->Locate(query->fieldIndex(QStringLiteral("id")) >= 0 ? QStringLiteral("id") : QStringLiteral("ID"), focusId);
    refreshPanel();
}

void TMainFrm::watchForeignReopen(Query *query)
{
    connect(query, &Query::reset, this, [this] {
        if (m_ownReopens > 0 || m_realignPending)
            return;
        m_realignPending = true;
        QTimer::singleShot(0, this, [this] { guarded([this] { realignLists(); }); });
    });
}

void TMainFrm::realignLists()
{
    m_realignPending = false;
    // A hidden window realigns when it is shown again.
    if (m_firstShow || !isVisible()) {
        m_listsStale = true;
        return;
    }
    m_listsStale = false;
    cxImageComboBox1PropertiesChange();
}
