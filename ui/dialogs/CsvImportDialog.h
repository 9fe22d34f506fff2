#pragma once

#include "exchange/CsvImport.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;
class TQZDLocalizer;

// The import's confirmation: the form detected in the file (separator, decimal separator,
// form of days, a header line), which the user confirms or corrects, a preview of the
// first lines as that form reads them, and which column holds which value of the list.
class CsvImportDialog : public QDialog
{
    Q_OBJECT

public:
    // How many lines the preview shows.
    static constexpr int PreviewLines = 20;

    // Captioned in the localizer's current language.
    explicit CsvImportDialog(TQZDLocalizer &localizer, QWidget *parent = nullptr);

    // The file's text and what was detected in it; `columns` is the mapping to offer
    // (remembered or guessed), `targetCaptions` the list's captions of the targets and
    // `destination` says where the values go.
    void setFile(const QString &fileName, const QString &text, StoreChange::Table table, const CsvLayout &layout,
                 const QList<int> &columns, const QStringList &targetCaptions, const QString &destination);

    CsvImport::Plan plan() const;
    // The first record of the file in the chosen form: the header when there is one.
    QStringList header() const;

    // Components, by name.
    QLabel *fileLabel;
    QLabel *destinationLabel;
    QComboBox *separatorBox;
    QComboBox *decimalBox;
    QComboBox *dateFormatBox;
    QCheckBox *headerBox;
    QTableWidget *preview;
    QList<QComboBox *> mappingBoxes;

private:
    CsvLayout layout() const;
    // Reads the file's start again in the chosen form and fills the preview and the
    // column lists, keeping the chosen columns.
    void refresh();

    QString m_columnCaption;   // a column without a name in the file: "Column %1"
    QString m_noColumn;        // the mapping's choice of no column
    QString m_text;
    StoreChange::Table m_table = StoreChange::Table::ExchangeRates;
    QList<CsvTable::Record> m_sample;
    class QFormLayout *m_mapping;
    QLabel *m_problem;
};
