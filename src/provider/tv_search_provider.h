#pragma once

#include "provider/store.h"

#include <QPointer>
#include <QWidget>

class AppStores;

// Holds the search focus handle made at start-up. No view attaches it yet; it goes with the
// store.
class TVSearchProvider : public Store
{
    Q_OBJECT
public:
    explicit TVSearchProvider(AppStores &stores, QObject *parent = nullptr);
    // Releases the focus handle before the store goes.
    ~TVSearchProvider() override;

    QWidget *searchFocusNode() const { return m_searchFocusNode; }

private:
    QPointer<QWidget> m_searchFocusNode;
};
