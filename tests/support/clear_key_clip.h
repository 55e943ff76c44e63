#pragma once

// A short clear-key protected video for the web player: ffmpeg makes a fragmented H.264 clip,
// and a small packager encrypts it the way the browser engine accepts. Debian's ffmpeg writes
// CENC files without sample-encryption boxes in the fragments, which the engine refuses, so the
// packager writes them itself:
// - every video sample is AES-128-CTR encrypted with its own 8-byte IV, one subsample per NAL
//   unit (length prefix and NAL header clear; parameter sets and SEI left clear);
// - each track fragment gets `senc` (with subsamples), `saiz` and `saio`, and the run's data
//   offset moves by what the fragment grew;
// - the sample entry becomes `encv` with `sinf` (`frma`, `schm` "cenc", `tenc` with the key id),
//   and `moov` gets a clear-key `pssh`.
// The manifest is a static DASH SegmentList over byte ranges of the one encrypted file.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class FakeApiServer;

struct ClearKeyClip
{
    QByteArray clear;      // the fragmented clip as ffmpeg wrote it
    QByteArray encrypted;  // the same clip, protected
    QByteArray keyId;      // 16 bytes
    QByteArray key;        // 16 bytes
    QString codecs;        // e.g. "avc1.4d401e"
    int width = 0;
    int height = 0;
    int segmentMs = 0;
    int durationMs = 0;
    qint64 initEnd = 0;                      // last byte of ftyp + moov
    QList<QPair<qint64, qint64>> segments;   // first and last byte of each moof + mdat

    // Makes a clip of `seconds` (a whole number of 2-second segments) with a fresh random key.
    // Needs ffmpeg on the PATH. Empty with `error` set on failure.
    static std::optional<ClearKeyClip> generate(int seconds, QString *error);

    // Protects a fragmented clip (frag_keyframe+empty_moov+default_base_moof). Fills `encrypted`,
    // `codecs`, `initEnd` and `segments` from `clear`; false with `error` set on a clip it cannot read.
    bool package(QString *error);

    QString keyIdHex() const { return QString::fromLatin1(keyId.toHex()); }
    QString keyHex() const { return QString::fromLatin1(key.toHex()); }
    // The DASH manifest; `mediaName` is the encrypted file's address relative to the manifest.
    QByteArray manifest(const QString &mediaName) const;
};

// Serves a clip on `server` at "<prefix>.mpd" and "<prefix>.mp4" the way a stream host does for
// a web player on another origin: byte ranges (206, 416 for a range outside the file), CORS for
// pages served from the loopback address (preflight answered, Range allowed, Content-Range and
// Content-Length exposed). Requests from any other origin get no CORS headers.
// With `servedSegments` >= 0 only the initialisation and that many media segments are answered;
// a range that reaches past them is never answered (a stream that stalls).
void installClearKeyClipRoutes(FakeApiServer &server, const QString &prefix, const ClearKeyClip &clip,
                               int servedSegments = -1);

// Share of pixels in the middle of a grabbed picture that are neither black nor the page's own
// colour: the clip is showing when it is high.
double colourfulShare(const QImage &image);
