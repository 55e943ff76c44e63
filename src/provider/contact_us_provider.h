#pragma once

#include "provider/request_fields.h"
#include "provider/store.h"

#include <QJsonObject>

class AppStores;

// The service's contact information for the contact page.
class ContactUsProvider : public Store
{
    Q_OBJECT
public:
    explicit ContactUsProvider(AppStores &stores, QObject *parent = nullptr);
    ~ContactUsProvider() override;

    // The "data" object of the last answer, every key the server sent; empty until one came
    // (the contact page shows its progress indicator while it is empty).
    const QJsonObject &contactInfo() const { return m_contactInfo; }

    // Fetches it again; the page keeps the previous information until the answer arrives.
    void getContactInfo();

private:
    AppStores &m_stores;
    RequestFields m_fields;
    QJsonObject m_contactInfo;
};
