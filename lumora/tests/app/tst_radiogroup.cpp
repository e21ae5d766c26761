#include "radiogroup.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
qsizetype checkedCount(const RadioGroup &group)
{
    const auto buttons = group.findChildren<QRadioButton *>();
    return std::count_if(buttons.begin(), buttons.end(), [](QRadioButton *b) { return b->isChecked(); });
}
} // namespace

// The radio group behaves as one choice with an item index: every change,
// by a click or from code, reports the new index once.
class TestRadioGroup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void indexChangesReportOnce();
};

void TestRadioGroup::indexChangesReportOnce()
{
    RadioGroup group;
    group.setItems({QStringLiteral("Tag"), QStringLiteral("Monat"), QStringLiteral("Jahr")});
    QSignalSpy clicked(&group, &RadioGroup::itemClicked);
    QCOMPARE(group.itemIndex(), -1);

    group.setItemIndex(1);
    group.setItemIndex(1); // unchanged: no report
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 1);

    auto *jahr = group.findChild<QRadioButton *>(QStringLiteral("_2"));
    QVERIFY(jahr);
    jahr->click();
    QCOMPARE(group.itemIndex(), 2);
    QCOMPARE(clicked.size(), 2);
    jahr->click(); // the chosen item again
    QCOMPARE(clicked.size(), 2);
    QVERIFY(jahr->isChecked());
    QCOMPARE(checkedCount(group), 1);

    group.setItemIndex(-1);
    QCOMPARE(clicked.size(), 3);
    QCOMPARE(checkedCount(group), 0);

    group.setItems({QStringLiteral("Links"), QStringLiteral("Rechts")});
    QCOMPARE(group.count(), 2);
    QCOMPARE(group.itemText(1), QStringLiteral("Rechts"));
    QCOMPARE(group.itemIndex(), -1);
}

QTEST_MAIN(TestRadioGroup)
#include "tst_radiogroup.moc"
