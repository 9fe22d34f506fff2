#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The decoding of an answer's Content-Encoding (gzip or deflate) as its bytes arrive, with
// a cap on what it gives: a small compressed answer may decode to gigabytes.
class ContentDecoder
{
public:
    // "gzip", "x-gzip" or "deflate" decode; any other (or none) passes the bytes on.
    explicit ContentDecoder(const QByteArray &encoding);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder &) = delete;
    ContentDecoder &operator=(const ContentDecoder &) = delete;

    // Decodes the bytes onto `out`, stopping once `out` holds more than `limit` bytes.
    // Answers false when the data does not decode; error() then says why.
    bool decode(const QByteArray &bytes, QByteArray &out, qint64 limit);
    // False when the encoded data ended early; error() then says so.
    bool finish();
    QString error() const { return m_error; }

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    QByteArray m_encoding;
    QString m_error;
};
