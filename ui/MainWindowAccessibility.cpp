// What a screen reader reads for the window's and the dialogs' controls: the grids by
// their kind, the editors by their labels, the rest by their purpose, all in the current
// language.
#include "ui/MainWindow.h"

#include "ui/AccessibleNames.h"
#include "ui/GridView.h"
#include "ui/KindGrids.h"
#include "ui/RecordPanel.h"
#include "localization/Localizer.h"
#include "ui/widgets/LookupComboBox.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

void TMainFrm::nameControls()
{
    const auto text = [this](const char *key) { return QZDLocalizer1->GetValueEx(QLatin1String(key), true); };
    const auto name = [](QWidget *parent, const char *child, const QString &accessibleName) {
        if (auto *widget = parent->findChild<QWidget *>(QLatin1String(child)))
            widget->setAccessibleName(accessibleName);
    };
    for (const KindGrids::Entry &kind : m_grids->entries())
        kind.view->setAccessibleName(kind.radio->text());
    cxLookupComboBox1->setAccessibleName(text("String.Currency"));
    // The page control's one tab is hidden, yet a reader lists it.
    cxPageControl1->setTabText(0, windowTitle());
    cxPageControl1->tabBar()->setAccessibleName(windowTitle());
    // The record panel: the day of the quick search, the amount and the result of the
    // express calculation.
    name(m_panel, "cxDateEdit1", text("String.QuickSearch"));
    name(m_panel, "cxCurrencyEdit1", text("String.file_input_size"));
    name(m_panel, "cxCurrencyEdit2", text("String.Value"));
    // The dialogs are the window's children; the exchange rate's currency has no label.
    if (auto *rateDialog = findChild<QDialog *>(QStringLiteral("ExchangeRateEdtFrm")))
        name(rateDialog, "cxLookupComboBox1", text("String.Currency"));
    AccessibleNames::nameByLabels(this);
    AccessibleNames::nameTheRest(this, windowTitle());
    for (QDialog *dialog : findChildren<QDialog *>()) {
        AccessibleNames::nameByLabels(dialog);
        AccessibleNames::nameTheRest(dialog, dialog->windowTitle());
    }
}
