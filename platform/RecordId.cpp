#include "platform/RecordId.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <mutex>

// A GUID whose text sorts by the time it was made (the layout of a version 7 UUID: a
// millisecond clock, then a counter within the millisecond, then random bits). The
// store's tables are clustered on this identifier, so new records land at the end of
// the table instead of on random pages: an import of 100,000 rates into a large store
// then touches a few pages rather than reading and writing the whole table through the
// buffer pool. The random bits keep two programs writing in the same millisecond apart.
QString NewRecordID()
{
    static std::mutex guard;
    static qint64 lastMillisecond = 0;
    static quint16 sequence = 0;
    qint64 millisecond = QDateTime::currentMSecsSinceEpoch();
    {
        const std::lock_guard<std::mutex> lock(guard);
        // Never back in time (a clock set back), and a full counter moves to the next
        // millisecond, so identifiers stay increasing within the process.
        if (millisecond <= lastMillisecond) {
            millisecond = lastMillisecond;
            if (++sequence > 0xFFF) {
                ++millisecond;
                sequence = 0;
            }
        } else {
            sequence = 0;
        }
        lastMillisecond = millisecond;
    }
    const quint64 random = QRandomGenerator::global()->generate64();
    const quint64 high = (quint64(millisecond) & 0xFFFFFFFFFFFFull) << 16 | 0x7000u | sequence;
    // The variant bits 10, then 62 random bits.
    const quint64 low = (random & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // Formatted by hand: an import makes 100,000 of these.
    static constexpr char Hex[] = "0123456789ABCDEF";
    QString id(38, Qt::Uninitialized);
    QChar *out = id.data();
    const auto put = [&out](quint64 value, int digits) {
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
            *out++ = QLatin1Char(Hex[(value >> shift) & 0xF]);
    };
    *out++ = QLatin1Char('{');
    put(high >> 32, 8);
    *out++ = QLatin1Char('-');
    put(high >> 16, 4);
    *out++ = QLatin1Char('-');
    put(high, 4);
    *out++ = QLatin1Char('-');
    put(low >> 48, 4);
    *out++ = QLatin1Char('-');
    put(low, 12);
    *out = QLatin1Char('}');
    return id;
}
