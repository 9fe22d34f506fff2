// The window's client area: the kind and country selectors on the left, the grid in
// the middle, the record panel on the right, the progress bar across the bottom. Sizes are the form's; layouts let a
// longer caption of another language widen its panel instead of being cut off.
#include "ui/widgets/LookupComboBox.h"
#include "ui/widgets/TypingSearch.h"
#include "ui/MainWindow.h"

#include "store/DataKind.h"
#include "ui/ChartPane.h"
#include "ui/GridView.h"
#include "ui/KindGrids.h"
#include "ui/KindTable.h"
#include "ui/RecordPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>


namespace {

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

void TMainFrm::createLayout()
{
    cxPageControl1 = named(new QTabWidget(this), "cxPageControl1");
    cxPageControl1->tabBar()->hide();
    // Its one page has no tab to focus: Tab would stop here for good.
    cxPageControl1->setFocusPolicy(Qt::NoFocus);
    cxPageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    cxPageControl1->setDocumentMode(true);
    cxTabSheet1 = named(new QWidget, "cxTabSheet1");
    cxPageControl1->addTab(cxTabSheet1, QString());
    setCentralWidget(cxPageControl1);

    // The panels side by side.
    auto *sheetLayout = new QVBoxLayout(cxTabSheet1);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    auto *panelsLayout = new QHBoxLayout;
    panelsLayout->setSpacing(0);

    // Panel3: the selectors and the grid.
    Panel3 = named(new QWidget(cxTabSheet1), "Panel3");
    auto *panel3Layout = new QGridLayout(Panel3);
    panel3Layout->setContentsMargins(0, 0, 0, 0);

    Panel1 = named(new QWidget(Panel3), "Panel1");
    auto *panel1Layout = new QVBoxLayout(Panel1);
    panel1Layout->setContentsMargins(8, 8, 8, 8);
    cxLabel8 = named(new QLabel(QStringLiteral("Страна"), Panel1), "cxLabel8");
    cxImageComboBox1 = named(new QComboBox(Panel1), "cxImageComboBox1");
    cxImageComboBox1->setMinimumWidth(198);
    cxImageComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cxImageComboBox1->setMinimumContentsLength(12);
    searchByTyping(cxImageComboBox1);
    panel1Layout->addWidget(cxLabel8);
    panel1Layout->addWidget(cxImageComboBox1);

    cxGroupBox1 = named(new QGroupBox(QStringLiteral("Данные"), Panel1), "cxGroupBox1");
    cxGroupBox1->setMinimumHeight(239);
    auto *kindsLayout = new QVBoxLayout(cxGroupBox1);
    // One radio button per kind; the kind with a second currency has its selector below it.
    for (const KindDescriptor &kind : KindDescriptor::all()) {
        auto *radio = named(new QRadioButton(QString::fromUtf8(kind.radioCaption), cxGroupBox1), kind.radio);
        kindsLayout->addWidget(radio);
        if (DataKind::of(kind.kind).parameter != DataKind::Parameter::CountryAndCurrency)
            continue;
        cxLookupComboBox1 = named(new LookupComboBox(cxGroupBox1), "cxLookupComboBox1");
        cxLookupComboBox1->setMinimumWidth(169);
        cxLookupComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cxLookupComboBox1->setMinimumContentsLength(12);
        searchByTyping(cxLookupComboBox1);
        auto *currencyRow = new QHBoxLayout;
        currencyRow->addSpacing(16);
        currencyRow->addWidget(cxLookupComboBox1, 1);
        kindsLayout->addLayout(currencyRow);
    }
    cxRadioButton1 = cxGroupBox1->findChild<QRadioButton *>(QStringLiteral("cxRadioButton1"));
    kindsLayout->addStretch(1);
    // The kinds follow the selector at once; the box takes the column's height.
    panel1Layout->addWidget(cxGroupBox1, 1);
    // The side panels keep their width (a wider caption widens them); the grid takes the rest.
    Panel1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    m_grids = new KindGrids(cxGroupBox1, this, Panel3);
    cxGrid1DBTableView1 = m_grids->entry(Kind::Countries).view;
    cxGrid1DBTableView2 = m_grids->entry(Kind::ExchangeRates).view;
    cxGrid1DBTableView4 = m_grids->entry(Kind::RefinancingRate).view;
    cxGrid1DBTableView1->installEventFilter(this);

    Panel4 = new UpdateRun(cxTabSheet1);

    panel3Layout->addWidget(Panel1, 0, 0);
    // The grids share their place with the history chart; the View menu shows it.
    m_chartPane = new ChartPane(m_grids, Panel3);
    // At the window's smallest the grid still shows a day and a value side by side.
    m_grids->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000  000 000,0000")) + 40);
    panel3Layout->addWidget(m_chartPane, 0, 1);
    menuBar()->insertMenu(dxBarSubItem13->menuAction(), m_chartPane->viewMenu());
    panel3Layout->setColumnStretch(1, 1);
    panel3Layout->setRowStretch(0, 1);

    // Panel2: the record panel.
    m_panel = new RecordPanel(cxTabSheet1);
    m_panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    panelsLayout->addWidget(Panel3, 1);
    panelsLayout->addWidget(m_panel);
    sheetLayout->addLayout(panelsLayout, 1);
    // The update run shows in the status line, which is as high between runs: no band of
    // its own stays empty, and a run resizes nothing.
    statusBar()->addPermanentWidget(Panel4, 1);
    statusBar()->setMinimumHeight(Panel4->bandHeight() + 2 * statusBar()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
}
