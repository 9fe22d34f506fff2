// Creation, showing, hiding and closing of the main window.
#include "ui/MainWindow.h"

#include "ui/ChartPane.h"
#include "ui/CsvCommands.h"
#include "ui/ErrorBox.h"
#include "ui/dialogs/EditDialogs.h"
#include "localization/ImageList.h"
#include "localization/Localizer.h"
#include "ui/widgets/LookupComboBox.h"
#include "ui/widgets/MessageBox.h"
#include "ui/PropertiesStore.h"
#include "store/Query.h"
#include "store/Selection.h"
#include "plugins/host/TDefaultOutIntf.h"
#include "store/Tdm.h"
#include "platform/TessaranError.h"
#include "ui/skins/SkinSelector.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>

#include <exception>

TMainFrm::TMainFrm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("Тессаран"));
    // System menu and minimize button only: no maximize.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    ImageList1 = new ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    ImageList2 = new ImageList(this);
    ImageList2->setObjectName(QStringLiteral("ImageList2"));
    cxPropertiesStore1 = new PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));

    createMenus();
    new CsvCommands(*this);
    createLayout();
    createLocalizer();
    createKeyboard();
    resize(726, 498);

    // FormCreate.
    dxBarButton28->setVisible(false);
    dxBarSubItem1->menuAction()->setVisible(false);
    m_skinSelector = new SkinSelector(
        cxBarEditItem2, [this](const TessaranError &error) { ShowErrorBox(this, *QZDLocalizer1, error); }, this);
    bindSelectors();
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::setDataModule(Tdm *module)
{
    m_dm = module;
    // The dialogs come right after the data module: their lists are its queries.
    m_dialogs = std::make_unique<EditDialogs>(*module, this);
    addCaptionPass([this] { m_dialogs->Localize(*QZDLocalizer1); });
    createUpdate();
    bindGrids();
    followSelection();
    m_chartPane->bind(*module);
    addCaptionPass([this] { m_chartPane->localize(*QZDLocalizer1); });
    connect(module, &Tdm::changed, this, [this](const StoreChange &change) { guarded([&] { followStoreChange(change); }); });
    followStoreState();
}

void TMainFrm::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const TessaranError &error) {
        ShowErrorBox(this, *QZDLocalizer1, error);
    } catch (const std::exception &error) {
        MessageBox::critical(this, windowTitle(), QString::fromLocal8Bit(error.what()));
    }
}

void TMainFrm::setShown(bool shown)
{
    if (!shown) {
        hide();
        return;
    }
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TMainFrm::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (!event->spontaneous())
        emit shownChanged(false);
}

void TMainFrm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        emit shownChanged(true);
    if (m_firstShow) {
        guarded([this] { placeOnFirstShow(); });
        guarded([this] { AfterShow(); });
    }
}

void TMainFrm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_firstShow)
        guarded([this] { AfterShow(); });
}

void TMainFrm::AfterShow()
{
    m_firstShow = false;
    // The look comes first: it needs no store, and a store that fails below must not keep it.
    m_skinSelector->applyStoredSkin(m_settings.Skin);
    if (!m_dm)
        return;
    Selection *selection = m_dm->selection();
    QString id = selection->countryIdNamed(QStringLiteral("Russia"));
    if (id.isEmpty())
        id = selection->rowCountryId();
    const int item = cxImageComboBox1->findData(id);
    if (item != cxImageComboBox1->currentIndex())
        cxImageComboBox1->setCurrentIndex(item);
    else
        cxImageComboBox1PropertiesChange();

    if (cxRadioButton1->isChecked())
        cxRadioButton1Click();
    else
        cxRadioButton1->setChecked(true);
    LocalezeFields();
    if (cxLookupComboBox1->editValue() == QVariant(m_settings.Currency))
        cxLookupComboBox1PropertiesChange();
    else
        cxLookupComboBox1->setEditValue(m_settings.Currency);

    const int language = cxBarEditItem1->findData(m_settings.Lang);
    if (language >= 0 && language != cxBarEditItem1->currentIndex())
        cxBarEditItem1->setCurrentIndex(language);
    else
        cxBarEditItem1Change();
    QZDLocalizer1->setCurrentLanguage(m_settings.Lang);
}

bool TMainFrm::FormCloseQuery()
{
    if (m_automationStart) {
        hide();
        return false;
    }
    return true;
}

void TMainFrm::FormClose()
{
    if (m_dm) {
        m_dm->selection()->alignCountryRow();
        const QString country = m_dm->selection()->rowCountryName();
        if (!country.isEmpty())
            m_settings.Country = country;
    }
    // Only what the window showed replaces a stored value: a selector that never showed
    // one (a store that did not open, a stored name no longer listed) keeps the stored one.
    if (cxLookupComboBox1->currentIndex() >= 0)
        m_settings.Currency = selectedCurrency();
    if (cxBarEditItem1->currentIndex() >= 0)
        m_settings.Lang = QZDLocalizer1->CurrentLanguage();
    if (cxBarEditItem2->currentIndex() >= 0)
        m_settings.Skin = m_skinSelector->value();
    SaveSettings(m_settings);
    m_chartPane->saveLayout();
    saveWindowLayout();
}

void TMainFrm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    bool saved = false;
    guarded([&] {
        FormClose();
        saved = true;
    });
    // Settings that cannot be written keep the window open, so the user can try again.
    if (!saved) {
        event->ignore();
        return;
    }
    // A run still waiting for the bank ends with the window: cancelled, and its end is
    // not reported in a box that nobody would see.
    Panel4->abandon();
    event->accept();
    emit closed();
}

void TMainFrm::dxBarButton4Click()
{
    close();
}
