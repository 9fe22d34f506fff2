/*
 * Checks a Qt binary resource file's bytes before they are registered with Qt. check reads the
 * header through Reader, whose fits() bounds every read, and rejects an unknown magic, version or
 * flag as NotResource. It then walks the node tree from the root with a stack of pending nodes,
 * marking each visited, and checks each node's name, children and data block against the buffer,
 * returning Damaged at the first that does not fit. Reader holds a reference to the bytes, so it
 * must not outlive them.
 */
#include "settings/ResourceFileCheck.h"

#include <QList>
#include <QtEndian>

namespace {

using ResourceFileCheck::Result;
using ResourceFileCheck::Verdict;

// Flags of a tree node, and the file-wide flags a version 3 header may carry.
constexpr quint16 compressedFlag = 0x01;
constexpr quint16 directoryFlag = 0x02;
constexpr quint16 compressedZstdFlag = 0x04;

class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    qint64 size() const { return m_bytes.size(); }
    bool fits(qint64 offset, qint64 length) const
    {
        // Written as length <= size - offset so offset + length cannot overflow; fits(offset, 0)
        // also accepts an offset equal to the size.
        return offset >= 0 && length >= 0 && offset <= size() && length <= size() - offset;
    }
    // Callers check fits() first.
    quint32 number4(qint64 offset) const { return qFromBigEndian<quint32>(data() + offset); }
    quint16 number2(qint64 offset) const { return qFromBigEndian<quint16>(data() + offset); }

private:
    const uchar *data() const { return reinterpret_cast<const uchar *>(m_bytes.constData()); }
    const QByteArray &m_bytes;
};

Result notResource(const LocalizedText &reason)
{
    return {Verdict::NotResource, reason};
}

Result damaged(const LocalizedText &reason)
{
    return {Verdict::Damaged, reason};
}

} // namespace

namespace ResourceFileCheck {

Result check(const QByteArray &bytes)
{
    const Reader in(bytes);
    if (!bytes.startsWith("qres"))
        return notResource({"Skin.NotQtResource", QStringLiteral("it is not a Qt resource file")});
    // Magic, version and three 4-byte section offsets make 20 bytes; version 3 adds a 4-byte flags
    // word, hence 24 below.
    if (!in.fits(0, 20))
        return damaged({"Skin.HeaderCut", QStringLiteral("its header is cut short")});
    const quint32 version = in.number4(4);
    if (version < 1 || version > 3)
        return notResource({"Skin.UnknownVersion", QStringLiteral("it is a Qt resource file of unknown version %1"),
                            {QString::number(version)}});
    const qint64 headerSize = version >= 3 ? 24 : 20;
    if (!in.fits(0, headerSize))
        return damaged({"Skin.HeaderCut", QStringLiteral("its header is cut short")});
    const qint64 tree = in.number4(8);
    const qint64 payload = in.number4(12);
    const qint64 names = in.number4(16);
    // Any flag bit besides the two compression bits rejects the file.
    if (version >= 3 && (in.number4(20) & ~quint32(compressedFlag | compressedZstdFlag)) != 0)
        return notResource({"Skin.UnknownFlags", QStringLiteral("its header has flags this program does not know")});
    // Only the sections' starts are checked here; what lies in them is checked entry by entry
    // below.
    if (!in.fits(tree, 0) || !in.fits(payload, 0) || !in.fits(names, 0))
        return damaged({"Skin.SectionsBeyondEnd", QStringLiteral("its sections lie beyond its end")});

    const qint64 nodeSize = version >= 2 ? 22 : 14;
    // Nodes are counted from the tree's offset to the end of the file: version 2, 1000 bytes, tree
    // at 560 gives 440 / 22 = 20 nodes.
    const qint64 nodeCount = (in.size() - tree) / nodeSize;
    // A node reached twice would mean a cycle or shared children; without this a child pointing
    // back at its parent would loop forever.
    QList<bool> visited(nodeCount, false);
    // The root is node 0; with no whole node in the bytes, nodeCount is 0 and the root is reported
    // beyond the end.
    QList<qint64> pending{0};
    while (!pending.isEmpty()) {
        const qint64 node = pending.takeLast();
        if (node >= nodeCount)
            return damaged({"Skin.EntryBeyondEnd", QStringLiteral("an entry lies beyond its end")});
        if (visited.at(node))
            return damaged({"Skin.EntryTwice", QStringLiteral("an entry is listed twice")});
        visited[node] = true;
        const qint64 at = tree + node * nodeSize;
        // A node index below nodeCount keeps its whole record inside the bytes, so the reads at
        // +4, +6 and +10 are in bounds.
        const quint16 flags = in.number2(at + 4);
        // The root's name is never read.
        if (node != 0) {
            // A name is a 2-byte count at its start and, 6 bytes on, that many 2-byte characters;
            // both parts must fit.
            const qint64 name = names + in.number4(at);
            if (!in.fits(name, 6) || !in.fits(name + 6, qint64(in.number2(name)) * 2))
                return damaged({"Skin.NameBeyondEnd", QStringLiteral("a name lies beyond its end")});
        }
        if (flags & directoryFlag) {
            const qint64 childCount = in.number4(at + 6);
            const qint64 firstChild = in.number4(at + 10);
            // The same overflow-free form as fits(): with 20 nodes, 5 children from node 16 fail,
            // since 16 > 20 - 5.
            if (childCount > nodeCount || firstChild > nodeCount - childCount)
                return damaged({"Skin.EntryBeyondEnd", QStringLiteral("an entry lies beyond its end")});
            for (qint64 child = firstChild; child < firstChild + childCount; ++child)
                pending.append(child);
        } else {
            const qint64 block = payload + in.number4(at + 10);
            // A data block is a 4-byte length followed by that many bytes; compressed data is only
            // bounds-checked, not unpacked.
            if (!in.fits(block, 4) || !in.fits(block + 4, in.number4(block)))
                return damaged({"Skin.DataBeyondEnd", QStringLiteral("the data of an entry lies beyond its end")});
        }
    }
    // A default Result: Sound with an empty reason.
    return {};
}

} // namespace ResourceFileCheck
