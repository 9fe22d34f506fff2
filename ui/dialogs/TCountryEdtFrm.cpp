#include "ui/dialogs/TCountryEdtFrm.h"

#include "ui/dialogs/FlagImageEdit.h"
#include "localization/Localizer.h"
#include "ui/widgets/MessageBox.h"
#include "platform/RecordId.h"
#include "store/Tdm.h"
#include "platform/TessaranError.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

struct GridRow
{
    const char *field;
    const char *captionKey;   // the caption's localization key; empty: the field's display label
    bool visible;
};

const GridRow Rows[] = {
    {"CountryName_International", "String.Country_international", true},
    {"CountryName_National", "String.Country_national", true},
    {"Currency_International", "String.Currency_international", true},
    {"CurrencyShrt_International", "String.Currency_short_international", true},
    {"Currency_National", "String.Currency_national", true},
    {"CurrencyShrt_National", "String.Currency_short_national", true},
    {"LetterCode", "String.Char_code", true},
    {"NumericCode", "String.Num_code", true},
    {"NationalLanguage_National", "", true},
    {"NationalLanguage_International", "", true},
    {"id", "", false},
    {"FlagIcon", "", false},
    {"MinimumWageInDay", "", false},
    {"MinimumWageType", "", false},
};

// The rows the grid edits as text; the flag has its own editor.
bool isTextRow(const GridRow &row)
{
    return qstrcmp(row.field, "FlagIcon") != 0;
}

} // namespace

TCountryEdtFrm::TCountryEdtFrm(Tdm &store, QWidget *parent)
    : EditDialog(store, QStringLiteral("CountryEdtFrm"), QStringLiteral("Редактирование страны/валюты"), QSize(391, 234),
                 QStringLiteral("cxButton1"), QStringLiteral("cxButton2"), parent)
    , cxDBVerticalGrid1(new QTableWidget(int(std::size(Rows)), 1, this))
    , cxDBImage1(new FlagImageEdit(this))
{
    cxDBVerticalGrid1->setObjectName(QStringLiteral("cxDBVerticalGrid1"));
    cxDBVerticalGrid1->horizontalHeader()->hide();
    cxDBVerticalGrid1->horizontalHeader()->setStretchLastSection(true);
    cxDBVerticalGrid1->verticalHeader()->setFixedWidth(199);
    cxDBVerticalGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    cxDBVerticalGrid1->verticalHeader()->setDefaultSectionSize(17);
    cxDBVerticalGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cxDBVerticalGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cxDBVerticalGrid1->setFixedHeight(185);
    cxDBVerticalGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int row = 0; row < int(std::size(Rows)); ++row) {
        cxDBVerticalGrid1->setVerticalHeaderItem(row, new QTableWidgetItem(QLatin1String(Rows[row].field)));
        cxDBVerticalGrid1->setItem(row, 0, new QTableWidgetItem);
        cxDBVerticalGrid1->setRowHidden(row, !Rows[row].visible);
    }
    cxDBImage1->setObjectName(QStringLiteral("cxDBImage1"));
    cxDBImage1->setFixedSize(33, 33);
    rows()->setContentsMargins(0, 0, 0, 0);
    rows()->addWidget(cxDBVerticalGrid1, 0, 0, 1, 2);
    rows()->addWidget(cxDBImage1, 1, 0);
    rows()->setColumnStretch(1, 1);
    connect(store.myqryCountry, &Query::displayLabelChanged, this, &TCountryEdtFrm::showLanguageCaptions);
}

int TCountryEdtFrm::rowOf(const QString &fieldName) const
{
    for (int row = 0; row < int(std::size(Rows)); ++row) {
        if (fieldName.compare(QLatin1String(Rows[row].field), Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

void TCountryEdtFrm::Localize(TQZDLocalizer &localizer)
{
    setWindowTitle(localizer.GetValueEx(QStringLiteral("String.Country"), true));
    cancelButton()->setText(localizer.GetValueEx(QStringLiteral("Button.Cancel"), true));
    for (int row = 0; row < int(std::size(Rows)); ++row) {
        if (*Rows[row].captionKey != '\0')
            cxDBVerticalGrid1->verticalHeaderItem(row)->setText(localizer.GetValueEx(QLatin1String(Rows[row].captionKey), true));
    }
    cxDBImage1->localize(localizer.GetValueEx(QStringLiteral("String.Load"), true),
                         localizer.GetValueEx(QStringLiteral("String.Flag"), true),
                         QStringLiteral("%1 (*.ico *.png *.svg);;%2 (*)")
                             .arg(localizer.GetValueEx(QStringLiteral("String.Flag_files"), true),
                                  localizer.GetValueEx(QStringLiteral("Message.AllFiles"), true)));
}

void TCountryEdtFrm::showLanguageCaptions()
{
    Query *countries = store().myqryCountry;
    if (!countries->Active())
        return;
    for (int row = 0; row < int(std::size(Rows)); ++row) {
        if (*Rows[row].captionKey == '\0')
            cxDBVerticalGrid1->verticalHeaderItem(row)->setText(countries->FieldByName(QLatin1String(Rows[row].field)).DisplayLabel());
    }
}

void TCountryEdtFrm::showEvent(QShowEvent *event)
{
    showLanguageCaptions();
    readRow();
    EditDialog::showEvent(event);
}

void TCountryEdtFrm::readRow()
{
    Query *countries = store().myqryCountry;
    for (int row = 0; row < int(std::size(Rows)); ++row) {
        if (isTextRow(Rows[row]))
            cxDBVerticalGrid1->item(row, 0)->setText(countries->FieldByName(QLatin1String(Rows[row].field)).AsString());
    }
    cxDBImage1->setFlag(countries->FieldByName(QStringLiteral("FlagIcon")).AsBytes());
    cxDBVerticalGrid1->setCurrentCell(0, 0);
}

void TCountryEdtFrm::checkRow() const
{
    const QString letterCode = cxDBVerticalGrid1->item(rowOf(QStringLiteral("LetterCode")), 0)->text().trimmed();
    static const QRegularExpression threeLetters(QStringLiteral("^[A-Z]{3}$"));
    if (!letterCode.isEmpty() && !threeLetters.match(letterCode).hasMatch())
        throw TessaranError(QStringLiteral("The letter code \"%1\" is not three Latin capital letters (such as EUR)")
                                .arg(letterCode));
    const QString numericCode = cxDBVerticalGrid1->item(rowOf(QStringLiteral("NumericCode")), 0)->text().trimmed();
    bool isNumber = true;
    const int code = numericCode.isEmpty() ? 0 : numericCode.toInt(&isNumber, 10);
    if (!isNumber || code < 0 || code > 999)
        throw TessaranError(QStringLiteral("The numeric code \"%1\" is not a whole number from 0 to 999").arg(numericCode));
}

void TCountryEdtFrm::writeRow()
{
    Query *countries = store().myqryCountry;
    for (int row = 0; row < int(std::size(Rows)); ++row) {
        if (!isTextRow(Rows[row]))
            continue;
        Field field = countries->FieldByName(QLatin1String(Rows[row].field));
        const QString text = cxDBVerticalGrid1->item(row, 0)->text().trimmed();
        if (text == field.AsString())
            continue;
        // An emptied number is no number; an emptied text an empty text.
        const bool number = field.def().kind == FieldDef::Kind::Integer;
        field.setValue(text.isEmpty() && number ? QVariant() : number ? QVariant(text.toInt()) : QVariant(text));
    }
    Field flag = countries->FieldByName(QStringLiteral("FlagIcon"));
    if (cxDBImage1->flag() != flag.AsBytes())
        flag.setValue(cxDBImage1->flag());
    Field id = countries->FieldByName(QStringLiteral("ID"));
    if (countries->state() == Query::State::Insert && id.AsString().isEmpty())
        id.setValue(NewRecordID());
}

void TCountryEdtFrm::accept()
{
    try {
        checkRow();
        writeRow();
        store().myqryCountry->Post();
    } catch (const TessaranError &error) {
        // The row stays in insert or edit state with what the user typed.
        MessageBox::critical(this, windowTitle(), error.message());
        return;
    }
    EditDialog::accept();
}
