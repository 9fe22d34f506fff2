// The engineering menu of developer mode and the country list file command. Its
// captions are the developer's own and never translated.
#include "ui/MainWindow.h"

#include "localization/Localizer.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ModalDialog.h"
#include "platform/ProgramFolder.h"
#include "ui/PropertiesStore.h"
#include "store/Query.h"
#include "store/Tdm.h"
#include "platform/TessaranError.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTableView>

namespace {

const QString DefaultScript = QStringLiteral("Delete FROM tblexchangerate");

// The free SQL dialog, built for one use: a script editor and OK and cancel below it.
class ExecSqlDialog : public QDialog
{
public:
    ExecSqlDialog(const QString &cancelText, QWidget *parent)
        : QDialog(parent)
        , script(new QPlainTextEdit(DefaultScript, this))
    {
        setObjectName(QStringLiteral("ExecSqlDialog"));
        setWindowTitle(QStringLiteral("Exec Sql query"));
        setFixedSize(500, 400);
        script->setObjectName(QStringLiteral("Memo1"));
        script->setGeometry(0, 0, 500, 350);
        script->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("Button1"));
        ok->move(400, 350);
        auto *cancel = new QPushButton(cancelText, this);
        cancel->setObjectName(QStringLiteral("Button2"));
        cancel->move(300, 350);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        if (const QScreen *screen = parent ? parent->screen() : nullptr)
            move(screen->availableGeometry().center() - rect().center());
    }

    QPlainTextEdit *const script;
};

QString homeFile(const QString &name)
{
    return QDir::homePath() + QLatin1Char('/') + name;
}

} // namespace

// "GetExchangeRate": the history of roubles to US dollars.
void TMainFrm::dxBarButton31Click()
{
    MessageBox::information(this, windowTitle(), m_dm->GetCurrencyListByLID(QStringLiteral("RUB"), QStringLiteral("USD")));
}

// "GetExchangeRate2": the rate of roubles to US dollars now.
void TMainFrm::dxBarButton32Click()
{
    MessageBox::information(
        this, windowTitle(),
        m_dm->GetExchangeRateByDate(QStringLiteral("RUB"), QStringLiteral("USD"), QDateTime::currentDateTime()));
}

// "Save": one more entry for the refinancing view's date column, then the whole store
// is written to store.ini in the program's configuration folder.
void TMainFrm::dxBarButton19Click()
{
    cxPropertiesStore1->addEntry(QStringLiteral("cxGrid1DBTableView4DayDate"),
                                 {QStringLiteral("SortIndex"), QStringLiteral("SortOrder")});
    cxPropertiesStore1->setStorageName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                       + QStringLiteral("/Tessaran/store.ini"));
    const QHeaderView *header = cxGrid1DBTableView4->horizontalHeader();
    const int dayColumn = m_dm->mqryFederalFundsRate->fieldIndex(QStringLiteral("DayDate"));
    const bool sorted = cxGrid1DBTableView4->isSortingEnabled() && dayColumn >= 0
        && header->sortIndicatorSection() == dayColumn;
    cxPropertiesStore1->StoreTo([&](const QString &, const QString &property) {
        if (property == QLatin1String("SortIndex"))
            return QString::number(sorted ? 0 : -1);
        if (!sorted)
            return QStringLiteral("soNone");
        return header->sortIndicatorOrder() == Qt::AscendingOrder ? QStringLiteral("soAscending")
                                                                  : QStringLiteral("soDescending");
    });
}

// "ReloadCountry": the country list from AllCountry.xml in the program folder. The
// country selector is rebuilt by its own command.
void TMainFrm::dxBarButton2Click()
{
    m_dm->ReloadCountryFromXml(ProgramFolder::path() + QStringLiteral("/AllCountry.xml"), false);
}

// "ReloadCountry to ImageCombobox".
void TMainFrm::dxBarButton3Click()
{
    ReloadCountryImageCombo();
}

// "ExecSQL": free SQL through the store's one door for it, which answers a failing
// script with the statement that failed and what ran before it. The lists on screen
// show what the script left, whether it ran to the end or not.
void TMainFrm::dxBarButton21Click()
{
    ExecSqlDialog dialog(QZDLocalizer1->GetValueEx(QStringLiteral("Button.Cancel"), true), this);
    if (ModalDialog::exec(dialog) != QDialog::Accepted)
        return;
    try {
        m_dm->ExecuteScript(dialog.script->toPlainText());
    } catch (...) {
        if (m_activeKind != Kind::Countries)
            reopenKind(m_activeKind);
        throw;
    }
    if (m_activeKind != Kind::Countries)
        reopenKind(m_activeKind);
}

// "Generate Country.xml": the country list file in the user's home folder.
void TMainFrm::dxBarButton28Click()
{
    m_dm->SaveCountryToXml(homeFile(QStringLiteral("AllCountry.xml")));
}
