#include "provider/tv_search_provider.h"

TVSearchProvider::TVSearchProvider(AppStores &, QObject *parent) : Store(parent), m_searchFocusNode(new QWidget)
{
    // A focus handle: never shown, it only takes the keyboard focus once a view makes it its
    // focus proxy.
    m_searchFocusNode->setObjectName(QStringLiteral("searchFocusNode"));
    m_searchFocusNode->setFocusPolicy(Qt::StrongFocus);
}

TVSearchProvider::~TVSearchProvider()
{
    delete m_searchFocusNode.data();
}
