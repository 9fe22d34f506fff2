// The country selector, the currency selector and the data kinds: each hands its
// choice to the store's selection, which reopens the lists; the window follows the
// selection's signals.
#include "ui/widgets/LookupComboBox.h"
#include "ui/MainWindow.h"

#include "ui/KindGrids.h"
#include "ui/KindTable.h"
#include "ui/RecordPanel.h"

#include "platform/IconFile.h"
#include "localization/ImageList.h"
#include "localization/Localizer.h"
#include "store/Query.h"
#include "store/Selection.h"
#include "store/Tdm.h"

#include <QCollator>
#include <QComboBox>
#include <QRadioButton>

namespace {

// Each word of this template that equals the name of a non-blob field of the country list is
// replaced, by plain substring replacement and in column order, with that field's text, so each
// selector caption holds the national name and both codes in this order.
const QString countryTemplate = QStringLiteral("CountryName_National LetterCode NumericCode");

// The locale of a language named in English ("Russian", "German"), for its collation.
QLocale languageLocale(const QString &language)
{
    // Walks every language of QLocale after AnyLanguage and compares its English name with the
    // given one; the first match wins.
    for (int code = QLocale::AnyLanguage + 1; code <= QLocale::LastLanguage; ++code)
        if (QLocale::languageToString(QLocale::Language(code)) == language)
            return QLocale(QLocale::Language(code));
    // A language with no matching English name falls back to the default locale, so collation then
    // follows the default locale's rules.
    return QLocale();
}

} // namespace

// Orders both selectors by the collation of the current interface language: the currency selector
// through its own sortFor, the country selector here by caption, ignoring case.
void TMainFrm::sortSelectors()
{
    const QLocale locale = languageLocale(QZDLocalizer1->CurrentLanguage());
    cxLookupComboBox1->sortFor(locale);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Item
    {
        QIcon icon;
        QString text;
        QVariant id;
    };
    QList<Item> items;
    for (int i = 0; i < cxImageComboBox1->count(); ++i)
        items << Item{cxImageComboBox1->itemIcon(i), cxImageComboBox1->itemText(i), cxImageComboBox1->itemData(i)};
    // A stable sort keeps captions that collate equal in their earlier order.
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item &a, const Item &b) { return collator.compare(a.text, b.text) < 0; });
    const QVariant selected = cxImageComboBox1->currentData();
    // Clearing and refilling would emit currentIndexChanged, which bindSelectors routes to
    // selectCountry; blocking keeps the transient empty or shifted choices from reaching the
    // store.
    const QSignalBlocker quiet(cxImageComboBox1);
    cxImageComboBox1->clear();
    for (const Item &item : std::as_const(items))
        cxImageComboBox1->addItem(item.icon, item.text, item.id);
    // The selection is found again by country id, not by index, because sorting moves rows; an id
    // that is no longer listed leaves no current item (index -1).
    cxImageComboBox1->setCurrentIndex(cxImageComboBox1->findData(selected));
}

// Wires the selector widgets, the kind choice and the panel's search button to their handlers;
// each handler runs inside guarded.
void TMainFrm::bindSelectors()
{
    connect(cxImageComboBox1, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { guarded([this] { cxImageComboBox1PropertiesChange(); }); });
    connect(cxLookupComboBox1, &LookupComboBox::editValueChanged, this,
            [this] { guarded([this] { cxLookupComboBox1PropertiesChange(); }); });
    connect(m_grids, &KindGrids::kindChosen, this, [this] { guarded([this] { cxRadioButton1Click(); }); });
    connect(cxBarEditItem1, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { guarded([this] { cxBarEditItem1Change(); }); });
    connect(m_panel, &RecordPanel::searchRequested, this, [this] { guarded([this] { cxButton1Click(); }); });
}

// Rebuilds the country selector from the store's country list, keeping the previously selected
// country when it is still listed.
void TMainFrm::ReloadCountryImageCombo()
{
    Query *countries = m_dm->myqryCountry;
    const QString selected = selectedCountryId();
    const int id = countries->fieldIndex(QStringLiteral("ID"));
    const int flag = countries->fieldIndex(QStringLiteral("FlagIcon"));
    {
        const QSignalBlocker quiet(cxImageComboBox1);
        cxImageComboBox1->clear();
        // The image list is emptied together with the selector so that each added image's index
        // matches the item built for the same row.
        ImageList1->clear();
        cxImageComboBox1->setIconSize(ImageList1->imageSize());
        for (int row = 0; row < countries->RecordCount(); ++row) {
            QString description = countryTemplate;
            for (int column = 0; column < countries->FieldCount(); ++column) {
                const FieldDef &def = countries->fieldDef(column);
                if (def.kind != FieldDef::Kind::Blob)
                    description.replace(def.name, fieldText(def, countries->rowValue(row, column)));
            }
            const QByteArray flagFile = countries->rowValue(row, flag).toByteArray();
            const QSize size = ImageList1->imageSize();
            // The flag image is built later by the image list; the lambda captures the flag bytes
            // and the size by value, so it does not read the query row again.
            const int imageIndex = ImageList1->addDeferred([flagFile, size] {
                QImage image = IconFile::imageOfSize(flagFile, size);
                if (image.isNull()) {
                    // A country without a flag keeps its place in the image list.
                    image = QImage(size, QImage::Format_ARGB32);
                    image.fill(Qt::transparent);
                }
                return image;
            });
            cxImageComboBox1->addItem(ImageList1->icon(imageIndex), description, countries->rowValue(row, id).toString());
        }
        // Reselecting happens before sorting; sortSelectors then keeps the choice by its id.
        cxImageComboBox1->setCurrentIndex(cxImageComboBox1->findData(selected));
        sortSelectors();
    }
    // The store's cursor ends on the last country, unless the selector already names
    // one: that stays the store's current country.
    if (cxImageComboBox1->currentIndex() >= 0)
        alignStoreCountry();
    else
        countries->Last();
}

// The current item's id, or an empty string when no item is current.
QString TMainFrm::selectedCountryId() const
{
    return cxImageComboBox1->currentData().toString();
}

void TMainFrm::alignStoreCountry()
{
    if (m_dm)
        m_dm->selection()->alignCountryRow();
}

// Currency numeric code; an edit value that is not a number gives 0, which runUpdate treats as no
// currency chosen.
int TMainFrm::selectedCurrency() const
{
    return cxLookupComboBox1->editValue().toInt();
}

void TMainFrm::setSelectedCurrency(int numericCode)
{
    cxLookupComboBox1->setEditValue(numericCode);
}

// Shows the selection's changes in the selectors. Each handler compares with what the selector
// already shows, and blocks the selector's signals while setting it, so a change does not echo
// back into the selection.
void TMainFrm::followSelection()
{
    Selection *selection = m_dm->selection();
    // Somebody else's choice shows in the selectors; the window's own is already there.
    connect(selection, &Selection::countryChanged, this, [this](const QString &countryId) {
        if (countryId != selectedCountryId()) {
            const QSignalBlocker quiet(cxImageComboBox1);
            cxImageComboBox1->setCurrentIndex(cxImageComboBox1->findData(countryId));
        }
    });
    connect(selection, &Selection::currencyChanged, this, [this](int numericCode) {
        if (numericCode != selectedCurrency()) {
            const QSignalBlocker quiet(cxLookupComboBox1);
            setSelectedCurrency(numericCode);
        }
    });
    // Only a reopened list of the active kind refreshes the panel; other kinds' lists are not on
    // the panel.
    connect(selection, &Selection::listReopened, this, [this](StoreChange::Table table) {
        if (table == m_activeKind)
            guarded([this] { refreshPanel(); });
    });
}

// The store's selection reopens the lists and announces the change; followSelection brings that
// announcement back to the window.
void TMainFrm::cxImageComboBox1PropertiesChange()
{
    m_dm->selection()->selectCountry(selectedCountryId());
}

void TMainFrm::cxLookupComboBox1PropertiesChange()
{
    m_dm->selection()->selectCurrency(selectedCurrency());
}

// m_activeKind must be set before refreshPanel, since refreshPanelOf does nothing for a kind other
// than the active one. The currency selector is enabled only for exchange rates, quick search only
// when the kind's descriptor allows it, and the chosen kind is kept in the settings as an int.
void TMainFrm::cxRadioButton1Click()
{
    m_activeKind = m_grids->checkedKind();
    cxLookupComboBox1->setEnabled(m_activeKind == Kind::ExchangeRates);
    const bool search = m_grids->entry(m_activeKind).descriptor->quickSearch;
    m_panel->setSearchEnabled(search);
    m_grids->showKind(m_activeKind);
    if (m_dm)
        m_dm->selection()->selectKind(m_activeKind);
    refreshPanel();
    m_settings.ActData = int(m_activeKind);
}

void TMainFrm::refreshPanel()
{
    refreshPanelOf(m_activeKind);
}

// An empty focusId is passed when the list had no current row.
void TMainFrm::reopenKind(Kind kind, const QString &focusId)
{
    m_dm->selection()->reopen(kind, focusId);
}
