/*
 * Edits the country list's current row in a one-column grid whose rows come from the Rows table,
 * with a flag editor below the grid. Each time the dialog is shown it sets the captions, then
 * copies every text field and the flag into the widgets. On OK it checks the typed texts, writes
 * the changed values back into the row and posts it, and it stays open on any problem. Captions
 * come from two sources: localization keys through Localize, and the query's display labels
 * through showLanguageCaptions. fitGrid resizes the grid after captions change. Column definitions
 * of the query supply the text limits, both for the editors through LimitedDelegate and for the
 * checks.
 */
#include "ui/dialogs/TCountryEdtFrm.h"

#include "ui/dialogs/FlagImageEdit.h"
#include "localization/Localizer.h"
#include "ui/widgets/MessageBox.h"
#include "platform/RecordId.h"
#include "store/Tdm.h"
#include "platform/TessaranError.h"
#include "ui/dialogs/FieldChecks.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// Describes one grid row: the query field it shows, where its caption comes from, whether the row
// is shown, and the required flag that rowProblem passes to the text check.
struct GridRow
{
    const char *field;
    const char *captionKey;   // the caption's localization key; empty: the field's display label
    bool visible;
    bool required = false;
};

// The order of this array is the grid's row order. rowOf and every loop index rows by their
// position here. Hidden rows still get items, and all of them except FlagIcon are read, checked
// and written like the visible rows.
const GridRow Rows[] = {
    {"CountryName_International", "String.Country_international", true, true},
    {"CountryName_National", "String.Country_national", true},
    {"Currency_International", "String.Currency_international", true},
    {"CurrencyShrt_International", "String.Currency_short_international", true},
    {"Currency_National", "String.Currency_national", true},
    {"CurrencyShrt_National", "String.Currency_short_national", true},
    {"LetterCode", "String.Char_code", true, true},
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

// Text editors of the grid take no more characters than the row's column.
class LimitedDelegate : public QStyledItemDelegate
{
public:
    // The callback maps a grid row to a character limit, where 0 means no limit.
    LimitedDelegate(std::function<int(int)> maxLength, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_maxLength(std::move(maxLength))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *line = qobject_cast<QLineEdit *>(editor);
        // Example: a LetterCode column of text size 3 gives an editor that takes three characters.
        // A limit of 0 (inactive query or non-text column), or an editor that is not a QLineEdit,
        // leaves the editor as the base delegate made it.
        const int limit = m_maxLength(index.row());
        if (line && limit > 0)
            line->setMaxLength(limit);
        return editor;
    }

private:
    std::function<int(int)> m_maxLength;
};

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
    // Row headers as wide as their longest caption, rows as high as a line of text:
    // the grid is as large as its rows, so no caption is cut and the flag below it
    // covers none.
    cxDBVerticalGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cxDBVerticalGrid1->verticalHeader()->setMinimumWidth(199);
    cxDBVerticalGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cxDBVerticalGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Any click or key starts editing, so each value cell behaves like a plain input.
    cxDBVerticalGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The limit is looked up each time an editor opens, so it follows the query's current column
    // definitions.
    cxDBVerticalGrid1->setItemDelegate(new LimitedDelegate([this](int row) { return maxLength(row); }, this));
    // Each header starts as the raw field name. Localize or showLanguageCaptions replaces it
    // later.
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
    rows()->setRowStretch(0, 1);
    fitGrid();
    // Display labels can change while the dialog exists. The headers of rows without a
    // localization key follow them.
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

// Example: a Text column of size 50 gives 50. An Integer column gives 0, and so does an inactive
// query or a row outside Rows, so no limit is applied.
int TCountryEdtFrm::maxLength(int row) const
{
    Query *countries = store().myqryCountry;
    if (row < 0 || row >= int(std::size(Rows)) || !countries->Active())
        return 0;
    const FieldDef &def = countries->FieldByName(QLatin1String(Rows[row].field)).def();
    return def.kind == FieldDef::Kind::Text ? def.size : 0;
}

void TCountryEdtFrm::fitGrid()
{
    QHeaderView *header = cxDBVerticalGrid1->verticalHeader();
    // Section sizes are recomputed first, so that the header's length and width reflect the new
    // caption texts.
    header->resizeSections(QHeaderView::ResizeToContents);
    const int frame = 2 * cxDBVerticalGrid1->frameWidth();
    // Example: ten shown rows of 22 pixels each and a 1-pixel frame give a minimum height of 220 +
    // 2 = 222.
    cxDBVerticalGrid1->setMinimumHeight(header->length() + frame);
    // Beside the captions, room for a value of a dozen characters at least.
    cxDBVerticalGrid1->setMinimumWidth(header->sizeHint().width() + fontMetrics().averageCharWidth() * 12 + frame);
    cxDBVerticalGrid1->updateGeometry();
}

void TCountryEdtFrm::Localize(TQZDLocalizer &localizer)
{
    setWindowTitle(localizer.GetValueEx(QStringLiteral("String.Country"), true));
    cancelButton()->setText(localizer.GetValueEx(QStringLiteral("Button.Cancel"), true));
    // Rows with an empty key keep their header here. showLanguageCaptions gives them the field's
    // display label instead.
    for (int row = 0; row < int(std::size(Rows)); ++row) {
        if (*Rows[row].captionKey != '\0')
            cxDBVerticalGrid1->verticalHeaderItem(row)->setText(localizer.GetValueEx(QLatin1String(Rows[row].captionKey), true));
    }
    // The file filter lists flag files by extension first, then all files, each with a localized
    // name.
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
    fitGrid();
}

void TCountryEdtFrm::showEvent(QShowEvent *event)
{
    // Captions are set first so that fitGrid sizes the grid before it appears. Values are then
    // read, and only after that does the base class show the dialog.
    showLanguageCaptions();
    readRow();
    EditDialog::showEvent(event);
}

void TCountryEdtFrm::readRow()
{
    Query *countries = store().myqryCountry;
    for (int row = 0; row < int(std::size(Rows)); ++row) {
        // Values are read again on every show, so the grid holds the row the command has just
        // inserted or chosen to edit, not what an earlier showing left behind.
        if (isTextRow(Rows[row]))
            cxDBVerticalGrid1->item(row, 0)->setText(countries->FieldByName(QLatin1String(Rows[row].field)).AsString());
    }
    cxDBImage1->setFlag(countries->FieldByName(QStringLiteral("FlagIcon")).AsBytes());
    cxDBVerticalGrid1->setCurrentCell(0, 0);
}

QPair<int, QString> TCountryEdtFrm::rowProblem() const
{
    // Values are trimmed, so leading and trailing spaces neither count toward the limit nor reach
    // the code checks. writeRow applies the same trim.
    const auto typed = [this](int row) { return cxDBVerticalGrid1->item(row, 0)->text().trimmed(); };
    for (int row = 0; row < int(std::size(Rows)); ++row) {
        if (!isTextRow(Rows[row]))
            continue;
        // First pass: each text row is checked against its column length and its required flag.
        // The first failure in Rows order is the one reported.
        const QString problem = FieldChecks::textProblem(typed(row), maxLength(row), Rows[row].required);
        if (!problem.isEmpty())
            return {row, problem};
    }
    const int letterRow = rowOf(QStringLiteral("LetterCode"));
    static const QRegularExpression threeLetters(QStringLiteral("^[A-Z]{3}$"));
    // Example: "eur" and "EURO" are refused, while "EUR" passes.
    if (!threeLetters.match(typed(letterRow)).hasMatch())
        return {letterRow, QStringLiteral("\"%1\" is not three Latin capital letters (such as EUR)").arg(typed(letterRow))};
    const int numericRow = rowOf(QStringLiteral("NumericCode"));
    const QString numericCode = typed(numericRow);
    bool isNumber = true;
    // An empty code counts as 0 and passes. "840" passes. "1000" is refused because it is above
    // 999, and "12a" because it is not a number.
    const int code = numericCode.isEmpty() ? 0 : numericCode.toInt(&isNumber, 10);
    if (!isNumber || code < 0 || code > 999)
        return {numericRow, QStringLiteral("\"%1\" is not a whole number from 0 to 999").arg(numericCode)};
    return {-1, QString()};
}

void TCountryEdtFrm::writeRow()
{
    Query *countries = store().myqryCountry;
    for (int row = 0; row < int(std::size(Rows)); ++row) {
        if (!isTextRow(Rows[row]))
            continue;
        Field field = countries->FieldByName(QLatin1String(Rows[row].field));
        const QString text = cxDBVerticalGrid1->item(row, 0)->text().trimmed();
        // Unchanged fields are left alone, so posting an edit sets only the fields whose trimmed
        // text differs.
        if (text == field.AsString())
            continue;
        // An emptied number is no number; an emptied text an empty text.
        const bool number = field.def().kind == FieldDef::Kind::Integer;
        // Example: an Integer column typed "" becomes null and "12" becomes 12. A text column
        // typed "" becomes an empty string.
        field.setValue(text.isEmpty() && number ? QVariant() : number ? QVariant(text.toInt()) : QVariant(text));
    }
    Field flag = countries->FieldByName(QStringLiteral("FlagIcon"));
    if (cxDBImage1->flag() != flag.AsBytes())
        flag.setValue(cxDBImage1->flag());
    // A new row without an id gets one from NewRecordID before Post. An edited row keeps its id.
    Field id = countries->FieldByName(QStringLiteral("ID"));
    if (countries->state() == Query::State::Insert && id.AsString().isEmpty())
        id.setValue(NewRecordID());
}

void TCountryEdtFrm::accept()
{
    const QPair<int, QString> problem = rowProblem();
    // On a problem, the offending cell is selected and refuse names the field by the row's current
    // header caption.
    if (problem.first >= 0) {
        cxDBVerticalGrid1->setCurrentCell(problem.first, 0);
        refuse(cxDBVerticalGrid1, cxDBVerticalGrid1->verticalHeaderItem(problem.first)->text(), problem.second);
        return;
    }
    try {
        // writeRow only changes the row held by the query. Post stores it, and either step may
        // throw.
        writeRow();
        store().myqryCountry->Post();
    } catch (const TessaranError &error) {
        // The row stays in insert or edit state with what the user typed.
        MessageBox::critical(this, windowTitle(), error.message());
        return;
    }
    // Only a successful post closes the dialog.
    EditDialog::accept();
}
