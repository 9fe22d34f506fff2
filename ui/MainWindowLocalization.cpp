// The window's texts in the current language: the localizer and its language
// selector, the caption pass and the display labels of the shared queries' fields.
#include "ui/MainWindow.h"

#include "ui/GridView.h"
#include "ui/KindGrids.h"
#include "ui/KindTable.h"
#include "ui/RecordPanel.h"
#include "ui/skins/SkinSelector.h"

#include "ui/GridModel.h"
#include "localization/ImageList.h"
#include "ui/LanguageSelector.h"
#include "localization/LanguageLocale.h"
#include "localization/Localizer.h"
#include "localization/QtTranslations.h"
#include "store/Query.h"
#include "store/Tdm.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

// Builds the localizer in work mode over the langs folder, with English as the default language
// and Russian as the current one, then fills the language selector cxBarEditItem1 from it through
// ReloadImageComboBox.
void TMainFrm::createLocalizer()
{
    // Made before anything else here, so the Qt translations exist by the time any language change
    // reaches QZDLocalizer1SetLanguage.
    m_qtTranslations = std::make_shared<QtTranslations>();
    QZDLocalizer1 = new TQZDLocalizer(this);
    QZDLocalizer1->setObjectName(QStringLiteral("QZDLocalizer1"));
    QZDLocalizer1->setMode(TQZDLocalizer::wtWorkMode);
    QZDLocalizer1->setFolderWorkMode(QStringLiteral(".\\langs\\"));
    QZDLocalizer1->setDefaultLanguage(QStringLiteral("English"));
    QZDLocalizer1->setCurrentLanguage(QStringLiteral("Russian"));
    QZDLocalizer1->setFlagsList(ImageList2);
    // Each entry of the language list is built from this mask. The localizer fills in its
    // placeholders for each language.
    QZDLocalizer1->setLangMask(QStringLiteral("%lngNameLat% (%lngName%) [%lngNameShrt%]"));
    // This is connected only after the current language has been set above, so that first setting
    // never runs the caption pass. Every later change runs it wrapped in guarded.
    connect(QZDLocalizer1, &TQZDLocalizer::OnSetLanguage, this,
            [this] { guarded([this] { QZDLocalizer1SetLanguage(); }); });
    ReloadImageComboBox(*QZDLocalizer1, cxBarEditItem1);
}

// Passes are kept in the order they are added. Each one runs again at the end of every
// LocalizeForms.
void TMainFrm::addCaptionPass(std::function<void()> pass)
{
    m_captionPasses << std::move(pass);
}

void TMainFrm::cxBarEditItem1Change()
{
    // The selector's item data holds the language name that is handed to the localizer.
    QZDLocalizer1->setCurrentLanguage(cxBarEditItem1->currentData().toString());
}

// Selectors are sorted first and Qt's own translations follow the new language's locale. Then come
// the captions, the control names and the field labels. cxRadioButton1Click runs last, so it sees
// all of the new texts.
void TMainFrm::QZDLocalizer1SetLanguage()
{
    sortSelectors();
    m_qtTranslations->follow(LanguageLocale::localeOf(*QZDLocalizer1, QZDLocalizer1->CurrentLanguage()));
    LocalizeForms();
    nameControls();
    LocalezeFields();
    cxRadioButton1Click();
}

void TMainFrm::LocalizeForms()
{
    const auto text = [this](const char *key) { return QZDLocalizer1->GetValueEx(QLatin1String(key), true); };
    // Hint: "caption" copies the new caption into the hint, a key looks the hint up.
    enum class Hint { Keep, Caption, Key };
    // Hint::Keep leaves the tooltip as it was, so a hint set elsewhere survives a language change.
    const auto menu = [&](QMenu *item, const char *key, Hint hint = Hint::Keep) {
        item->setTitle(text(key));
        if (hint == Hint::Caption)
            item->menuAction()->setToolTip(item->title());
        else if (hint == Hint::Key)
            item->menuAction()->setToolTip(text(key));
    };
    const auto action = [&](QAction *item, const char *key, Hint hint = Hint::Keep) {
        item->setText(text(key));
        if (hint == Hint::Caption)
            item->setToolTip(item->text());
        else if (hint == Hint::Key)
            item->setToolTip(text(key));
    };

    setWindowTitle(text("String.Tessaran"));
    menu(dxBarSubItem4, "String.Editing", Hint::Caption);
    // The kind submenus and their commands are found by the object names that createMenus gave
    // them from the same kind table.
    for (const KindDescriptor &kind : KindDescriptor::all()) {
        menu(findChild<QMenu *>(QLatin1String(kind.menu)), kind.menuKey, kind.menuHintFollows ? Hint::Key : Hint::Keep);
        for (const KindDescriptor::Command &command : kind.commands)
            action(findChild<QAction *>(QLatin1String(command.name)), command.key);
    }
    menu(dxBarSubItem11, "Menu.Files", Hint::Key);
    action(dxBarButton4, "Menu.Exit", Hint::Key);
    menu(dxBarSubItem12, "Menu.Help");
    menu(dxBarSubItem13, "String.title_expense_comment");
    // Only the first part is translated. The bank's name stays in English in every language.
    dxBarButton1->setText(text("String.Exchange_rate") + QStringLiteral(" (The Central Bank of the Russian Federation)"));
    dxBarButton33->setText(text("String.Exchange_rate_ECB"));
    Panel4->cxButtonCancelUpdate->setText(text("Button.Cancel"));
    cxBarEditItem1Caption->setText(text("Menu.InterfaceLang"));
    // The selector's tooltip follows its caption label, so both change together.
    cxBarEditItem1->setToolTip(cxBarEditItem1Caption->text());
    action(dxBarButton5, "String.Content", Hint::Caption);
    action(dxBarButton15, "String.Web", Hint::Caption);
    action(dxBarButton29, "String.EMail", Hint::Caption);
    action(dxBarButton30, "Menu.About", Hint::Caption);

    m_panel->localize(*QZDLocalizer1);
    cxGroupBox1->setTitle(text("String.Information"));
    cxBarEditItem2Caption->setText(text("Menu.Skins"));
    cxBarEditItem2->setToolTip(cxBarEditItem2Caption->text());
    m_skinSelector->localize(text("String.No_skin"));

    // For each kind, the radio caption and the grid's column headers are set. Column headers go
    // through GridModel by field name.
    for (const KindGrids::Entry &kind : m_grids->entries()) {
        kind.radio->setText(text(kind.descriptor->radioKey));
        for (const KindDescriptor::FieldCaption &column : kind.descriptor->gridCaptions)
            GridModel::setCaption(kind.view, QLatin1String(column.field), column.caption.text(*QZDLocalizer1));
    }

    cxLabel8->setText(text("String.Country"));

    // The added passes run after the built-in captions, so any text a pass sets wins over the ones
    // above.
    for (const std::function<void()> &pass : std::as_const(m_captionPasses))
        pass();
    // Mnemonics are assigned again because their letters depend on the captions that were just
    // replaced.
    assignMnemonics();
}

void TMainFrm::LocalezeFields()
{
    // With no data module there are no shared queries to label yet.
    if (!m_dm)
        return;
    for (const KindGrids::Entry &kind : m_grids->entries()) {
        // The field labels are set on the kind's shared query itself, not on its grid. So every
        // view over that query shows the translated display label.
        Query *query = kindQuery(kind.kind);
        for (const KindDescriptor::FieldCaption &field : kind.descriptor->fieldLabels)
            query->FieldByName(QLatin1String(field.field)).setDisplayLabel(field.caption.text(*QZDLocalizer1));
    }
}
