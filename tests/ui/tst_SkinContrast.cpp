// The shipped skins are readable and show every state: text keeps a contrast of at least
// 4.5:1 against what it is drawn on (the palette's pairs and the style sheet's own
// colours), and a radio button's circle and its checked mark stand out by at least 3:1.
#include "tests/support/SkinFixtures.h"
#include "settings/SkinLoader.h"
#include "ui/skins/SkinController.h"
#include "ui/skins/SkinSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMetaEnum>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <memory>

using namespace SkinFixtures;

namespace {

// The relative luminance of a colour and the contrast ratio of two, as the accessibility
// guidelines for the web define them (1:1 to 21:1).
double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        // Channels come from QColor's F accessors in 0..1; low values are scaled linearly and the
        // rest by a power curve.
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black gives 0.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // Adding 0.05 keeps black from dividing by zero, and ordering by max/min makes the result
    // independent of argument order: black on white gives (1 + 0.05) / (0 + 0.05) = 21, and two
    // equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text drawn on 4.5:1 at least; the parts of a control that show its state 3:1.
constexpr double textContrast = 4.5;
constexpr double stateContrast = 3.0;

// The text and background colours the style sheet gives each selector: the colours of
// `color` and every colour of `background` (each stop of a gradient).
struct SheetColours
{
    // Invalid when the rule gives no text colour.
    QColor text;
    // Empty when the rule gives no background colour.
    QList<QColor> backgrounds;
};

QMap<QString, SheetColours> sheetColours(QString sheet)
{
    // Comments are removed non-greedily, so a colour inside a commented-out rule is not read.
    sheet.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    // Each rule is the text before '{' as the selector list and everything up to the next '}' as
    // its body.
    static const QRegularExpression block(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    // Only #RRGGBB and #RGB hex colours are picked up; a declaration naming colours any other way
    // contributes no colour.
    static const QRegularExpression colour(QStringLiteral("#[0-9A-Fa-f]{6}\\b|#[0-9A-Fa-f]{3}\\b"));
    QMap<QString, SheetColours> colours;
    for (auto match = block.globalMatch(sheet); match.hasNext();) {
        const auto found = match.next();
        SheetColours declared;
        for (const QString &declaration : found.captured(2).split(QLatin1Char(';'))) {
            const QString property = declaration.section(QLatin1Char(':'), 0, 0).trimmed();
            // Only the first ':' separates property from value, so any later colons stay in the
            // value.
            const QString value = declaration.section(QLatin1Char(':'), 1);
            QList<QColor> values;
            for (auto c = colour.globalMatch(value); c.hasNext();)
                values << QColor(c.next().captured());
            // color takes its first colour; background and background-color keep all their colours
            // in order, as with gradient stops. A later declaration in the same rule replaces an
            // earlier one.
            if (property == QLatin1String("color") && !values.isEmpty())
                declared.text = values.constFirst();
            else if (property == QLatin1String("background") || property == QLatin1String("background-color"))
                declared.backgrounds = values;
        }
        for (const QString &selector : found.captured(1).split(QLatin1Char(','))) {
            // Each comma-separated selector gets the rule's colours; a later rule for the same
            // selector replaces only what it declares and keeps the rest.
            SheetColours &entry = colours[selector.trimmed()];
            if (declared.text.isValid())
                entry.text = declared.text;
            if (!declared.backgrounds.isEmpty())
                entry.backgrounds = declared.backgrounds;
        }
    }
    return colours;
}

// "QMenuBar::item:selected", "QMenuBar::item", "QMenuBar": where a selector's colours
// come from when it gives none of its own.
QStringList selectorChain(QString selector)
{
    // A single-colon state at the end; the lookbehind stops it from matching the second colon of a
    // '::' part.
    static const QRegularExpression lastState(QStringLiteral("(?<!:):[A-Za-z-]+$"));
    static const QRegularExpression lastPart(QStringLiteral("::[A-Za-z-]+$"));
    QStringList chain{selector};
    // States are removed before parts: "QMenuBar::item:selected" loses ":selected" and then
    // "::item", giving the chain most specific first and ending at "QMenuBar" when neither pattern
    // matches.
    while (selector.contains(lastState) || selector.contains(lastPart)) {
        if (selector.contains(lastState))
            selector.remove(lastState);
        else
            selector.remove(lastPart);
        chain << selector;
    }
    return chain;
}

// The palette's colours a widget class draws its text and background with, when the
// sheet does not name them.
QPair<QPalette::ColorRole, QPalette::ColorRole> paletteRoles(const QString &widgetClass)
{
    if (widgetClass == QLatin1String("QPushButton") || widgetClass == QLatin1String("QHeaderView")
        || widgetClass == QLatin1String("QComboBox"))
        return {QPalette::ButtonText, QPalette::Button};
    if (widgetClass == QLatin1String("QToolTip"))
        return {QPalette::ToolTipText, QPalette::ToolTipBase};
    if (widgetClass == QLatin1String("QLineEdit") || widgetClass == QLatin1String("QTableView")
        || widgetClass == QLatin1String("QAbstractItemView") || widgetClass == QLatin1String("QAbstractSpinBox")
        || widgetClass == QLatin1String("QProgressBar"))
        return {QPalette::Text, QPalette::Base};
    // Any class not listed above falls back to WindowText on Window.
    return {QPalette::WindowText, QPalette::Window};
}

// Parts of a control that carry no text.
bool carriesNoText(const QString &selector)
{
    // Indicators, separators, handles, grooves, pages, anything ending in "arrow", drop-downs and
    // branches; styleSheetText skips these selectors.
    static const QRegularExpression part(
        QStringLiteral("::(indicator|separator|handle|groove|add-page|sub-page|[a-z-]*arrow|drop-down|branch)"));
    return selector.contains(part);
}

// A row of radio buttons, one unchecked and one checked, on a window of the skin.
class RadioPair
{
public:
    RadioPair()
    {
        auto *layout = new QHBoxLayout(&m_window);
        m_unchecked = new QRadioButton(QStringLiteral("One"), &m_window);
        m_checked = new QRadioButton(QStringLiteral("Two"), &m_window);
        m_checked->setAutoExclusive(false);
        m_checked->setChecked(true);
        layout->addWidget(m_unchecked);
        layout->addWidget(m_checked);
        // The window is shown so that grabbing it renders the buttons with the style in use.
        m_window.show();
    }

    // The pixels of each button's circle.
    QImage circle(bool checked)
    {
        // Pending events, such as style and layout changes, are handled before the size and pixels
        // are read.
        QCoreApplication::sendPostedEvents();
        QRadioButton *button = checked ? m_checked : m_unchecked;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The indicator rectangle is computed from an option filled as for this button and is in
        // the button's coordinates; moving it by the button's position picks the same pixels out
        // of the grabbed window.
        const QRect indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
        const QImage whole = m_window.grab().toImage();
        return whole.copy(indicator.translated(button->pos()));
    }

private:
    QWidget m_window;
    QRadioButton *m_unchecked = nullptr;
    QRadioButton *m_checked = nullptr;
};

} // namespace

class TestSkinContrast : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paletteText_data();
    void paletteText();
    void styleSheetText_data();
    void styleSheetText();
    void radioButtonStates_data();
    void radioButtonStates();

private:
    // Gives each _data slot the same three rows: a shipped skin file and the name it is registered
    // under.
    void shippedSkins();
    std::unique_ptr<SkinEnvironment> m_env;
};

void TestSkinContrast::init()
{
    // QTest runs init before each row, so each row has a fresh skin environment.
    m_env = std::make_unique<SkinEnvironment>();
    QVERIFY(m_env->isValid());
}

void TestSkinContrast::cleanup()
{
    // The start-up look is restored before skin support is freed, so the next row starts
    // unskinned.
    if (SkinController *controller = skinController())
        controller->setStartupLook();
    FreeSkinSupport();
    m_env.reset();
}

void TestSkinContrast::shippedSkins()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("Blue") << QStringLiteral("Blue.rcc") << QStringLiteral("Blue");
    QTest::newRow("Dark") << QStringLiteral("Dark.rcc") << QStringLiteral("Dark");
    QTest::newRow("High contrast") << QStringLiteral("HighContrast.rcc") << QStringLiteral("High contrast");
}

void TestSkinContrast::paletteText_data()
{
    shippedSkins();
}

void TestSkinContrast::paletteText()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    SkinLoader loader;
    // The skin is only loaded from its file, not applied; loading must report no problem.
    const SkinChoice choice = loader.loadFile(name, shippedSkin(file));
    QCOMPARE(choice.problem.text(), QString());
    const QPalette &palette = choice.skin.palette;
    const QList<QPair<QPalette::ColorRole, QPalette::ColorRole>> pairs{
        {QPalette::WindowText, QPalette::Window},     {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase},    {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::PlaceholderText, QPalette::Base},  {QPalette::Link, QPalette::Base},
        {QPalette::LinkVisited, QPalette::Base}};
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (const auto &[text, background] : pairs) {
        // Both roles must be set explicitly in the Active group, so a colour that falls back to a
        // default does not pass. A failure names the roles, their hex colours and the ratio to two
        // decimals.
        QVERIFY(palette.isBrushSet(QPalette::Active, text));
        QVERIFY(palette.isBrushSet(QPalette::Active, background));
        const QColor foreground = palette.color(QPalette::Active, text);
        const QColor ground = palette.color(QPalette::Active, background);
        QVERIFY2(contrast(foreground, ground) >= textContrast,
                 qPrintable(QStringLiteral("%1 %2 on %3 %4: %5:1")
                                .arg(QLatin1String(roles.valueToKey(text)), foreground.name(),
                                     QLatin1String(roles.valueToKey(background)), ground.name())
                                .arg(contrast(foreground, ground), 0, 'f', 2)));
    }
}

void TestSkinContrast::styleSheetText_data()
{
    shippedSkins();
}

void TestSkinContrast::styleSheetText()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    SkinLoader loader;
    const SkinChoice choice = loader.loadFile(name, shippedSkin(file));
    QCOMPARE(choice.problem.text(), QString());
    const QMap<QString, SheetColours> colours = sheetColours(choice.skin.styleSheet);
    // An empty map would mean the parser found no rule in the sheet.
    QVERIFY(!colours.isEmpty());
    int pairs = 0;
    for (auto entry = colours.cbegin(); entry != colours.cend(); ++entry) {
        if (carriesNoText(entry.key()))
            continue;
        const QStringList chain = selectorChain(entry.key());
        // The class name is the least specific link up to any ':', so "QMenuBar::item:selected" is
        // checked against the roles of "QMenuBar".
        const auto roles = paletteRoles(chain.constLast().section(QLatin1Char(':'), 0, 0));
        QColor text = choice.skin.palette.color(QPalette::Active, roles.first);
        QList<QColor> backgrounds{choice.skin.palette.color(QPalette::Active, roles.second)};
        // Walking from the least to the most specific selector lets the most specific colour that
        // is given win over the palette's.
        for (auto link = chain.crbegin(); link != chain.crend(); ++link) {
            const SheetColours own = colours.value(*link);
            if (own.text.isValid())
                text = own.text;
            if (!own.backgrounds.isEmpty())
                backgrounds = own.backgrounds;
        }
        // Text is checked against every background colour, each gradient stop on its own.
        for (const QColor &background : std::as_const(backgrounds)) {
            ++pairs;
            QVERIFY2(contrast(text, background) >= textContrast,
                     qPrintable(QStringLiteral("%1: %2 on %3: %4:1").arg(entry.key(), text.name(), background.name())
                                    .arg(contrast(text, background), 0, 'f', 2)));
        }
    }
    // Requiring at least six checked pairs keeps a sheet this parser barely reads from passing
    // with almost nothing checked.
    QVERIFY(pairs > 5);
}

void TestSkinContrast::radioButtonStates_data()
{
    shippedSkins();
}

void TestSkinContrast::radioButtonStates()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    m_env->install(name, file, shippedSkinBytes(file));
    // The skin is applied before the buttons are made, so they are drawn with its style and
    // palette.
    ApplySkin(name);
    RadioPair radios;
    const QImage unchecked = radios.circle(false);
    const QImage checked = radios.circle(true);
    QVERIFY(!unchecked.isNull());
    QCOMPARE(checked.size(), unchecked.size());
    // The application palette's Window colour, which the unchecked circle is drawn on.
    const QColor window = QApplication::palette().color(QPalette::Window);
    // Both start at 1, the lowest ratio contrast can give.
    double circle = 1, mark = 1;
    for (int y = 0; y < unchecked.height(); ++y) {
        for (int x = 0; x < unchecked.width(); ++x) {
            // circle takes the best contrast of any unchecked pixel against the window; mark
            // compares the checked and unchecked images pixel by pixel, so only pixels that differ
            // between the states can raise it. Both images are the same size, as checked above.
            circle = std::max(circle, contrast(unchecked.pixelColor(x, y), window));
            mark = std::max(mark, contrast(checked.pixelColor(x, y), unchecked.pixelColor(x, y)));
        }
    }
    QVERIFY2(circle >= stateContrast, qPrintable(QStringLiteral("the unchecked circle stands out %1:1").arg(circle, 0, 'f', 2)));
    QVERIFY2(mark >= stateContrast, qPrintable(QStringLiteral("the checked mark stands out %1:1").arg(mark, 0, 'f', 2)));
}

QTEST_MAIN(TestSkinContrast)
#include "tst_SkinContrast.moc"
