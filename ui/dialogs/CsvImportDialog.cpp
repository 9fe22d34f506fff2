/*
 * A modal dialog for importing a CSV text into a store table. It shows the file and its
 * destination, offers the separator, decimal point, date format and header choices, previews the
 * start of the text, and maps each import target to a CSV column. setFile must come first: it sets
 * the detected choices without a refresh for each, builds one mapping box per target, then
 * refreshes once. Each later change of a choice calls refresh, which parses the preview again and
 * refills the mapping boxes. layout, header and plan read the final choices back.
 */
#include "ui/dialogs/CsvImportDialog.h"

#include "localization/LocalizationKeys.h"
#include "localization/Localizer.h"
#include "platform/TessaranError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The choices of a character, each captioned by a localization key.
const QList<QPair<const char *, QChar>> Separators = {{LocalizationKeys::Csv_Comma, QLatin1Char(',')},
                                                       {LocalizationKeys::Csv_Semicolon, QLatin1Char(';')},
                                                       {LocalizationKeys::Csv_Tab, QLatin1Char('\t')},
                                                       {LocalizationKeys::Csv_Bar, QLatin1Char('|')}};
const QList<QPair<const char *, QChar>> DecimalPoints = {{LocalizationKeys::Csv_Point, QLatin1Char('.')},
                                                          {LocalizationKeys::Csv_Comma, QLatin1Char(',')}};

QString text(TQZDLocalizer &localizer, const char *key)
{
    return localizer.GetValueEx(QLatin1String(key), true);
}

// Each item carries its character as data, which layout() reads back and choose() selects by.
QComboBox *choiceBox(QWidget *parent, TQZDLocalizer &localizer, const char *name,
                     const QList<QPair<const char *, QChar>> &choices)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const auto &[key, character] : choices)
        box->addItem(text(localizer, key), QVariant(character));
    return box;
}

// A value that no item holds leaves the box's present choice as it is.
void choose(QComboBox *box, const QVariant &value)
{
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

CsvImportDialog::CsvImportDialog(TQZDLocalizer &localizer, QWidget *parent)
    : QDialog(parent)
    , fileLabel(new QLabel(this))
    , destinationLabel(new QLabel(this))
    , separatorBox(choiceBox(this, localizer, "separatorBox", Separators))
    , decimalBox(choiceBox(this, localizer, "decimalBox", DecimalPoints))
    , dateFormatBox(new QComboBox(this))
    , headerBox(new QCheckBox(text(localizer, LocalizationKeys::Csv_Header), this))
    , preview(new QTableWidget(this))
    , m_columnCaption(text(localizer, LocalizationKeys::Csv_Column))
    , m_noColumn(text(localizer, LocalizationKeys::Csv_None))
    , m_mapping(new QFormLayout)
    , m_problem(new QLabel(this))
{
    setObjectName(QStringLiteral("CsvImportDialog"));
    setWindowTitle(text(localizer, LocalizationKeys::Csv_ImportTitle));
    setModal(true);
    fileLabel->setObjectName(QStringLiteral("fileLabel"));
    destinationLabel->setObjectName(QStringLiteral("destinationLabel"));
    dateFormatBox->setObjectName(QStringLiteral("dateFormatBox"));
    // Editable, so that a format not in the list can be typed.
    dateFormatBox->setEditable(true);
    headerBox->setObjectName(QStringLiteral("headerBox"));
    preview->setObjectName(QStringLiteral("preview"));
    preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview->verticalHeader()->setVisible(false);
    m_problem->setObjectName(QStringLiteral("problemLabel"));
    m_problem->setStyleSheet(QStringLiteral("color: #ff0000"));
    m_problem->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(text(localizer, LocalizationKeys::Csv_Separator), separatorBox);
    form->addRow(text(localizer, LocalizationKeys::Csv_DecimalSeparator), decimalBox);
    form->addRow(text(localizer, LocalizationKeys::Csv_DaysWrittenAs), dateFormatBox);
    form->addRow(QString(), headerBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel);
    layout->addWidget(destinationLabel);
    layout->addLayout(form);
    layout->addWidget(preview, 1);
    layout->addLayout(m_mapping);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    resize(720, 520);

    // Every change of a choice parses the preview again; the editable date box reports each
    // keystroke.
    connect(separatorBox, &QComboBox::currentIndexChanged, this, &CsvImportDialog::refresh);
    connect(decimalBox, &QComboBox::currentIndexChanged, this, &CsvImportDialog::refresh);
    connect(dateFormatBox, &QComboBox::currentTextChanged, this, &CsvImportDialog::refresh);
    connect(headerBox, &QCheckBox::toggled, this, &CsvImportDialog::refresh);
}

void CsvImportDialog::setFile(const QString &fileName, const QString &text, StoreChange::Table table,
                              const CsvLayout &detected, const QList<int> &columns, const QStringList &targetCaptions,
                              const QString &destination)
{
    m_text = text;
    m_table = table;
    fileLabel->setText(fileName);
    destinationLabel->setText(destination);
    // Signals are held while the detected layout is put in, so that refresh does not run for each
    // box with a half-set layout. The single refresh at the end does that work.
    for (QComboBox *box : {separatorBox, decimalBox})
        box->blockSignals(true);
    dateFormatBox->blockSignals(true);
    headerBox->blockSignals(true);
    choose(separatorBox, QVariant(detected.format.separator));
    choose(decimalBox, QVariant(detected.format.decimalPoint));
    dateFormatBox->clear();
    dateFormatBox->addItems(CsvDetection::dateFormats());
    dateFormatBox->setCurrentText(detected.format.dateFormat);
    headerBox->setChecked(detected.header);
    for (QComboBox *box : {separatorBox, decimalBox})
        box->blockSignals(false);
    dateFormatBox->blockSignals(false);
    headerBox->blockSignals(false);

    // removeRow also deletes the row's label and box, so the old mapping boxes are gone before the
    // list of them is cleared.
    while (m_mapping->rowCount() > 0)
        m_mapping->removeRow(0);
    mappingBoxes.clear();
    const QList<CsvImport::Target> targets = CsvImport::targets(table);
    for (qsizetype t = 0; t < targets.size(); ++t) {
        auto *box = new QComboBox(this);
        box->setObjectName(QStringLiteral("mapping%1").arg(t));
        // The property keeps the wanted CSV column apart from the items, which refresh clears and
        // refills. A column of 5 is kept while a separator gives only 3 columns, and is chosen
        // again once one gives 6. A target with no column given gets -1.
        box->setProperty("column", columns.value(t, -1));
        connect(box, &QComboBox::currentIndexChanged, box, [box] { box->setProperty("column", box->currentData()); });
        m_mapping->addRow(targetCaptions.value(t, targets.at(t).name), box);
        mappingBoxes << box;
    }
    refresh();
}

CsvLayout CsvImportDialog::layout() const
{
    CsvLayout chosen;
    chosen.format.separator = separatorBox->currentData().toChar();
    chosen.format.decimalPoint = decimalBox->currentData().toChar();
    chosen.format.dateFormat = dateFormatBox->currentText();
    chosen.header = headerBox->isChecked();
    return chosen;
}

QStringList CsvImportDialog::header() const
{
    // The first sample record's fields when the header box is ticked; otherwise an empty list.
    return headerBox->isChecked() && !m_sample.isEmpty() ? m_sample.first().fields : QStringList();
}

CsvImport::Plan CsvImportDialog::plan() const
{
    CsvImport::Plan chosen;
    chosen.table = m_table;
    chosen.layout = layout();
    // One column per target, in the order of the targets, with -1 where the box shows no column.
    for (QComboBox *box : mappingBoxes)
        chosen.columns << box->currentData().toInt();
    return chosen;
}

void CsvImportDialog::refresh()
{
    const CsvLayout chosen = layout();
    m_problem->clear();
    try {
        // The start of the file is enough to show; the import reads it whole.
        qsizetype end = 0;
        // Each search starts past the last break, so the loop finds the break that ends line
        // PreviewLines + 2. A text with fewer lines leaves end at -1 and is parsed whole. The
        // parsed records are then cut to PreviewLines + 1.
        for (int lines = 0; lines <= PreviewLines + 1 && end >= 0; ++lines)
            end = m_text.indexOf(QLatin1Char('\n'), end + (lines > 0 ? 1 : 0));
        m_sample = CsvTable::records(end < 0 ? QStringView(m_text) : QStringView(m_text).left(end), chosen.format.separator)
                       .mid(0, PreviewLines + 1);
    } catch (const TessaranError &error) {
        // A parse error empties the sample and is shown in the red label, so the preview shows an
        // empty table.
        m_sample.clear();
        m_problem->setText(error.message());
    }
    // The widest record sets the column count, so a ragged row loses no field.
    qsizetype width = 0;
    for (const CsvTable::Record &record : m_sample)
        width = std::max(width, record.fields.size());
    QStringList names;
    for (qsizetype c = 0; c < width; ++c) {
        const QString named = chosen.header && !m_sample.isEmpty() ? m_sample.first().fields.value(c) : QString();
        // Header cells name the columns only when the header box is ticked. An empty cell, or no
        // header at all, gives the numbered caption, counting from 1.
        names << (named.isEmpty() ? m_columnCaption.arg(c + 1) : named);
    }
    const qsizetype first = chosen.header ? 1 : 0;
    preview->clear();
    preview->setColumnCount(int(width));
    // With the header ticked on an empty sample the count would be -1, so it is held at 0.
    preview->setRowCount(int(std::max<qsizetype>(0, m_sample.size() - first)));
    preview->setHorizontalHeaderLabels(names);
    for (qsizetype r = first; r < m_sample.size(); ++r)
        for (qsizetype c = 0; c < m_sample.at(r).fields.size(); ++c)
            preview->setItem(int(r - first), int(c), new QTableWidgetItem(m_sample.at(r).fields.at(c)));
    for (QComboBox *box : mappingBoxes) {
        const int column = box->property("column").toInt();
        // Blocked so that clearing and refilling do not fire currentIndexChanged and overwrite the
        // remembered column with the -1 of the none item. choose then restores that column if it
        // still exists; otherwise the box shows none.
        const QSignalBlocker keep(box);
        box->clear();
        box->addItem(m_noColumn, -1);
        for (qsizetype c = 0; c < width; ++c)
            box->addItem(names.at(c), int(c));
        choose(box, column);
    }
}
