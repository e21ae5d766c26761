#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

// A group box of radio buttons that behaves like one choice with an item
// index, the way the window's code treats it: itemIndex() is -1 when no item
// is chosen, and every change of the index, by a click or by setItemIndex(),
// emits itemClicked() once. Setting the index it already has emits nothing.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);

    int itemIndex() const
    {
        buttons();
        return m_index;
    }
    void setItemIndex(int index);

    int count() const { return int(buttons().size()); }
    QStringList items() const;
    QString itemText(int index) const;
    // Replaces the items; no item is chosen afterwards.
    void setItems(const QStringList &items);
    // Number of columns the items are laid out in (row by row).
    void setColumns(int columns);
    int columns() const { return m_columns; }

Q_SIGNALS:
    void itemClicked(int index);

protected:
    void childEvent(QChildEvent *event) override;

private:
    QList<QRadioButton *> buttons() const;
    void adopt(QRadioButton *button);
    void onButtonClicked(QRadioButton *button);

    int m_index = -1;
    int m_columns = 1;
    mutable QList<QRadioButton *> m_buttons;
    mutable bool m_scanned = false;
};
