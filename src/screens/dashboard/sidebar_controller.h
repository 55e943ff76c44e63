#pragma once

#include <QObject>

// The side menu's selection: which entry's page the dashboard shows. Selecting always notifies,
// also for the index already selected.
class SidebarController : public QObject
{
    Q_OBJECT
public:
    explicit SidebarController(int selectedIndex, QObject *parent = nullptr)
        : QObject(parent), m_selectedIndex(selectedIndex)
    {
    }

    int selectedIndex() const { return m_selectedIndex; }
    void selectIndex(int index)
    {
        m_selectedIndex = index;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    int m_selectedIndex;
};
