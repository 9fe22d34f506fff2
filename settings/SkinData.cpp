/*
 * Parses skin data: a signature, then UTF-8 text whose part before the "[StyleSheet]" line is INI
 * and whose rest is the style sheet. read checks the signature and the encoding, splits the text
 * at that header, and reads [Skin] Name and the [Palette] colours into every colour group before
 * the "Palette.<Group>" sections set their own group. Every key, section and colour must be known;
 * the first that is not throws a TessaranError, as does a style sheet that StyleSheetCheck finds
 * broken. startIn looks for the signature's start inside a larger buffer.
 */
#include "settings/SkinData.h"

#include "platform/IniDocument.h"
#include "settings/StyleSheetCheck.h"
#include "platform/TessaranError.h"

#include <QColor>
#include <QMetaEnum>
#include <QStringDecoder>

#include <optional>

namespace {

const QString skinSection = QStringLiteral("Skin");
const QString paletteSection = QStringLiteral("Palette");
const QString sheetHeader = QStringLiteral("[StyleSheet]");

// Matched case-insensitively against the enum's key names, so "window" gives QPalette::Window;
// NoRole and the NColorRoles count are never returned.
std::optional<QPalette::ColorRole> roleNamed(const QString &name)
{
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (int i = 0; i < roles.keyCount(); ++i) {
        const auto role = static_cast<QPalette::ColorRole>(roles.value(i));
        if (role == QPalette::NoRole || role == QPalette::NColorRoles)
            continue;
        if (name.compare(QLatin1String(roles.key(i)), Qt::CaseInsensitive) == 0)
            return role;
    }
    return std::nullopt;
}

// The colour group a "Palette.<Group>" section stands for.
std::optional<QPalette::ColorGroup> groupOfSection(const QString &section)
{
    // "Palette.disabled" gives Disabled; only Active, Inactive and Disabled are accepted.
    const QString prefix = paletteSection + u'.';
    if (!section.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    const QString group = section.mid(prefix.size());
    for (const auto known : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const char *key = QMetaEnum::fromType<QPalette::ColorGroup>().valueToKey(known);
        if (group.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return known;
    }
    return std::nullopt;
}

// Sets the section's colours in `palette`, in `group` or, without one, in every group.
void readColours(const IniDocument &ini, const QString &section,
                 std::optional<QPalette::ColorGroup> group, QPalette &palette)
{
    // Every key of the section must name a role; an unknown key is an error, not skipped.
    for (const QString &key : ini.keyNames(section)) {
        const std::optional<QPalette::ColorRole> role = roleNamed(key);
        if (!role)
            throw TessaranError("Skin.UnknownRole", QStringLiteral("[%1] names the unknown colour role \"%2\""),
                                {section, key});
        const QString text = ini.readString(section, key);
        // Anything QColor::fromString reads, such as "#336699" or "red"; anything else is invalid.
        const QColor colour = QColor::fromString(text);
        if (!colour.isValid())
            throw TessaranError("Skin.NotColour", QStringLiteral("[%1] %2=%3 is not a colour"), {section, key, text});
        // Without a group, setColor(role, colour) sets all groups, which is why [Palette] is read
        // before the group sections that override it.
        if (group)
            palette.setColor(*group, *role, colour);
        else
            palette.setColor(*role, colour);
    }
}

// The offset of the line "[StyleSheet]" and of the line after it, or nothing.
std::optional<std::pair<qsizetype, qsizetype>> sheetHeaderLine(const QString &text)
{
    // Returns the first line that, trimmed, equals "[StyleSheet]" in any case, so a '\r' or spaces
    // around the header do not hide it.
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        // next lies past the line break, or at the text's end for a last line without one.
        const qsizetype next = lineEnd < 0 ? text.size() : lineEnd + 1;
        if (lineEnd < 0)
            lineEnd = text.size();
        if (QStringView(text).mid(lineStart, lineEnd - lineStart).trimmed().compare(sheetHeader, Qt::CaseInsensitive) == 0)
            return std::make_pair(lineStart, next);
        lineStart = next;
    }
    return std::nullopt;
}

} // namespace

QByteArray SkinData::signature()
{
    // A length of 6 as 32 bits, little-endian, then the six letters.
    return QByteArray("\x06\x00\x00\x00" "dxSkin", 10);
}

qsizetype SkinData::startIn(const QByteArray &resource)
{
    // Only two bytes are compared, the leading length byte and the byte four past it, so a hit is
    // only a candidate; read still rejects data that does not begin with the whole signature.
    for (qsizetype at = 0; at + 4 < resource.size(); ++at) {
        if (resource.at(at) == 6 && resource.at(at + 4) == 0x64)
            return at;
    }
    return -1;
}

SkinData SkinData::read(const QByteArray &data)
{
    if (!data.startsWith(signature()))
        throw TessaranError("Skin.NoSignature", QStringLiteral("it does not begin with the skin signature"));

    // Stateless decoding of one block: hasError afterwards reports any invalid sequence in it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The text starts after the signature's 10 bytes.
    const QString text = utf8(QByteArrayView(data).sliced(signature().size()));
    if (utf8.hasError())
        throw TessaranError("Skin.NotUtf8", QStringLiteral("it is not UTF-8 text"));

    const auto header = sheetHeaderLine(text);
    if (!header)
        throw TessaranError("Skin.NoSection", QStringLiteral("it has no %1 section"), {sheetHeader});
    // Only the text before the header goes to IniDocument, so the style sheet's lines are never
    // parsed as INI.
    const IniDocument ini = IniDocument::fromText(text.left(header->first));

    SkinData skin;
    // Trimmed first, so a name of spaces counts as none.
    skin.name = ini.readString(skinSection, QStringLiteral("Name")).trimmed();
    if (skin.name.isEmpty())
        throw TessaranError("Skin.NoName", QStringLiteral("it names no skin ([Skin] Name=)"));
    if (!ini.hasSection(paletteSection))
        throw TessaranError("Skin.NoSection", QStringLiteral("it has no %1 section"), {QStringLiteral("[Palette]")});

    readColours(ini, paletteSection, std::nullopt, skin.palette);
    for (const QString &section : ini.sectionNames()) {
        // Skin and Palette are skipped in any case; every other section must be a
        // "Palette.<Group>" section.
        if (section.compare(skinSection, Qt::CaseInsensitive) == 0
            || section.compare(paletteSection, Qt::CaseInsensitive) == 0)
            continue;
        const std::optional<QPalette::ColorGroup> group = groupOfSection(section);
        if (!group)
            throw TessaranError("Skin.UnknownSection", QStringLiteral("it has the unknown section [%1]"), {section});
        readColours(ini, section, group, skin.palette);
    }

    // Everything after the header line, unchanged, up to the end of the text.
    skin.styleSheet = text.mid(header->second);
    // An empty problem means the sheet passed the check.
    if (const QString problem = StyleSheetCheck::problem(skin.styleSheet); !problem.isEmpty())
        throw TessaranError("Skin.BrokenSheet", QStringLiteral("its style sheet is broken (%1)"), {problem});
    return skin;
}
