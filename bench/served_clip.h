#pragma once
// A clip served in byte ranges over TLS from 127.0.0.1, as the service serves its media, with the
// server's certificate in a file for libmpv's tls-ca-file.
#include "fake_api_server.h"
#include "media_ranges.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace benchmpv {

class ServedClip
{
public:
    // False (and a line saying why) when the clip cannot be read or the server cannot listen.
    bool start(const QString &clip)
    {
        QFile clipFile(clip);
        if (!clipFile.open(QIODevice::ReadOnly))
            return false;
        m_media = clipFile.readAll();
        m_server.onPrefix("GET", QStringLiteral("/media/"),
                          [this](const RecordedRequest &r) { return MediaRanges::answer(r, m_media); });
        if (!m_server.listen()) {
            std::printf("the media server could not listen\n");
            return false;
        }
        m_caFile = m_dir.filePath(QStringLiteral("ca.pem"));
        QFile ca(m_caFile);
        if (!ca.open(QIODevice::WriteOnly))
            return false;
        ca.write(m_server.certificate().toPem());
        return true;
    }

    QString url() const { return m_server.origin() + QStringLiteral("/media/playback.mp4"); }
    QString caFile() const { return m_caFile; }

private:
    QByteArray m_media;
    FakeApiServer m_server{true};
    QTemporaryDir m_dir;
    QString m_caFile;
};

} // namespace benchmpv
