#pragma once

#include "fake_api_server.h"

#include <QByteArray>
#include <QString>

// Serving media files the way players fetch them: in byte ranges.
namespace MediaRanges {

// The answer to a GET of `data`: the whole file (200) without a Range header; for
// "bytes=a-b", "bytes=a-" and "bytes=-n" the part with 206 and Content-Range; 416 with
// "Content-Range: bytes */size" for a range that starts past the end or cannot be read.
ScriptedAnswer answer(const RecordedRequest &request, const QByteArray &data,
                      const QByteArray &contentType = "video/mp4");

// Reads a file of the build's generated media (the folder the build made them in).
QByteArray mediaFile(const QString &name);
QString mediaDir();

} // namespace MediaRanges
