#pragma once

#include <QString>

// The build settings of the client. `defaults()` is generated at configure time; tests build
// their own instance pointing at a local fake server.
struct AppConfig
{
    QString apiHost;              // host[:port] of the API
    QString apiBaseUrl;           // "https://" + apiHost + "/api"
    QString hostedBackendUrl;     // project address of the hosted backend
    QString hostedBackendAnonKey; // its anonymous key
    QString crashReportEndpoint;  // https://<public key>@host/<project id>
    QString rsaPrivateKey;        // application key, Base64 body of PKCS#8
    QString rsaPublicKey;         // request-key key, Base64 body of SubjectPublicKeyInfo
    QString aesKey;               // 32 bytes as Base64
    QString aesIv;                // 16 characters
    QString keySuffix;            // 6 characters
    QString adultPin;             // 4 digits
    QString downloadsPage;        // address of the downloads page
    QString webSiteHost;          // host name shown on the maintenance page
    QString webSiteUrl;           // the service's web site, opened from the contact page
    QString telegramChannelUrl;   // the service's messaging channel, opened from the contact page
    QString pinnedCertificateName; // file under assets/raw/, named after the API host
    QString pinnedCertificatePath; // overrides the asset file when set (tests)

    QString pinnedCertificateFile() const;

    static AppConfig defaults();
};
