#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

// A captioned group of radio buttons, one per item, at most one of them checked.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit RadioGroup(const QString &caption, QWidget *parent = nullptr);

    // Replaces the buttons; none is checked afterwards.
    void setItems(const QStringList &items);
    QStringList items() const { return m_items; }
    void clear() { setItems({}); }
    // -1 when none is checked.
    int itemIndex() const;
    void setItemIndex(int index);
    // The checked item's text; empty when none is checked.
    QString selectedItem() const { return m_items.value(itemIndex()); }

Q_SIGNALS:
    // A button was clicked by the user.
    void clicked();

private:
    QButtonGroup *m_buttons;
    QVBoxLayout *m_layout;
    QStringList m_items;
};
