#pragma once

#include "platform/Currency.h"
#include "store/StoreChange.h"
#include "settings/TessaranSettings.h"
#include "ui/UpdateRun.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class ChartPane;
class EditDialogs;
struct KindDescriptor;
class ImageList;
class KindGrids;
class LookupComboBox;
class PropertiesStore;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class RecordPanel;
class UnpostedRowGuard;
class QRadioButton;
class QTabWidget;
class QTableView;
class QUrl;
class QWidget;
class QtTranslations;
class Query;
class SkinSelector;
class TQZDLocalizer;
class TUpdateOptFrm;
class Tdm;

// The program's main window: a country selector, six data kinds, one grid for the
// kind's records of that country and a panel on the focused record. It holds no data
// of its own: every list is a shared query of the data module, which the window
// drives by setting parameters and reopening, and which the grids show through item
// models. Components are children named as the form names them, so that tests and the
// caption pass find them by objectName.
class TMainFrm : public QMainWindow
{
    Q_OBJECT

public:
    // FormCreate: the data module does not exist yet, so nothing here touches a query.
    // Throws TessaranError when the registry cannot be read (languages, skins).
    explicit TMainFrm(QWidget *parent = nullptr);
    ~TMainFrm() override;

    // Links the data-bound controls to the data module's queries (start-up, once the
    // module exists) and creates the dialogs and the update plug-in over it.
    void setDataModule(Tdm *module);
    Tdm *dm() const { return m_dm; }
    TQZDLocalizer *localizer() const { return QZDLocalizer1; }

    // The five stored settings, loaded by start-up and written by FormClose.
    TessaranSettings &settings() { return m_settings; }
    // Automation start: closing only hides the window.
    void setAutomationStart(bool automation) { m_automationStart = automation; }
    bool automationStart() const { return m_automationStart; }

    // Rebuilds the country selector from the store's country list.
    void ReloadCountryImageCombo();
    // Switches developer mode; switching on asks for the developer key first.
    void ShowDev(bool state);
    bool IsDevMode() const { return m_isDevMode; }
    // Shows (and raises and activates) or hides the window: the automation Visible.
    void setShown(bool shown);

    // The caption pass over the window (and the dialogs registered with it).
    void LocalizeForms();
    // The display labels of the shared queries' fields.
    void LocalezeFields();
    // Further caption passes run after the window's own (the dialogs join here).
    void addCaptionPass(std::function<void()> pass);

    // The data kinds by their stored code (ActData).
    using Kind = StoreChange::Table;
    Kind activeKind() const { return m_activeKind; }
    // The query a kind's grid shows.
    Query *kindQuery(Kind kind) const;
    // Reopens the kind's query with the parameters of the selected country and
    // currency (the panel follows); the focus goes to the record with the given id
    // when it is still there (commands after a write).
    void reopenKind(Kind kind, const QString &focusId = QString());
    // Refreshes the record panel of the active kind.
    void refreshPanel();
    // The country selector's country: its id (empty when none is selected).
    QString selectedCountryId() const;
    // Makes the selected country the country list's current row again (browsing the
    // country list moves that row).
    void alignStoreCountry();
    // The currency selector's value: the "to" currency's numeric code (0 when none).
    int selectedCurrency() const;
    void setSelectedCurrency(int numericCode);
    Currency FastCalcRate() const;
    // The edit dialogs, created with the data module link (null before it).
    EditDialogs *dialogs() const { return m_dialogs.get(); }
    // The update options dialog, created last of the dialogs (null before the link).
    TUpdateOptFrm *UpdateOptFrm = nullptr;

    // Components, as the form names them.
    QWidget *dxBarManager1Bar1;
    QMenu *dxBarSubItem11, *dxBarSubItem4, *dxBarSubItem13, *dxBarSubItem1, *dxBarSubItem14, *dxBarSubItem2,
        *dxBarSubItem3, *dxBarSubItem12;
    QComboBox *cxBarEditItem1;   // language selector
    QComboBox *cxBarEditItem2;   // skin selector
    QLabel *cxBarEditItem1Caption, *cxBarEditItem2Caption;
    // The kinds' submenus, commands and context menus come from the kind table (KindTable).
    QAction *dxBarButton1, *dxBarButton2, *dxBarButton3, *dxBarButton4, *dxBarButton5, *dxBarButton15,
        *dxBarButton19, *dxBarButton20, *dxBarButton21, *dxBarButton28, *dxBarButton29, *dxBarButton30,
        *dxBarButton31, *dxBarButton32;
    QAction *dxBarButton33; // Update: the European Central Bank's rates

    QTabWidget *cxPageControl1;
    QWidget *cxTabSheet1, *Panel1, *Panel3;
    UpdateRun *Panel4;   // the update runs and their progress bar, across the bottom
    QGroupBox *cxGroupBox1;
    QLabel *cxLabel8;
    QComboBox *cxImageComboBox1;
    LookupComboBox *cxLookupComboBox1;
    // The other kinds' radio buttons, grid levels and views come from the kind table.
    QRadioButton *cxRadioButton1;
    QTableView *cxGrid1DBTableView1, *cxGrid1DBTableView2, *cxGrid1DBTableView4;
    ImageList *ImageList1;   // country flags
    ImageList *ImageList2;   // language flags
    TQZDLocalizer *QZDLocalizer1;
    PropertiesStore *cxPropertiesStore1;   // the layout store of the engineering menu

    // cxStyle1: the focused row of a read-only view while the grid has no focus.
    static QColor cxStyle1Background() { return QColor(0xC0, 0xDC, 0xC0); }   // money green
    static QColor cxStyle1Text() { return QColor(0x80, 0x00, 0x00); }         // maroon

signals:
    // A normal start's window has closed, its settings saved: the program ends.
    void closed();
    // The window came on screen or left it.
    void shownChanged(bool shown);

public slots:
    // Selectors and data kinds.
    void cxImageComboBox1PropertiesChange();
    void cxLookupComboBox1PropertiesChange();
    void cxRadioButton1Click();
    void cxBarEditItem1Change();
    void QZDLocalizer1SetLanguage();

    // Record panel.
    void ExchangeRateRecordChange();
    void MinimumWageRecordChange();
    void FederalFundsRateRecordChange();
    void InflationIndexRecordChange();
    void VATIndexRecordChange();
    void RecalcFastCalc();
    void cxButton1Click();

    // Exit.
    void dxBarButton4Click();

    // Update from the central bank.
    void dxBarButton1Click();
    // Update from the European Central Bank (rates against the euro).
    void dxBarButton33Click();
    // Edit commands: add, edit, delete per kind.
    void dxBarButton6Click();
    void dxBarButton7Click();
    void dxBarButton8Click();
    void dxBarButton9Click();
    void dxBarButton10Click();
    void dxBarButton11Click();
    void dxBarButton12Click();
    void dxBarButton13Click();
    void dxBarButton14Click();
    void dxBarButton16Click();
    void dxBarButton17Click();
    void dxBarButton18Click();
    void dxBarButton22Click();
    void dxBarButton23Click();
    void dxBarButton24Click();
    void dxBarButton25Click();
    void dxBarButton26Click();
    void dxBarButton27Click();
    // Engineering.
    void dxBarButton2Click();
    void dxBarButton3Click();
    void dxBarButton19Click();
    void dxBarButton21Click();
    void dxBarButton28Click();
    void dxBarButton31Click();
    void dxBarButton32Click();
    // Help.
    void dxBarButton5Click();
    void dxBarButton15Click();
    void dxBarButton29Click();
    void dxBarButton30Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend struct KindDescriptor;

    // Construction, one job per file.
    void createMenus();
    void createLayout();
    void createLocalizer();
    // Accessible names of the window's and the dialogs' controls in the current language.
    void nameControls();
    void bindGrids();
    void bindSelectors();
    // Both selectors list their items in the current language's collation.
    void sortSelectors();
    // Mnemonics, F10 and the selectors' Alt keys; mnemonics again after each caption pass.
    void createKeyboard();
    void assignMnemonics();
    // An Alt+letter typed in a selector: a menu's key, never a search for the letter.
    bool isAltLetterForSelector(QObject *watched, QEvent *event) const;
    // The country list view's identifier column and in-place editing follow developer mode.
    void applyDevMode();

    void AfterShow();
    // The stored size, place and column widths (or the design size, centred), and storing them.
    void placeOnFirstShow();
    void saveWindowLayout();
    bool FormCloseQuery();
    void FormClose();
    // Runs a handler; an error it raises is shown in a message box (the window's
    // default error dialog) and ends the handler.
    void guarded(const std::function<void()> &handler);


    // The record panel of a kind, when it is the active one and has a panel.
    void refreshPanelOf(Kind kind);

    // Edit commands, one per kind and action family. Each first shows its kind; an edit
    // of an empty list ends there with a message.
    void switchKind(Kind kind, bool edit = false);
    void editExchangeRate(Kind kind, bool edit);
    void editDatedValue(Kind kind, bool edit);
    void editMinimumWage(Kind kind, bool edit);
    void editVAT(Kind kind, bool edit);
    // Edit moves the focused country into the dialog; add inserts one.
    void editCountry(Kind kind, bool edit);
    void deleteRecord(Kind kind);
    // Edit and delete of a kind are enabled while its list has a record.
    void followRecordCounts();
    // Help: opens an address with the desktop's program for it.
    void openAddress(const QUrl &address);
    // Links the update runs to the data module.
    void createUpdate();
    void offerUpdateSources();
    // A run of a bank's rates from the Update menu.
    void runUpdate(UpdateRun::Bank bank);

    // Reloads the lists a committed write of anybody's touched, keeping their focused
    // records where they still exist.
    void followStoreChange(const StoreChange &change);
    // The selectors and the panel follow the store's selection.
    void followSelection();
    // The status bar shows while the store's server cannot be reached.
    void followStoreState();
    // File > Database: the store the next start opens.
    void addStoreCommand(QMenu *menu);

    Tdm *m_dm = nullptr;
    std::unique_ptr<EditDialogs> m_dialogs;
    SkinSelector *m_skinSelector = nullptr; // behind cxBarEditItem2
    std::shared_ptr<QtTranslations> m_qtTranslations; // Qt's own texts in the current language
    TessaranSettings m_settings;
    bool m_automationStart = false;
    bool m_firstShow = true;
    bool m_isDevMode = false;
    Kind m_activeKind = Kind::ExchangeRates;
    RecordPanel *m_panel = nullptr;   // Panel2
    KindGrids *m_grids = nullptr;     // cxGrid1, the kind switcher's grids
    ChartPane *m_chartPane = nullptr; // the grids beside the history chart
    UnpostedRowGuard *m_unposted = nullptr;   // the country row inserted in place
    QList<std::function<void()>> m_captionPasses;
};
