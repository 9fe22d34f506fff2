/*
 * Adds CSV export and import commands for the active kind's list to the File menu and to every
 * grid's context menu. Each handler is wrapped so that a TessaranError becomes an error box.
 * exportList writes the list's shown columns in the format of the chosen filter. importList reads
 * a file, detects its layout and takes a column mapping from memory or guesses one. The user
 * adjusts it in CsvImportDialog, and the records are then checked, the mapping remembered and the
 * records written into the store.
 */
#include "ui/CsvCommands.h"

#include "csv/CsvText.h"
#include "exchange/ImportMemory.h"
#include "exchange/ListExport.h"
#include "localization/LocalizationKeys.h"
#include "localization/Localizer.h"
#include "platform/TessaranError.h"
#include "store/Query.h"
#include "store/Selection.h"
#include "store/Tdm.h"
#include "ui/KindTable.h"
#include "ui/MainWindow.h"
#include "ui/dialogs/CsvImportDialog.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ModalDialog.h"

#include "ui/widgets/LookupComboBox.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

namespace {

QAction *command(QObject *owner, const char *name)
{
    // The action is parented to the owner, which deletes it. Its object name is all it carries
    // until the caption pass gives it text.
    auto *action = new QAction(owner);
    action->setObjectName(QLatin1String(name));
    return action;
}

// The caption a kind's grid shows for a field, in the current language; the field's
// display label for a column the grid does not caption.
QString captionOf(TMainFrm &window, const KindDescriptor &kind, const Query &query, const QString &field)
{
    // The lookup order is the kind's own grid caption, then the field's display label, then the
    // raw field name, so every column gets some heading.
    for (const KindDescriptor::FieldCaption &caption : kind.gridCaptions)
        if (field == QLatin1String(caption.field))
            return caption.caption.text(*window.localizer());
    const int index = query.fieldIndex(field);
    const QString label = index < 0 ? QString() : query.fieldDef(index).displayLabel;
    return label.isEmpty() ? field : label;
}

// The columns the list shows, as the export writes them: a rate's nominal too, so that
// the file reads back as it was; no flag, and the identifier only where it is shown.
QList<ExportColumn> exportColumns(TMainFrm &window, const KindDescriptor &kind, const Query &query)
{
    QList<ExportColumn> columns;
    for (const char *each : kind.columns) {
        const QString field = QLatin1String(each);
        // FlagIcon is always left out, and ID is left out unless the window is in developer mode.
        if (field == QLatin1String("FlagIcon") || (field == QLatin1String("ID") && !window.IsDevMode()))
            continue;
        columns << ExportColumn{field, captionOf(window, kind, query, field)};
    }
    // Exchange rates also get ToNumberUnits, captioned with the unit string, after the listed
    // columns.
    if (kind.kind == StoreChange::Table::ExchangeRates)
        columns << ExportColumn{QStringLiteral("ToNumberUnits"),
                                window.localizer()->GetValueEx(QStringLiteral("String.Unit"), true)};
    return columns;
}

// The targets' captions in the current language, as the list's grid names them.
QStringList targetCaptions(TMainFrm &window, const KindDescriptor &kind, const Query &query)
{
    // Exchange rates and minimum wage name three columns, VAT names the value and the description,
    // and every other kind names a date and a value.
    switch (kind.kind) {
    case StoreChange::Table::ExchangeRates:
        return {captionOf(window, kind, query, QStringLiteral("DayDate")),
                captionOf(window, kind, query, QStringLiteral("FromNumberUnits")),
                window.localizer()->GetValueEx(QStringLiteral("String.Unit"), true)};
    case StoreChange::Table::MinimumWage:
        return {captionOf(window, kind, query, QStringLiteral("DayDate")), captionOf(window, kind, query, QStringLiteral("mValue")),
                captionOf(window, kind, query, QStringLiteral("mValueInDay"))};
    case StoreChange::Table::VAT:
        return {captionOf(window, kind, query, QStringLiteral("mvalue")),
                captionOf(window, kind, query, QStringLiteral("Description"))};
    default:
        return {captionOf(window, kind, query, QStringLiteral("DayDate")), captionOf(window, kind, query, QStringLiteral("mvalue"))};
    }
}

} // namespace

CsvCommands::CsvCommands(TMainFrm &window)
    : QObject(&window)
    , m_window(window)
    , m_export(command(&window, "csvExportAction"))
    , m_import(command(&window, "csvImportAction"))
{
    // Registering the caption pass gives both actions their text at each caption pass.
    window.addCaptionPass([this] { localize(); });
    // In the File menu before its last separator (the exit), and in every grid's context menu.
    QMenu *file = window.dxBarSubItem11;
    QAction *exitSeparator = nullptr;
    // Keeps the last separator found. With no separator, exitSeparator stays null and
    // insertActions appends the actions at the end.
    for (QAction *action : file->actions())
        if (action->isSeparator())
            exitSeparator = action;
    file->insertActions(exitSeparator, {m_export, m_import});
    for (const KindDescriptor &kind : KindDescriptor::all())
        if (auto *context = window.findChild<QMenu *>(QLatin1String(kind.contextMenu))) {
            context->addSeparator();
            context->addActions({m_export, m_import});
        }
    // Builds one slot for each handler. A TessaranError is shown in a critical box titled with the
    // window title, and any other exception is not caught here.
    const auto guarded = [this](void (CsvCommands::*run)()) {
        return [this, run] {
            try {
                (this->*run)();
            } catch (const TessaranError &error) {
                MessageBox::critical(&m_window, m_window.windowTitle(), error.message());
            }
        };
    };
    connect(m_export, &QAction::triggered, this, guarded(&CsvCommands::exportList));
    connect(m_import, &QAction::triggered, this, guarded(&CsvCommands::importList));
}

void CsvCommands::localize()
{
    m_export->setText(caption(LocalizationKeys::Csv_Export));
    m_import->setText(caption(LocalizationKeys::Csv_Import));
}

QString CsvCommands::caption(const char *key) const
{
    return m_window.localizer()->GetValueEx(QLatin1String(key), true);
}

QString CsvCommands::formFilter(const char *key) const
{
    return caption(key) + QStringLiteral(" (*.csv)");
}

void CsvCommands::exportList()
{
    const KindDescriptor &kind = KindDescriptor::of(m_window.activeKind());
    const Query &query = *m_window.kindQuery(kind.kind);
    QFileDialog dialog(&m_window, caption(LocalizationKeys::Csv_Export));
    dialog.setObjectName(QStringLiteral("csvExportFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString forSpreadsheet = formFilter(LocalizationKeys::Csv_ForSpreadsheet);
    dialog.setNameFilters({formFilter(LocalizationKeys::Csv_ForPrograms), forSpreadsheet});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (ModalDialog::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The format is chosen by comparing the text of the selected filter with the spreadsheet
    // filter. Any other choice writes the format for programs.
    const CsvFormat format = dialog.selectedNameFilter() == forSpreadsheet ? CsvFormat::forSpreadsheet()
                                                                           : CsvFormat::forPrograms();
    ListExport::save(dialog.selectedFiles().first(), ListExport::csv(query, exportColumns(m_window, kind, query), format),
                     format);
}

void CsvCommands::importList()
{
    const KindDescriptor &kind = KindDescriptor::of(m_window.activeKind());
    // This is refused before any dialog opens, and the guard shows the message.
    if (kind.kind == StoreChange::Table::Countries)
        throw TessaranError(QStringLiteral("The country list is not imported from CSV: choose a list of the country"));
    Tdm &store = *m_window.dm();
    const Query &query = *m_window.kindQuery(kind.kind);

    QFileDialog chooser(&m_window, caption(LocalizationKeys::Csv_Import));
    chooser.setObjectName(QStringLiteral("csvImportFileDialog"));
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilters(
        {QStringLiteral("CSV (*.csv *.txt)"), caption(LocalizationKeys::Message_AllFiles) + QStringLiteral(" (*)")});
    if (ModalDialog::exec(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString path = chooser.selectedFiles().first();
    const QString text = CsvText::readFile(path);

    const CsvLayout detected = CsvDetection::detect(text);
    // Only the first SampleRecords records are parsed for the memory lookup and the guess.
    const QList<CsvTable::Record> start = CsvTable::records(text, detected.format.separator).mid(0, CsvDetection::SampleRecords);
    const QStringList header = detected.header && !start.isEmpty() ? start.first().fields : QStringList();
    // value(0) gives an empty record when the file has no records, so the field count is then 0.
    QList<int> columns = ImportMemory::recall(kind.kind, header, int(start.value(0).fields.size()));
    const QStringList captions = targetCaptions(m_window, kind, query);
    // A remembered mapping whose length differs from the kind's targets is dropped. A fresh guess
    // is then made from the data rows, with each target offered under its one caption.
    if (columns.size() != CsvImport::targets(kind.kind).size()) {
        QList<QStringList> names;
        for (const QString &caption : captions)
            names << QStringList{caption};
        columns = CsvImport::guessColumns(kind.kind, start.mid(detected.header ? 1 : 0), detected, header, names);
    }
    QString destination = caption(LocalizationKeys::Csv_Into)
                              .arg(caption(kind.radioKey), store.selection()->rowCountryName());
    // For exchange rates, the destination also names the country's letter code and the text shown
    // in the window's currency combo box.
    if (kind.kind == StoreChange::Table::ExchangeRates)
        destination = caption(LocalizationKeys::Csv_Against)
                          .arg(destination, store.myqryCountry->FieldByName(QStringLiteral("LetterCode")).AsString(),
                               m_window.cxLookupComboBox1->currentText());

    CsvImportDialog dialog(*m_window.localizer(), &m_window);
    dialog.setFile(path, text, kind.kind, detected, columns, captions, destination);
    if (ModalDialog::exec(dialog) != QDialog::Accepted)
        return;
    const CsvImport::Plan plan = dialog.plan();
    // The whole file is parsed again with the layout the dialog settled on, not the detected one.
    const CsvImport::Checked checked = CsvImport::check(CsvImport::records(text, plan.layout), plan);
    // The mapping is remembered once checking has returned and before anything is written. It is
    // keyed by the kind and the header the dialog reports.
    ImportMemory::remember(kind.kind, plan.columns, dialog.header());
    // Records are written against the currency selected now.
    CsvImport::write(store, plan, checked, store.selection()->currency());
    MessageBox::information(&m_window, m_window.windowTitle(),
                            QStringLiteral("%1 lines were imported from %2").arg(checked.lines).arg(path));
}
