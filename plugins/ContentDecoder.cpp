/*
 * Wraps a zlib inflate stream that is fed each received chunk and appends decoded output in fixed
 * steps until a size cap. Bytes of any other encoding are passed on as they are. An error is kept
 * in m_error, so every later decode and finish call fails at once.
 */
#include "plugins/ContentDecoder.h"

#include <zlib.h>

namespace {

// Each inflate call gets this much room, so `out` may end up to one step past the limit.
constexpr int OutputStep = 64 * 1024;

} // namespace

struct ContentDecoder::Stream
{
    z_stream z{};
    // Set on Z_STREAM_END; decode then appends nothing more from later bytes.
    bool ended = false;
};

ContentDecoder::ContentDecoder(const QByteArray &encoding)
    : m_encoding(encoding.trimmed().toLower())
{
    if (m_encoding != "gzip" && m_encoding != "x-gzip" && m_encoding != "deflate")
        return;
    m_stream = std::make_unique<Stream>();
    // 32 on top of the window size: a zlib or a gzip header, whichever comes.
    if (inflateInit2(&m_stream->z, 15 + 32) != Z_OK) {
        m_error = QStringLiteral("the %1 decoder could not start").arg(QString::fromLatin1(m_encoding));
        // With the stream gone but m_error set, decode answers false rather than passing the bytes
        // through.
        m_stream.reset();
    }
}

ContentDecoder::~ContentDecoder()
{
    if (m_stream)
        inflateEnd(&m_stream->z);
}

bool ContentDecoder::decode(const QByteArray &bytes, QByteArray &out, qint64 limit)
{
    if (!m_error.isEmpty())
        return false;
    if (!m_stream) {
        out += bytes;
        return true;
    }
    z_stream &z = m_stream->z;
    // zlib only reads the input, yet next_in is not const.
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    while (!m_stream->ended && out.size() <= limit) {
        const qsizetype before = out.size();
        out.resize(before + OutputStep);
        z.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        z.avail_out = OutputStep;
        const int result = inflate(&z, Z_NO_FLUSH);
        const bool outputFull = z.avail_out == 0;
        // Shrinks back to what inflate wrote: with 1000 bytes of the 64 KiB step left free, 64536
        // bytes are kept.
        out.resize(before + OutputStep - qsizetype(z.avail_out));
        if (result == Z_STREAM_END) {
            m_stream->ended = true;
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            m_error = QStringLiteral("the %1 data does not decode: %2")
                          .arg(QString::fromLatin1(m_encoding),
                               z.msg ? QString::fromUtf8(z.msg) : QStringLiteral("error %1").arg(result));
            return false;
        } else if (z.avail_in == 0 && !outputFull) {
            break;
        }
    }
    return true;
}

bool ContentDecoder::finish()
{
    if (!m_error.isEmpty())
        return false;
    // Pass-through encodings have no stream and always finish.
    if (m_stream && !m_stream->ended) {
        m_error = QStringLiteral("the %1 data ends before its end mark").arg(QString::fromLatin1(m_encoding));
        return false;
    }
    return true;
}
