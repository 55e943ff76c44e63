/*
 * Builds a clear-key DASH test clip and serves it. generate() has ffmpeg encode a synthetic H.264
 * fragmented MP4 and picks a random key id and key, then package() parses the box tree. package()
 * turns the avc1 sample entry into an encv entry with cenc scheme boxes, adds a clear-key pssh,
 * and encrypts every sample's slice data in place with AES-128-CTR, giving each fragment senc,
 * saiz and saio boxes. package() records initEnd and the segment byte ranges that manifest()
 * writes into a static MPD. installClearKeyClipRoutes serves the manifest and media with loopback
 * CORS and byte ranges and can hold back media past a chosen segment; colourfulShare measures how
 * much of a frame's middle is lit.
 */
#include "clear_key_clip.h"

#include "fake_api_server.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

// The clear-key system id of the pssh box.
const QByteArray kClearKeySystemId = QByteArray::fromHex("1077efecc0b24d02ace33c1e52e2fb4b");

// A parsed box. Containers keep their fixed head and their children, leaves keep their raw
// payload, and offset is where the box began in the clear file. That offset is used later to copy
// mdat bytes and to locate the samples.
struct Box
{
    QByteArray type;
    qint64 offset = 0;       // where the box started in its source
    QByteArray head;         // fixed fields before the children of a container
    QByteArray payload;      // leaf content
    QList<Box> children;
    bool container = false;

    // Returns a pointer into children to the first box of that type, or null if there is none.
    // Appending to that list can move the pointed-to box.
    Box *child(const char *name)
    {
        for (Box &b : children) {
            if (b.type == name)
                return &b;
        }
        return nullptr;
    }
    // Recomputed from the contents on every call, always with an 8-byte header, so edits to
    // children show up in the parent's size. For example, a leaf with a 12-byte payload is 20
    // bytes.
    qint64 size() const
    {
        qint64 s = 8 + head.size();
        if (!container)
            return s + payload.size();
        for (const Box &c : children)
            s += c.size();
        return s;
    }
    // Writes the 32-bit size, the type and the head, then the payload or each child in turn.
    QByteArray bytes() const
    {
        QByteArray out;
        const qint64 s = size();
        out.reserve(int(s));
        char sz[4];
        qToBigEndian(quint32(s), sz);
        out.append(sz, 4).append(type).append(head);
        if (!container)
            return out + payload;
        for (const Box &c : children)
            out += c.bytes();
        return out;
    }
};

// Containers the packager needs to open, and the fixed fields some of them carry first.
int headSizeOf(const QByteArray &type)
{
    if (type == "stsd")
        return 8;  // version, flags, entry count
    if (type == "avc1" || type == "encv")
        return 78; // visual sample entry fields
    return 0;
}

// Only these types are descended into. Every other box keeps its bytes as payload and is written
// back unchanged.
bool isContainer(const QByteArray &type)
{
    static const QList<QByteArray> kinds{"moov", "trak", "mdia", "minf", "stbl", "stsd", "avc1",
                                         "moof", "traf"};
    return kinds.contains(type);
}

// Parses the boxes lying in [begin, end) of data into out, recursing into containers. On failure
// it sets *error and returns false.
bool parseBoxes(const QByteArray &data, qint64 begin, qint64 end, QList<Box> &out, QString *error)
{
    qint64 at = begin;
    while (at < end) {
        if (end - at < 8) {
            *error = QStringLiteral("truncated box header at %1").arg(at);
            return false;
        }
        qint64 size = qFromBigEndian<quint32>(data.constData() + at);
        qint64 header = 8;
        // A size of 1 means a 64-bit size follows the type; a size of 0 means the box runs to the
        // end of the range.
        if (size == 1) {
            size = qint64(qFromBigEndian<quint64>(data.constData() + at + 8));
            header = 16;
        } else if (size == 0) {
            size = end - at;
        }
        // A size smaller than its own header, or one that passes the end of the range, is
        // rejected.
        if (size < header || at + size > end) {
            *error = QStringLiteral("bad box size at %1").arg(at);
            return false;
        }
        Box box;
        box.type = data.mid(at + 4, 4);
        box.offset = at;
        // A 16-byte header is accepted only for mdat.
        if (header == 16 && box.type != "mdat") {
            *error = QStringLiteral("64-bit box %1 not supported").arg(QString::fromLatin1(box.type));
            return false;
        }
        box.container = isContainer(box.type);
        if (box.container) {
            const int headSize = headSizeOf(box.type);
            // A container must have room for its fixed head before its children start.
            if (size - header < headSize) {
                *error = QStringLiteral("short %1").arg(QString::fromLatin1(box.type));
                return false;
            }
            box.head = data.mid(at + header, headSize);
            // Children are parsed only within this box's extent, after its head.
            if (!parseBoxes(data, at + header + headSize, at + size, box.children, error))
                return false;
        } else {
            box.payload = data.mid(at + header, size - header);
        }
        out.append(box);
        at += size;
    }
    return true;
}

void appendU8(QByteArray &b, quint8 v) { b.append(char(v)); }
void appendU16(QByteArray &b, quint16 v) { char c[2]; qToBigEndian(v, c); b.append(c, 2); }
void appendU32(QByteArray &b, quint32 v) { char c[4]; qToBigEndian(v, c); b.append(c, 4); }
quint32 readU32(const QByteArray &b, qint64 at) { return qFromBigEndian<quint32>(b.constData() + at); }

Box leaf(const char *type, const QByteArray &payload)
{
    Box b;
    b.type = type;
    b.payload = payload;
    return b;
}

// Prefixes the payload with the full-box word: version in the top byte, flags in the low 24 bits.
// For example, version 1 with flags 0 gives 0x01000000.
Box fullLeaf(const char *type, quint8 version, quint32 flags, const QByteArray &rest)
{
    QByteArray p;
    appendU32(p, (quint32(version) << 24) | (flags & 0xffffff));
    return leaf(type, p + rest);
}

// One subsample entry of senc. The clear count is 16 bits, which is why long clear runs must be
// split.
struct Subsample
{
    quint16 clear;
    quint32 protectedBytes;
};

// One subsample per coded slice: its length prefix and NAL header stay clear, the rest is
// protected; other NAL units are clear and join the next subsample's clear part.
bool subsamplesOf(const char *sample, qint64 size, int lengthSize, QList<Subsample> &out)
{
    // at walks the length-prefixed NAL units; pendingClear gathers the clear bytes not yet
    // written.
    qint64 at = 0;
    qint64 pendingClear = 0;
    // Writes the gathered clear bytes with the given protected count, first splitting off full
    // 65535-byte clear entries with nothing protected. For example, 70000 clear bytes become
    // {65535, 0} and then {4465, protectedBytes}.
    auto flushClear = [&](qint64 protectedBytes) {
        while (pendingClear > 0xffff) {
            out.append({0xffff, 0});
            pendingClear -= 0xffff;
        }
        out.append({quint16(pendingClear), quint32(protectedBytes)});
        pendingClear = 0;
    };
    while (at < size) {
        if (size - at < lengthSize)
            return false;
        qint64 nalSize = 0;
        // The NAL length is read big-endian over lengthSize bytes.
        for (int i = 0; i < lengthSize; ++i)
            nalSize = (nalSize << 8) | quint8(sample[at + i]);
        // A zero length or a unit running past the sample end means the sample is not
        // length-prefixed H.264.
        if (nalSize < 1 || at + lengthSize + nalSize > size)
            return false;
        // The low five bits of the NAL header give its type; types 1 to 5 are coded slices.
        const int nalType = quint8(sample[at + lengthSize]) & 0x1f;
        if (nalType >= 1 && nalType <= 5 && nalSize > 1) {
            // For a slice, the length prefix and the one-byte NAL header stay clear and the rest
            // is protected. For example, a 10-byte SEI and then a 100-byte slice, both with 4-byte
            // prefixes, give one entry {19, 99}.
            pendingClear += lengthSize + 1;
            flushClear(nalSize - 1);
        } else {
            pendingClear += lengthSize + nalSize;
        }
        at += lengthSize + nalSize;
    }
    // Non-slice units left at the end of the sample get a final entry with nothing protected.
    if (pendingClear > 0)
        flushClear(0);
    return true;
}

// Owns an OpenSSL cipher context, which is freed when the struct goes out of scope.
struct CipherCtx
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx{EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free};
};

// Formats 16 bytes as 32 hex digits grouped 8-4-4-4-12 with hyphens.
QString uuidOf(const QByteArray &id)
{
    const QString h = QString::fromLatin1(id.toHex());
    return h.mid(0, 8) + u'-' + h.mid(8, 4) + u'-' + h.mid(12, 4) + u'-' + h.mid(16, 4) + u'-' + h.mid(20);
}

} // namespace

// Encodes the clip, reads it into clear, draws a 16-byte key id and key, fills in the clip's
// dimensions and timing, and packages it. On any failure it sets *error and returns nullopt.
std::optional<ClearKeyClip> ClearKeyClip::generate(int seconds, QString *error)
{
    // The temporary folder is removed when the function returns; by then the file has been read
    // into clear.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return std::nullopt;
    }
    const QString out = dir.filePath(QStringLiteral("clear.mp4"));
    QProcess ffmpeg;
    // Merged channels let the error text include whatever ffmpeg printed to stderr.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // A keyframe every 2 s (no scene cuts, no B-frames) makes every fragment one 2-second segment.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc2=size=640x360:rate=25:duration=%1").arg(seconds),
                  "-c:v", "libx264", "-preset", "veryfast", "-profile:v", "main", "-pix_fmt", "yuv420p",
                  "-g", "50", "-keyint_min", "50", "-sc_threshold", "0", "-bf", "0",
                  "-movflags", "frag_keyframe+empty_moov+default_base_moof", "-f", "mp4", out});
    // Waits at most two minutes. A crash, a timeout or a non-zero exit all report ffmpeg's output.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        *error = QStringLiteral("ffmpeg failed: ") + QString::fromLocal8Bit(ffmpeg.readAll());
        return std::nullopt;
    }
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("ffmpeg wrote nothing");
        return std::nullopt;
    }
    ClearKeyClip clip;
    clip.clear = f.readAll();
    clip.keyId = QByteArray(16, '\0');
    clip.key = QByteArray(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(clip.keyId.data()), 16) != 1
        || RAND_bytes(reinterpret_cast<unsigned char *>(clip.key.data()), 16) != 1) {
        *error = QStringLiteral("no random bytes");
        return std::nullopt;
    }
    // These match the ffmpeg arguments: 640x360, and a GOP of 50 frames at 25 fps gives 2000 ms
    // segments.
    clip.width = 640;
    clip.height = 360;
    clip.segmentMs = 2000;
    clip.durationMs = seconds * 1000;
    if (!clip.package(error))
        return std::nullopt;
    return clip;
}

// Requires clear, keyId and key to be set. It fills encrypted, codecs, initEnd and segments, and
// on failure sets *error and returns false.
bool ClearKeyClip::package(QString *error)
{
    if (keyId.size() != 16 || key.size() != 16) {
        *error = QStringLiteral("key id and key must be 16 bytes");
        return false;
    }
    QList<Box> top;
    if (!parseBoxes(clear, 0, clear.size(), top, error))
        return false;

    // The movie box: the video sample entry turns into a protected one.
    Box *moov = nullptr;
    // If there are several top-level moov boxes, the last one is used.
    for (Box &b : top) {
        if (b.type == "moov")
            moov = &b;
    }
    // Only the first trak is followed down to its sample description.
    Box *trak = moov ? moov->child("trak") : nullptr;
    Box *stsd = nullptr;
    if (trak) {
        if (Box *mdia = trak->child("mdia"))
            if (Box *minf = mdia->child("minf"))
                if (Box *stbl = minf->child("stbl"))
                    stsd = stbl->child("stsd");
    }
    Box *entry = stsd ? stsd->child("avc1") : nullptr;
    Box *avcC = entry ? entry->child("avcC") : nullptr;
    if (!avcC || avcC->payload.size() < 5) {
        *error = QStringLiteral("no H.264 video track");
        return false;
    }
    // In avcC, the low two bits of byte 4 hold the NAL length size minus one, so 3 gives 4-byte
    // prefixes. The codecs string is "avc1." followed by the three bytes from offset 1 as six hex
    // digits.
    const int lengthSize = (quint8(avcC->payload.at(4)) & 3) + 1;
    codecs = QStringLiteral("avc1.") + QString::fromLatin1(avcC->payload.mid(1, 3).toHex());

    // The protection scheme box records the original format avc1, the cenc scheme, and a tenc box
    // carrying the key id with 8-byte IVs.
    Box sinf;
    sinf.type = "sinf";
    sinf.container = true;
    sinf.children.append(leaf("frma", QByteArray("avc1")));
    {
        QByteArray schm("cenc");
        appendU32(schm, 0x00010000);
        sinf.children.append(fullLeaf("schm", 0, 0, schm));
        QByteArray tenc;
        appendU8(tenc, 0);   // reserved
        appendU8(tenc, 0);   // reserved (version 0)
        appendU8(tenc, 1);   // protected by default
        appendU8(tenc, 8);   // 8-byte IVs
        tenc.append(keyId);
        Box schi;
        schi.type = "schi";
        schi.container = true;
        schi.children.append(fullLeaf("tenc", 0, 0, tenc));
        sinf.children.append(schi);
    }
    // Renaming the entry to encv and appending sinf as its last child is what marks the track as
    // protected.
    entry->type = "encv";
    entry->children.append(sinf);
    {
        // A version 1 pssh: the clear-key system id, one key id, and no extra data.
        QByteArray pssh = kClearKeySystemId;
        appendU32(pssh, 1);
        pssh.append(keyId);
        appendU32(pssh, 0);
        moov->children.append(fullLeaf("pssh", 1, 0, pssh));
    }

    QByteArray work = clear; // samples are encrypted in place here; `clear` stays the clear clip
    QByteArray out;
    segments.clear();
    // initEnd at -1 and an empty segment list mean "not found yet"; both are checked after the
    // loop.
    initEnd = -1;
    // Every sample gets the next counter value as its IV, starting at 1, so no two samples of the
    // clip share an IV.
    quint64 ivCounter = 0;
    CipherCtx cipher;
    for (int i = 0; i < top.size(); ++i) {
        Box &box = top[i];
        // mfra is dropped because its offsets point into the clear layout.
        if (box.type == "mfra")
            continue; // its offsets point into the clear layout
        if (box.type != "moof") {
            // An mdat closes the segment opened by the moof before it: its last byte is the
            // current output size plus the mdat size minus one.
            if (box.type == "mdat" && !segments.isEmpty() && segments.last().second < 0) {
                segments.last().second = out.size() + box.size() - 1;
            } else if (box.type == "mdat") {
                *error = QStringLiteral("media data without a fragment");
                return false;
            }
            // mdat bytes come from work, which holds the encrypted samples at their original
            // offsets. Every other box is written again from the tree, so moov now carries encv
            // and pssh.
            out += box.type == "mdat" ? work.mid(box.offset, box.size()) : box.bytes();
            // Everything up to the end of moov, ftyp included, is the initialization range; ranges
            // are inclusive.
            if (box.type == "moov")
                initEnd = out.size() - 1;
            continue;
        }
        Box *traf = box.child("traf");
        Box *tfhd = traf ? traf->child("tfhd") : nullptr;
        Box *trun = traf ? traf->child("trun") : nullptr;
        if (!tfhd || !trun || tfhd->payload.size() < 8 || trun->payload.size() < 8) {
            *error = QStringLiteral("fragment without a track run");
            return false;
        }
        // The optional tfhd fields are stepped over in their defined order to reach the default
        // sample size: base data offset (0x1, 8 bytes), sample description index (0x2), default
        // duration (0x8), then default size (0x10).
        const quint32 tfhdFlags = readU32(tfhd->payload, 0) & 0xffffff;
        qint64 at = 8;
        if (tfhdFlags & 0x1)
            at += 8;
        if (tfhdFlags & 0x2)
            at += 4;
        if (tfhdFlags & 0x8)
            at += 4;
        quint32 defaultSize = 0;
        if (tfhdFlags & 0x10)
            defaultSize = readU32(tfhd->payload, at);
        // Without an explicit base, the data offsets count from the start of moof.
        if (tfhdFlags & 0x1) {
            *error = QStringLiteral("explicit base data offsets not supported");
            return false;
        }

        const quint32 trunFlags = readU32(trun->payload, 0) & 0xffffff;
        const quint32 count = readU32(trun->payload, 4);
        // The run must carry a data offset, because the samples are located through it.
        if (!(trunFlags & 0x1)) {
            *error = QStringLiteral("track run without a data offset");
            return false;
        }
        const qint32 dataOffset = qint32(readU32(trun->payload, 8));
        // After the data offset, the optional first-sample flags are skipped. For each sample,
        // only its size is kept; duration, flags and composition offset are stepped over.
        at = 12;
        if (trunFlags & 0x4)
            at += 4;
        QList<quint32> sizes;
        for (quint32 s = 0; s < count; ++s) {
            if (trunFlags & 0x100)
                at += 4;
            if (trunFlags & 0x200) {
                if (at + 4 > trun->payload.size()) {
                    *error = QStringLiteral("short track run");
                    return false;
                }
                sizes << readU32(trun->payload, at);
                at += 4;
            } else {
                sizes << defaultSize;
            }
            if (trunFlags & 0x400)
                at += 4;
            if (trunFlags & 0x800)
                at += 4;
        }

        // The samples follow in the next mdat; they are encrypted in place there.
        if (i + 1 >= top.size() || top[i + 1].type != "mdat") {
            *error = QStringLiteral("fragment not followed by media data");
            return false;
        }
        // Samples are found in clear-file coordinates, from the moof's start plus the run's data
        // offset.
        qint64 sampleAt = box.offset + dataOffset;
        QByteArray senc;
        QByteArray saizSizes;
        appendU32(senc, count);
        for (quint32 s = 0; s < count; ++s) {
            const qint64 size = sizes.at(s);
            if (sampleAt < 0 || sampleAt + size > clear.size()) {
                *error = QStringLiteral("sample outside the file");
                return false;
            }
            QList<Subsample> subs;
            // The subsamples are worked out from work, whose bytes at this sample are still clear.
            if (!subsamplesOf(work.constData() + sampleAt, size, lengthSize, subs)) {
                *error = QStringLiteral("sample is not length-prefixed H.264");
                return false;
            }
            // The counter goes big-endian into the first 8 bytes of the 16-byte counter block and
            // the rest stays zero. For example, the third sample gets 00 00 00 00 00 00 00 03
            // followed by eight zero bytes.
            QByteArray iv(16, '\0');
            qToBigEndian(++ivCounter, iv.data());
            // Setting the cipher up again for each sample restarts the keystream at that sample's
            // IV. Within a sample, the protected ranges share one continuous keystream.
            if (EVP_EncryptInit_ex2(cipher.ctx.get(), EVP_aes_128_ctr(),
                                    reinterpret_cast<const unsigned char *>(key.constData()),
                                    reinterpret_cast<const unsigned char *>(iv.constData()), nullptr) != 1) {
                *error = QStringLiteral("cipher set-up failed");
                return false;
            }
            qint64 p = sampleAt;
            for (const Subsample &sub : subs) {
                // Each clear part is skipped, then the protected bytes are encrypted in place,
                // with the same buffer used for input and output.
                p += sub.clear;
                auto *bytes = reinterpret_cast<unsigned char *>(work.data() + p);
                int written = 0;
                if (sub.protectedBytes > 0
                    && EVP_EncryptUpdate(cipher.ctx.get(), bytes, &written, bytes, int(sub.protectedBytes)) != 1) {
                    *error = QStringLiteral("encryption failed");
                    return false;
                }
                p += sub.protectedBytes;
            }
            // The senc entry: the 8-byte IV, the subsample count, then each clear/protected pair.
            senc.append(iv.left(8));
            appendU16(senc, quint16(subs.size()));
            for (const Subsample &sub : subs) {
                appendU16(senc, sub.clear);
                appendU32(senc, sub.protectedBytes);
            }
            // The auxiliary info size of one sample: 8 IV bytes, 2 for the count, and 6 per
            // subsample. For example, one subsample gives 16.
            appendU8(saizSizes, quint8(8 + 2 + 6 * subs.size()));
            sampleAt += size;
        }
        QByteArray saiz;
        // A default size of 0 means a per-sample size follows for each of the count samples.
        appendU8(saiz, 0);
        appendU32(saiz, count);
        // senc first: ffmpeg then reads the sample information from it and ignores saiz/saio,
        // so its decryption checks the same boxes the browser engine reads through saio.
        traf->children.append(fullLeaf("senc", 0, 0x2, senc));
        traf->children.append(fullLeaf("saiz", 0, 0, saiz + saizSizes));
        // A 12-byte placeholder so the sizes below can be counted before the real offset is known.
        traf->children.append(fullLeaf("saio", 0, 0, QByteArray(8, '\0')));

        // saio points at the first IV inside senc, counted from the start of moof.
        qint64 sencData = 8;
        for (const Box &c : box.children) {
            if (&c == traf)
                break;
            sencData += c.size();
        }
        sencData += 8;
        for (const Box &c : traf->children) {
            if (c.type == "senc")
                break;
            sencData += c.size();
        }
        sencData += 8 + 4 + 4;
        QByteArray saio;
        appendU32(saio, 1);
        appendU32(saio, quint32(sencData));
        // The same 12 bytes as the placeholder (full-box word, one entry, the offset), so the
        // sizes just counted stay right.
        traf->child("saio")->payload = QByteArray(4, '\0') + saio;

        // How much the fragment grew: its new size minus its original extent up to the following
        // mdat. The data offset counts from moof, so it must grow by the same amount; for example,
        // 500 becomes 800 when moof grows by 300 bytes.
        const qint64 grown = box.size() - (top[i + 1].offset - box.offset);
        // Appending to the fragment's children moved them: look the run up again.
        qToBigEndian(quint32(qint32(dataOffset + grown)), traf->child("trun")->payload.data() + 8);
        // The segment starts at this moof; its end is filled in by the mdat that follows.
        segments.append({out.size(), -1});
        out += box.bytes();
    }
    // There must be an init range, at least one segment, and the last segment must be closed.
    if (initEnd < 0 || segments.isEmpty() || segments.last().second < 0) {
        *error = QStringLiteral("no fragments");
        return false;
    }
    encrypted = out;
    return true;
}

// Writes a static MPD with a single video representation. The duration is in seconds with three
// decimals, so 10000 ms gives "PT10.000S".
QByteArray ClearKeyClip::manifest(const QString &mediaName) const
{
    QString xml;
    xml += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" xmlns:cenc=\"urn:mpeg:cenc:2013\" "
                          "type=\"static\" minBufferTime=\"PT2S\" mediaPresentationDuration=\"PT%1S\" "
                          "profiles=\"urn:mpeg:dash:profile:isoff-main:2011\">\n")
               .arg(durationMs / 1000.0, 0, 'f', 3);
    xml += QStringLiteral(" <Period id=\"0\" start=\"PT0S\">\n"
                          "  <AdaptationSet id=\"0\" contentType=\"video\" mimeType=\"video/mp4\" segmentAlignment=\"true\">\n");
    // The generic cenc descriptor names the key id in UUID form; the next descriptor names the
    // clear-key system.
    xml += QStringLiteral("   <ContentProtection schemeIdUri=\"urn:mpeg:dash:mp4protection:2011\" value=\"cenc\" "
                          "cenc:default_KID=\"%1\"/>\n").arg(uuidOf(keyId));
    xml += QStringLiteral("   <ContentProtection schemeIdUri=\"urn:uuid:e2719d58-a985-b3c9-781a-b030af78d30e\" "
                          "value=\"ClearKey1.0\"/>\n");
    xml += QStringLiteral("   <Representation id=\"video\" bandwidth=\"1000000\" codecs=\"%1\" width=\"%2\" "
                          "height=\"%3\" frameRate=\"25\">\n").arg(codecs).arg(width).arg(height);
    xml += QStringLiteral("    <BaseURL>%1</BaseURL>\n").arg(mediaName.toHtmlEscaped());
    // With a timescale of 1000, the segment duration is given in milliseconds.
    xml += QStringLiteral("    <SegmentList timescale=\"1000\" duration=\"%1\">\n").arg(segmentMs);
    // The initialization range and each segment range are inclusive byte ranges within the one
    // BaseURL file.
    xml += QStringLiteral("     <Initialization range=\"0-%1\"/>\n").arg(initEnd);
    for (const auto &[first, last] : segments)
        xml += QStringLiteral("     <SegmentURL mediaRange=\"%1-%2\"/>\n").arg(first).arg(last);
    xml += QStringLiteral("    </SegmentList>\n   </Representation>\n  </AdaptationSet>\n </Period>\n</MPD>\n");
    return xml.toUtf8();
}

namespace {

// CORS for pages that the client serves itself on the loopback address.
QList<QPair<QByteArray, QByteArray>> corsHeaders(const RecordedRequest &r)
{
    static const QRegularExpression loopbackPage(QStringLiteral("^http://127\\.0\\.0\\.1:[0-9]{1,5}$"));
    const QByteArray origin = r.header("Origin");
    if (!loopbackPage.match(QString::fromLatin1(origin)).hasMatch())
        return {};
    // Echoes the origin and exposes the range headers so the page can read partial answers.
    return {{"Access-Control-Allow-Origin", origin},
            {"Vary", "Origin"},
            {"Access-Control-Expose-Headers", "Content-Range, Content-Length, Accept-Ranges"}};
}

// With no Range header the whole body is returned; otherwise a single "bytes=" range is parsed and
// served as a 206.
ScriptedAnswer rangedAnswer(const RecordedRequest &r, const QByteArray &body, const QByteArray &type)
{
    ScriptedAnswer a;
    a.contentType = type;
    a.headers = corsHeaders(r);
    a.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    const QByteArray range = r.header("Range").trimmed();
    if (range.isEmpty()) {
        a.body = body;
        return a;
    }
    static const QRegularExpression form(QStringLiteral("^bytes=([0-9]*)-([0-9]*)$"));
    const auto m = form.match(QString::fromLatin1(range));
    const qint64 size = body.size();
    qint64 first = -1;
    qint64 last = -1;
    // "bytes=-" and any other form that does not match the pattern leave first at -1, so they get
    // a 416.
    if (m.hasMatch() && !(m.captured(1).isEmpty() && m.captured(2).isEmpty())) {
        // A suffix range: with 1000 bytes, "bytes=-200" gives 800-999; "bytes=-0" leaves last at
        // -1 and so gets a 416.
        if (m.captured(1).isEmpty()) { // the last n bytes
            const qint64 n = m.captured(2).toLongLong();
            first = qMax<qint64>(0, size - n);
            last = n > 0 ? size - 1 : -1;
        } else {
            first = m.captured(1).toLongLong();
            // An open or too-long end is clamped to the last byte: with 1000 bytes,
            // "bytes=900-5000" gives 900-999.
            last = m.captured(2).isEmpty() ? size - 1 : qMin(size - 1, m.captured(2).toLongLong());
        }
    }
    if (first < 0 || last < first || first >= size) {
        a.status = 416;
        a.body.clear();
        a.headers.append(qMakePair(QByteArray("Content-Range"), QByteArray("bytes */" + QByteArray::number(size))));
        return a;
    }
    a.status = 206;
    a.body = body.mid(first, last - first + 1);
    a.headers.append(qMakePair(QByteArray("Content-Range"),
                               "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                                   + QByteArray::number(size)));
    return a;
}

} // namespace

// Registers preflight and GET routes for prefix.mpd and prefix.mp4. servedSegments of 0 serves
// media only up to the end of the init range, 1 to count-1 serves through the end of that segment,
// and any other value serves everything.
void installClearKeyClipRoutes(FakeApiServer &server, const QString &prefix, const ClearKeyClip &clip,
                               int servedSegments)
{
    // The last byte answered: everything, or the end of the last segment served.
    qint64 servedEnd = -1;
    if (servedSegments == 0)
        servedEnd = clip.initEnd;
    else if (servedSegments > 0 && servedSegments < clip.segments.size())
        servedEnd = clip.segments.at(servedSegments - 1).second;
    // The BaseURL is the last section of the prefix plus ".mp4", so "/media/clip" gives
    // "clip.mp4", relative to the manifest.
    const QByteArray mpd = clip.manifest(prefix.section(u'/', -1) + QStringLiteral(".mp4"));
    const QByteArray media = clip.encrypted;
    // The preflight answers 204. The Allow-* headers are added only when the origin matched the
    // loopback pattern.
    auto preflight = [](const RecordedRequest &r) {
        ScriptedAnswer a;
        a.status = 204;
        a.headers = corsHeaders(r);
        if (!a.headers.isEmpty()) {
            a.headers.append(qMakePair(QByteArray("Access-Control-Allow-Methods"), QByteArray("GET, OPTIONS")));
            a.headers.append(qMakePair(QByteArray("Access-Control-Allow-Headers"), QByteArray("Range")));
            a.headers.append(qMakePair(QByteArray("Access-Control-Max-Age"), QByteArray("600")));
        }
        return a;
    };
    server.on("OPTIONS", prefix + QStringLiteral(".mpd"), preflight);
    server.on("OPTIONS", prefix + QStringLiteral(".mp4"), preflight);
    server.on("GET", prefix + QStringLiteral(".mpd"), [mpd](const RecordedRequest &r) {
        return rangedAnswer(r, mpd, "application/dash+xml");
    });
    // When the media is limited, any request with no Range, an open-ended range, or a range ending
    // past servedEnd gets withhold set on its answer.
    server.on("GET", prefix + QStringLiteral(".mp4"), [media, servedEnd](const RecordedRequest &r) {
        ScriptedAnswer a = rangedAnswer(r, media, "video/mp4");
        if (servedEnd >= 0) {
            static const QRegularExpression last(QStringLiteral("-([0-9]*)$"));
            const auto m = last.match(QString::fromLatin1(r.header("Range").trimmed()));
            if (!m.hasMatch() || m.captured(1).isEmpty() || m.captured(1).toLongLong() > servedEnd)
                a.withhold = true;
        }
        return a;
    });
}

// Samples every 4th pixel in each direction inside the central half-size rectangle. It counts the
// pixels whose brightest channel exceeds 60 and that are not exactly the colour 0x262730, and
// returns that fraction. For a 640x360 image this gives 80 by 45, or 3600 samples.
double colourfulShare(const QImage &image)
{
    const QRect middle(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
    int lit = 0;
    int total = 0;
    for (int y = middle.top(); y < middle.bottom(); y += 4) {
        for (int x = middle.left(); x < middle.right(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            ++total;
            if (qMax(c.red(), qMax(c.green(), c.blue())) > 60 && c != QColor(0x26, 0x27, 0x30))
                ++lit;
        }
    }
    // An image too small to yield any sample gives 0.
    return total ? double(lit) / total : 0;
}
