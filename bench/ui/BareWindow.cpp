// The reference of the window's start: a bare Qt Widgets window of the same parts (a
// main window with a menu bar, group boxes and a table view over 10 rows), linked to Qt
// Widgets only. Shown at once; ends on a termination signal.
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    for (const char *menu : {"File", "Edit", "Update", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Item"));
    auto *central = new QWidget;
    auto *columns = new QHBoxLayout(central);
    auto *choices = new QGroupBox(QStringLiteral("Country"));
    auto *choicesLayout = new QVBoxLayout(choices);
    choicesLayout->addWidget(new QLabel(QStringLiteral("Exchange rates")));
    columns->addWidget(choices);
    QStandardItemModel model(10, 3);
    for (int row = 0; row < 10; ++row) {
        model.setItem(row, 0, new QStandardItem(QStringLiteral("%1.05.2010").arg(row + 10)));
        model.setItem(row, 1, new QStandardItem(QStringLiteral("30,%1").arg(1234 + row)));
        model.setItem(row, 2, new QStandardItem(QStringLiteral("internet")));
    }
    auto *table = new QTableView;
    table->setModel(&model);
    table->horizontalHeader()->setStretchLastSection(true);
    columns->addWidget(table, 1);
    auto *panel = new QGroupBox(QStringLiteral("Record"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(new QLabel(QStringLiteral("Source")));
    columns->addWidget(panel);
    window.setCentralWidget(central);
    window.resize(900, 600);
    window.show();
    return application.exec();
}
