/*
 * Checks how the colour page changes, resets, saves, loads and restores its scheme of twenty
 * colours. Each test shows a fresh window, replaces the page's dialogs with lambdas that return a
 * path or colour at once, and clicks the real buttons. The result is then read in up to three
 * places that have to agree: the buttons, the page's scheme and the text stored under
 * key::clMatrix. Stored numbers have blue in the high byte and red in the low one, so $00123456 is
 * the colour with red 0x56, green 0x34 and blue 0x12.
 */
#include "colorpage.h"
#include "schemecolor.h"
#include "settingspage.h"
#include "testdata.h"
#include "textfile.h"
#include "windowfixture.h"

#include <QtTest>

using lumora::test::WindowFixture;
namespace key = lumora::key;

namespace {

// Returns a reference to the window's own page, so dialogs set through it are the ones the buttons
// use.
ColorPage &colors(WindowFixture &f)
{
    return f.window().settingsPage->colors();
}

// Twenty names, each closed by a semicolon. Splitting at the semicolons therefore gives 21 items,
// the last of them empty.
const QString kDefaultScheme =
    QStringLiteral("clRed;clBlue;clBlue;clLime;clFuchsia;clRed;clSkyBlue;clGreen;clBlue;clRed;clGreen;clBlue;clSkyBlue;"
                   "clMoneyGreen;clBlue;clGreen;clMoneyGreen;clSkyBlue;clGreen;clRed;");

} // namespace

class TestColorPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resetThenSaveWritesTheDefaultScheme();
    void changedButtonStoresTheWholeScheme();
    void schemeFileRoundTrip();
    void loadSkipsDecoyLines();
    void itemThatIsNoColourAppliesNothing();
    void cancelledDialogsChangeNothing();
    void storedSchemeRestoredAtStart();
    void screenshot();
};

void TestColorPage::resetThenSaveWritesTheDefaultScheme()
{
    WindowFixture f;
    f.show();
    ColorPage &page = colors(f);
    // Role 2 is clBlue in the default scheme; black makes sure that the reset has something to
    // undo.
    f.window().settingsPage->colors().setColor(lumora::ColorRole(2), lumora::toLclColor(Qt::black));
    QTemporaryDir dir;
    FileDialogRequest asked;
    page.saveFileDialog = [&](const FileDialogRequest &r) {
        // The request is copied out of the lambda, so that title, name and filter can be checked
        // after the click.
        asked = r;
        return dir.filePath(QStringLiteral("scheme.clm"));
    };

    f.ui().btnColorsReset->click();
    // Checked before saving: the reset alone already stores the scheme, without a scheme file.
    QCOMPARE(f.window().XMLPropStorage1.value(key::clMatrix), kDefaultScheme);
    f.ui().btnColorsSave->click();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));

    QCOMPARE(asked.title, QStringLiteral("Farbschema speichern..."));
    QCOMPARE(asked.fileName, QStringLiteral("ColorMatrix_061512.clm"));
    QCOMPARE(asked.filters.value(asked.filterIndex), QStringLiteral("ColorMatrix (*.clm)"));
    const QStringList expected =
        suite::readTextLines(lumora::test::dataPath(QStringLiteral("colorscheme/default_expected.clm")));
    const QStringList written = suite::readTextLines(dir.filePath(QStringLiteral("scheme.clm")));
    QVERIFY(lumora::test::sameLines(expected, written));
}

void TestColorPage::changedButtonStoresTheWholeScheme()
{
    WindowFixture f;
    f.show();
    QString title;
    colors(f).colorDialog = [&](const QColor &current, const QString &caption) {
        title = caption;
        // Answers with a new colour only if the page hands over the sky blue that button 7 has by
        // default. Otherwise it returns an invalid colour, and the check of item 6 fails.
        return current == QColor(0xA6, 0xCA, 0xF0) ? QColor(0x56, 0x34, 0x12) : QColor();
    };
    f.ui().ColorButton7->click();
    QCOMPARE(title, QStringLiteral("Tagessäulen"));
    const QStringList items = f.window().XMLPropStorage1.value(key::clMatrix).split(u';');
    // Twenty colours and the empty item after the last semicolon: one changed button stores the
    // whole scheme, not just its own colour.
    QCOMPARE(items.size(), 21);
    // Button names count from 1 and items from 0, so ColorButton7 is item 6. Red 0x56 is in the
    // lowest byte, which gives $00123456.
    QCOMPARE(items[6], QStringLiteral("$00123456"));
    QCOMPARE(items[5], QStringLiteral("clRed"));
    QCOMPARE(items[19], QStringLiteral("clRed"));
    QCOMPARE(colors(f).color(lumora::ColorRole::MonthDayBars), 0x123456u);
}

void TestColorPage::schemeFileRoundTrip()
{
    WindowFixture f;
    f.show();
    ColorPage &page = colors(f);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mine.clm"));
    // Both dialogs return the same path, so the load reads exactly what the save wrote.
    page.saveFileDialog = [&](const FileDialogRequest &) { return path; };
    page.openFileDialog = [&](const FileDialogRequest &) { return path; };

    f.window().settingsPage->colors().setColor(lumora::ColorRole(0), lumora::toLclColor(QColor(1, 2, 3)));
    // Roles 0 and 19 are the first and the last, where a scheme cut short or shifted by one would
    // show.
    f.window().settingsPage->colors().setColor(lumora::ColorRole(19), lumora::toLclColor(QColor(Qt::yellow)));
    const lumora::ColorScheme saved = page.scheme();
    f.ui().btnColorsSave->click();
    f.ui().btnColorsReset->click();
    // The reset has to take effect first; only then does the comparison with the saved scheme
    // prove that the load brought it back.
    QCOMPARE(page.scheme(), lumora::defaultColorScheme());

    f.ui().btnColorsLoad->click();
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(u'\n')));
    QCOMPARE(page.scheme(), saved);
    QCOMPARE(lumora::buttonColor(f.ui().ColorButton1), QColor(1, 2, 3));
    QCOMPARE(f.window().XMLPropStorage1.value(key::clMatrix), lumora::buildColorMatrix(saved));
    QVERIFY(f.window().XMLPropStorage1.value(key::clMatrix).startsWith(QStringLiteral("$00030201;")));
}

void TestColorPage::loadSkipsDecoyLines()
{
    WindowFixture f;
    f.show();
    ColorPage &page = colors(f);
    FileDialogRequest asked;
    page.openFileDialog = [&](const FileDialogRequest &r) {
        asked = r;
        return lumora::test::dataPath(QStringLiteral("colorscheme/decoys.clm"));
    };
    f.ui().btnColorsLoad->click();
    QCOMPARE(asked.title, QStringLiteral("Farbschema laden..."));
    QCOMPARE(asked.filters.value(asked.filterIndex), QStringLiteral("ColorMartix (*.clm)"));
    // The scheme line has 21 items: the first 20 apply.
    QCOMPARE(lumora::buttonColor(f.ui().ColorButton1), QColor(0x56, 0x34, 0x12));
    QCOMPARE(lumora::buttonColor(f.ui().ColorButton2), QColor(Qt::white));
    // Navy is the twentieth item. The stored text has to end with it too, which shows that item 21
    // was dropped and not stored.
    QCOMPARE(lumora::buttonColor(f.ui().ColorButton20), QColor(0, 0, 0x80));
    QVERIFY(f.window().XMLPropStorage1.value(key::clMatrix).endsWith(QStringLiteral(";clNavy;")));
}

void TestColorPage::itemThatIsNoColourAppliesNothing()
{
    WindowFixture f;
    f.show();
    ColorPage &page = colors(f);
    page.openFileDialog = [&](const FileDialogRequest &) {
        return lumora::test::dataPath(QStringLiteral("colorscheme/baditem.clm"));
    };
    f.window().settingsPage->colors().setColor(lumora::ColorRole(0), lumora::toLclColor(QColor(Qt::black)));
    // Read after setColor, so the comparison below covers only what the load does.
    const QString stored = f.window().XMLPropStorage1.value(key::clMatrix);
    f.ui().btnColorsLoad->click();
    // The bad item comes late in the scheme, yet the first button keeps its black: the items
    // before it are not applied either.
    QCOMPARE(lumora::buttonColor(f.ui().ColorButton1), QColor(Qt::black));
    QCOMPARE(f.window().XMLPropStorage1.value(key::clMatrix), stored);
    const QString message = QStringLiteral("Farbschema nicht übernommen, keine Farbe an Stelle 18: Himmelblau");
    QVERIFY2(f.ui().SynMemo1->toPlainText().contains(message), qPrintable(f.ui().SynMemo1->toPlainText()));
    QCOMPARE(f.window().statusText(2), message);
}

void TestColorPage::cancelledDialogsChangeNothing()
{
    WindowFixture f;
    f.show();
    ColorPage &page = colors(f);
    // Counts the calls, so the test cannot pass merely because a click opened no dialog.
    int asked = 0;
    page.saveFileDialog = [&](const FileDialogRequest &) {
        ++asked;
        // An empty path stands for a cancelled dialog.
        return QString();
    };
    page.openFileDialog = [&](const FileDialogRequest &) {
        ++asked;
        return QString();
    };
    f.ui().btnColorsSave->click();
    f.ui().btnColorsLoad->click();
    QCOMPARE(asked, 2);
    // This is the value in a window whose colours were not touched, so neither click stored a
    // scheme.
    QCOMPARE(f.window().XMLPropStorage1.value(key::clMatrix), QStringLiteral("clBlue;"));
    QVERIFY(f.errors.isEmpty());
}

void TestColorPage::storedSchemeRestoredAtStart()
{
    WindowFixture f;
    {
        // Written and saved before f.show(), so the scheme is in place when the window starts. The
        // inner block ends the life of this store before that.
        suite::SettingsStore store(lumora::settingDefinitions());
        store.setKeyString(QStringLiteral("Test-Key-4711"));
        QString scheme = kDefaultScheme;
        // Replaces the five characters of the leading "clRed". replace() changes the string in
        // place, hence the copy of the constant.
        store.setValue(key::clMatrix, scheme.replace(0, 5, QStringLiteral("$00123456")));
        store.save();
    }
    f.show();
    QCOMPARE(lumora::buttonColor(f.ui().ColorButton1), QColor(0x56, 0x34, 0x12));
    QCOMPARE(lumora::buttonColor(f.ui().ColorButton2), QColor(Qt::blue));
}

void TestColorPage::screenshot()
{
    WindowFixture f;
    f.show();
    f.window().settingsPage->colors().setColor(lumora::ColorRole(6), lumora::toLclColor(QColor(0x56, 0x34, 0x12)));
    f.window().resize(1000, 760);
    // Both tab levels have to show the colour page before the buttons are tested for their layout,
    // as widgets on a hidden page are not visible.
    f.ui().pcMain->setCurrentIndex(5);
    f.ui().pcSettings->setCurrentIndex(3);
    f.saveScreenshot(QStringLiteral("settings_colors_changed"));
    // The page shows all twenty buttons, the changed one in its colour.
    for (int i = 1; i <= 20; ++i)
        QVERIFY2(f.laidOut(f.window().findChild<QWidget *>(QStringLiteral("ColorButton%1").arg(i))),
                 qPrintable(QString::number(i)));
    QCOMPARE(lumora::buttonColor(f.ui().ColorButton7), QColor(0x56, 0x34, 0x12));
}

QTEST_MAIN(TestColorPage)
#include "tst_colorpage.moc"
