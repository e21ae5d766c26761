/*
 * Presents a set of radio buttons as one index. Buttons come from the form, collected by the first
 * call of buttons(), or from setItems(); both ways pass through adopt(), which hands exclusivity
 * to this class. Clicks and setItemIndex() then set the check marks themselves, store the index
 * and emit the signal.
 */
#include "radiogroup.h"

#include <QChildEvent>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(QWidget *parent) : QGroupBox(parent) {}

QList<QRadioButton *> RadioGroup::buttons() const
{
    // The form description creates the buttons after the group: they are
    // collected on first use, in the order the form lists them.
    if (!m_scanned) {
        m_scanned = true;
        auto *self = const_cast<RadioGroup *>(this);
        for (QRadioButton *b : findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
            if (!m_buttons.contains(b))
                self->adopt(b);
        }
        // A button the form has checked sets the index without a signal; the first one wins.
        for (int i = 0; i < m_buttons.size(); ++i) {
            if (m_buttons[i]->isChecked()) {
                self->m_index = i;
                break;
            }
        }
    }
    return m_buttons;
}

void RadioGroup::adopt(QRadioButton *button)
{
    // Exclusivity is ours: Qt's auto-exclusive buttons cannot all be
    // unchecked again, which an index of -1 needs.
    button->setAutoExclusive(false);
    m_buttons.append(button);
    connect(button, &QRadioButton::clicked, this, [this, button] { onButtonClicked(button); });
}

void RadioGroup::childEvent(QChildEvent *event)
{
    if (event->removed()) {
        QObject *child = event->child();
        // During deletion the child is no longer a QRadioButton, so only addresses are compared.
        m_buttons.removeIf([child](QRadioButton *b) { return static_cast<QObject *>(b) == child; });
    }
    QGroupBox::childEvent(event);
}

QStringList RadioGroup::items() const
{
    QStringList result;
    for (const QRadioButton *b : buttons())
        result.append(b->text());
    return result;
}

QString RadioGroup::itemText(int index) const
{
    const auto list = buttons();
    if (index < 0 || index >= list.size())
        return QString();
    return list[index]->text();
}

void RadioGroup::setItemIndex(int index)
{
    const auto list = buttons();
    // With three buttons, 3 or -2 counts as -1, which unchecks them all.
    if (index < -1 || index >= list.size())
        index = -1;
    if (index == m_index)
        return;
    for (int i = 0; i < list.size(); ++i)
        list[i]->setChecked(i == index);
    // Stored before the signal, so a slot that calls itemIndex() gets the new value.
    m_index = index;
    Q_EMIT itemClicked(index);
}

void RadioGroup::onButtonClicked(QRadioButton *button)
{
    const int index = int(buttons().indexOf(button));
    const auto list = buttons();
    // Without auto-exclusivity a click on the chosen button unchecks it; this checks it again,
    // even when the index stays the same.
    for (int i = 0; i < list.size(); ++i)
        list[i]->setChecked(i == index);
    if (index == m_index)
        return;
    m_index = index;
    Q_EMIT itemClicked(index);
}

void RadioGroup::setColumns(int columns)
{
    // At least 1, because setItems() divides by it.
    m_columns = qMax(1, columns);
    setItems(items());
}

void RadioGroup::setItems(const QStringList &texts)
{
    // Forces the first scan, so that the form's buttons are replaced too.
    buttons();
    // Deleting a button makes childEvent() edit m_buttons, so the deletion runs over a copy.
    const QList<QRadioButton *> old = m_buttons;
    m_buttons.clear();
    qDeleteAll(old);
    m_index = -1;

    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid) {
        // A widget holds one layout at a time, so another kind must go before the grid can be
        // installed.
        delete layout();
        grid = new QGridLayout(this);
    }
    for (int i = 0; i < texts.size(); ++i) {
        auto *b = new QRadioButton(texts[i], this);
        b->setObjectName(objectName() + QLatin1Char('_') + QString::number(i));
        adopt(b);
        grid->addWidget(b, i / m_columns, i % m_columns);
    }
}
