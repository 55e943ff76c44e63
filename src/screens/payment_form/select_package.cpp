#include "screens/payment_form/select_package.h"

SelectPackage::SelectPackage(AppStores &stores, bool showHeader, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Payment Form"), showHeader, parent)
    , m_showHeader(showHeader)
{
    setObjectName(QStringLiteral("SelectPackage"));
}
